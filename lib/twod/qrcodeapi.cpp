#include "core/statics.h"

// Releases the QR Code version-name lists; nothing is built yet.
void DeleteQRCodeVersions() {}
