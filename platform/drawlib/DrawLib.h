// The drawing layer: drawing contexts per output kind, shapes, text, units.
#pragma once

#include "zorvanta.h"
#include "drawlib/TColor.h"

BCRESULT TInitDrawLib();
BCRESULT TDeInitDrawLib();
