// Settings of the GS1 DataBar symbologies.
#include "core/barcstruct.h"
#include "zorvanta.h"

BCRESULT BCSet_RSS_SegmPerRow(tag_BarCode* bc, int segments)
{
    if (!bc) return BCE_INVALID_PARAMETER;
    // ISO/IEC 24724: a row of Expanded Stacked holds an even number of
    // segments, from 2 to 20.
    if (segments != -1 && (segments < 2 || segments > 20 || segments % 2 != 0)) return BCE_INVALID_PARAMETER;
    bc->rss.nSegmPerRow = segments;
    return BCE_OK;
}

int BCGet_RSS_SegmPerRow(tag_BarCode* bc) { return bc ? bc->rss.nSegmPerRow : 0; }
