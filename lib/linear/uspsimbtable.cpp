// USPS-B-3200 bar-to-character table: for each of the 65 bars, left to
// right, the character (A = 0 .. J = 9) and bit whose values give its
// descender and its ascender.
#include "linear/uspsimb.h"

namespace zvimb {

const int BarTopCharacterIndexArray[65] = {
    4, 0, 2, 6, 3, 5, 1, 9, 8, 7, 1, 2, 0,
    6, 4, 8, 2, 9, 5, 3, 0, 1, 3, 7, 4, 6,
    8, 9, 2, 0, 5, 1, 9, 4, 3, 8, 6, 7, 1,
    2, 4, 3, 9, 5, 7, 8, 3, 0, 2, 1, 4, 0,
    9, 1, 7, 0, 2, 4, 6, 3, 7, 1, 9, 5, 8,
};

const int BarTopCharacterShiftArray[65] = {
    3, 0, 8, 11, 1, 12, 8, 11, 10, 6, 4, 12, 2,
    7, 9, 6, 7, 9, 2, 8, 4, 0, 12, 7, 10, 9,
    0, 7, 10, 5, 7, 9, 6, 8, 2, 12, 1, 4, 2,
    0, 1, 5, 4, 6, 12, 1, 0, 9, 4, 7, 5, 10,
    2, 6, 9, 11, 2, 12, 6, 7, 5, 11, 0, 3, 2,
};

const int BarBottomCharacterIndexArray[65] = {
    7, 1, 9, 5, 8, 0, 2, 4, 6, 3, 5, 8, 9,
    7, 3, 0, 6, 1, 7, 4, 6, 8, 9, 2, 5, 1,
    7, 5, 4, 3, 8, 7, 6, 0, 2, 5, 4, 9, 3,
    0, 1, 6, 8, 2, 0, 4, 5, 9, 6, 7, 5, 2,
    6, 3, 8, 5, 1, 9, 8, 7, 4, 0, 2, 6, 3,
};

const int BarBottomCharacterShiftArray[65] = {
    2, 10, 12, 5, 9, 1, 5, 4, 3, 9, 11, 5, 10,
    1, 6, 3, 4, 1, 10, 0, 2, 11, 8, 6, 1, 12,
    3, 8, 6, 4, 4, 11, 0, 6, 1, 9, 11, 5, 3,
    7, 3, 10, 7, 11, 8, 2, 10, 3, 5, 8, 0, 3,
    12, 11, 8, 4, 5, 1, 3, 0, 7, 12, 9, 8, 10,
};

}  // namespace zvimb
