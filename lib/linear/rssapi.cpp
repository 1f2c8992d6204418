// Settings of the GS1 DataBar symbologies.
#include "SetChecked.h"
#include "core/barcstruct.h"
#include "zorvanta.h"

BCRESULT BCSet_RSS_SegmPerRow(tag_BarCode* bc, int segments)
{
    // ISO/IEC 24724: a row of Expanded Stacked holds an even number of
    // segments, from 2 to 22.
    const auto usable = [](int s) { return s == -1 || (s >= 2 && s <= 22 && s % 2 == 0); };
    return SetChecked(bc, segments, usable, &tag_BarCode::rss, &tagBCRSS::nSegmPerRow);
}

int BCGet_RSS_SegmPerRow(tag_BarCode* bc) { return bc ? bc->rss.nSegmPerRow : 0; }
