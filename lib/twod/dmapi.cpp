#include "core/statics.h"

// Releases the Data Matrix size-name lists; nothing is built yet.
void DeleteDataMatrixSizes() {}
