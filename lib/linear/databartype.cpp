// The GS1 DataBar types' descriptors.
#include "core/typeregistry.h"
#include "linear/databar.h"
#include "render/textformat.h"

namespace {

constexpr BCRatioClasses kDataBarRatio = {
    "ABCDEFGHIabcdefghi", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};

// The check road accepts what it can check without building: character tests.
BCRESULT CheckRSSLenient(tag_BarCode* bc) { return _CheckRSS(bc, 1); }

int RSSColumns(tag_BarCode* bc) { return bc->rss.nWidth; }
int RSSRows(tag_BarCode* bc) { return bc->rss.nHeight; }
double RSSModules(tag_BarCode* bc) { return static_cast<double>(bc->rss.nWidth) * bc->rss.nRows; }
int RSSRowCount(tag_BarCode* bc) { return bc->rss.nRows; }
int RSSCanGrow(const tag_BarCode* bc) { return bc->rss.bCanGrow != 0; }

}  // namespace

extern const BCTypeDescriptor g_DataBarType = {.create = _CreateRSS,
                                               .check = CheckRSSLenient,
                                               .formatText = FormatDataBarText,
                                               .ratio = &kDataBarRatio,
                                               .flags = BCF_GS1};
extern const BCTypeDescriptor g_DataBarExpandedType = {.create = _CreateRSS,
                                                       .check = CheckRSSLenient,
                                                       .formatText = FormatGS1Text,
                                                       .ratio = &kDataBarRatio,
                                                       .flags = BCF_GS1};
extern const BCTypeDescriptor g_DataBarStackedType = {.create = _CreateRSS,
                                                      .check = CheckRSSLenient,
                                                      .draw = DrawRSSStackedSymbol,
                                                      .canGrowVertical = RSSCanGrow,
                                                      .columns = RSSColumns,
                                                      .rows = RSSRows,
                                                      .countModules = RSSModules,
                                                      .countRows = RSSRowCount,
                                                      .formatText = FormatDataBarText,
                                                      .ratio = &kDataBarRatio,
                                                      .flags = BCF_2D | BCF_MULTIROW | BCF_GS1};
extern const BCTypeDescriptor g_DataBarExpandedStackedType = [] {
    BCTypeDescriptor d = g_DataBarStackedType;
    d.formatText = FormatGS1Text;
    return d;
}();
