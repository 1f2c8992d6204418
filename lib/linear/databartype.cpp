// The GS1 DataBar types' descriptors.
#include "core/typeregistry.h"
#include "linear/databar.h"
#include "render/barcsize.h"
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

// The check-digit methods a host may choose (CDM_* values).
constexpr int kItemNumberMethods[5] = {0, 1, 22, -1, -1};
constexpr int kExpandedMethods[5] = {0, 1, 2, 22, -1};

size_t DataWordBytes(const tag_BarCode*, const void*) { return RSS_DATAWORDS_BYTES; }
size_t SeparatorBytes(const tag_BarCode* bc, const void*) { return static_cast<size_t>(bc->rss.nSeparatorsSize); }

void InitRSS(tagBCRSS& r)
{
    memset(&r, 0, sizeof r);
    r.nHeight = -1;
    r.nWidth = -1;
    r.nSepHeight = -1;
    r.nRowHeight = -1;
    r.nRowHeight2 = -1;
    r.nRows = -1;
    r.nSegmPerRow = -1;
    r.bCanGrow = 1;
}

void InitRecord(tag_BarCode* bc) { InitRSS(bc->rss); }

constexpr BCOwnedBuffer kOwned[] = {{offsetof(tag_BarCode, rss.pwDataWords), DataWordBytes},
                                    {offsetof(tag_BarCode, rss.pszSeparators), SeparatorBytes},
                                    {}};

}  // namespace

// Limited, Truncated and Expanded are as wide as their modules and as high
// as the rectangle.
extern const BCTypeDescriptor g_DataBarType = {.create = _CreateRSS,
                                               .check = CheckRSSLenient,
                                               .formatText = FormatDataBarText,
                                               .ratio = &kDataBarRatio,
                                               .flags = BCF_GS1 | BCF_CD_VERIFIED,
                                               .checkDigitMethods = kItemNumberMethods,
                                               .owned = kOwned,
                                               .initRecord = InitRecord};
extern const BCTypeDescriptor g_DataBarLimitedType = {.create = _CreateRSS,
                                                      .check = CheckRSSLenient,
                                                      .formatText = FormatDataBarText,
                                                      .ratio = &kDataBarRatio,
                                                      .flags = BCF_GS1 | BCF_CD_VERIFIED,
                                                      .symbolSize = SizeOfDataBar,
                                                      .checkDigitMethods = kItemNumberMethods,
                                                      .owned = kOwned,
                                                      .initRecord = InitRecord};
extern const BCTypeDescriptor g_DataBarExpandedType = {.create = _CreateRSS,
                                                       .check = CheckRSSLenient,
                                                       .formatText = FormatGS1Text,
                                                       .ratio = &kDataBarRatio,
                                                       .flags = BCF_GS1,
                                                       .symbolSize = SizeOfDataBar,
                                                       .checkDigitMethods = kExpandedMethods,
                                                       .owned = kOwned,
                                                       .initRecord = InitRecord};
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
                                                      .flags = BCF_2D | BCF_MULTIROW | BCF_GS1 | BCF_CD_VERIFIED,
                                                      .symbolSize = SizeOfDataBarStacked,
                                                      .checkDigitMethods = kItemNumberMethods,
                                                      .owned = kOwned,
                                                      .initRecord = InitRecord};
extern const BCTypeDescriptor g_DataBarExpandedStackedType = [] {
    BCTypeDescriptor d = g_DataBarStackedType;
    d.formatText = FormatGS1Text;
    d.flags = BCF_2D | BCF_MULTIROW | BCF_GS1;
    d.checkDigitMethods = kExpandedMethods;
    return d;
}();
