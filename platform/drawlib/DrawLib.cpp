#include "drawlib/DrawLib.h"

// The drawing layer keeps no process-wide state yet; start and stop are
// there so that its users follow the order they will need.
BCRESULT TInitDrawLib() { return BCE_OK; }

BCRESULT TDeInitDrawLib() { return BCE_OK; }
