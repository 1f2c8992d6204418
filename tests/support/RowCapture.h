// What the drawing of a record hands to the row callback: each row pattern
// with the rectangle it is drawn in, in drawing order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/barcstruct.h"
#include "zorvanta.h"

namespace zvtest {

struct DrawnBand {
    std::string row;  // pattern letters
    TRectangle rect;
};

inline std::vector<DrawnBand> DrawnBands(tag_BarCode* bc, const tagRECT& rect)
{
    std::vector<DrawnBand> bands;
    BCSetCBData(bc, &bands);
    BCSetFuncDrawRow(bc, [](void* data, tag_BarCode* b, HDC, HDC, double x, double y, double w, double h) -> BCRESULT {
        static_cast<std::vector<DrawnBand>*>(data)->push_back({b->pszMetaData, TRectangle{x, y, x + w, y + h}});
        return BCE_OK;
    });
    EXPECT_EQ(BCDrawCB(bc, nullptr, &rect), BCE_OK);
    BCSetFuncDrawRow(bc, nullptr);
    BCSetCBData(bc, nullptr);
    return bands;
}

}  // namespace zvtest
