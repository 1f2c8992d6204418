// Process-wide lists and caches that modules build on first use. The library
// stop releases them all, so that a later start builds them anew.
#pragma once

// Releases every lazily built list, the catalogue's and then the
// symbologies', each under its lock.
void _DeInitStatics();
