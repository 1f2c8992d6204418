// The library binding: error lines, the setter chain and the generation
// pipeline.
#include "Barcode.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "BarcodeOptions.h"
#include "FennicDefaults.h"
#include "SetterSteps.h"
#include "Trace.h"
#include "Util.h"

namespace {

Trace::Trace& T() { return Trace::g_trace(); }

void Error(const std::string& text) { T().WriteLnExt(text, Trace::c_eTraceLevelError); }

// Whether a line of this level reaches any output: trace texts that are
// costly to build (a filter job makes one barcode after another) are built
// only then.
bool Traced(Trace::e_TraceLevel level) { return !T().IsPaused() && level <= T().GetTraceLevel(); }

// Keeps just the low 32 bits. Where long has 64 bits, a negative code would otherwise carry its
// sign bits along; -2130705920 comes out as 81000200.
std::string Hex(long code) { return Utilities::ToHexString(static_cast<long>(static_cast<uint32_t>(code))); }

}  // namespace

// Puts together the place of the error, the library's text and a detail. The place appears only
// for symbols with a composite component, the detail only for a wrong character or length. bc is
// used without a check; GetErrorMessage answers a null one before it gets here.
std::string GetFullBCErrorText(tag_BarCode* bc, long code)
{
    // The buffer has one byte more than the library is told of, and it starts zeroed, so the text
    // stays terminated.
    char buffer[71] = {};
    BCGetErrorTextA(code, buffer, 70);
    std::string text = buffer;

    std::string location;
    if (BCGet2DCompositeComponent(bc) != CC_NONE) {
        const bool inCC = BCGet_CompSym_ErrorInCC(bc) != 0;
        location = inCC ? "in 2D Composite Component" : "in linear component";
        // Here the combination is refused, not the content of one part, so both the place and the
        // library's own text are replaced.
        if (inCC && code == BCE_NOT_SUPPORTED) {
            location = "in Composite Symbol";
            text = "Composite Component not supported for the selected barcode type";
        }
    }

    std::string detail;
    if (code == BCE_WRONG_CHARACTER) {
        const int pos = BCGetInvalidDataPos(bc);
        const char* data = BCGetTextA(bc);
        // The position is used only if it lies inside the text as strlen sees it. An offending
        // byte behind an embedded NUL therefore gets no detail.
        if (pos >= 0 && data && static_cast<size_t>(pos) < std::strlen(data)) {
            // isgraph is defined only for unsigned char values, hence the cast. Blanks, control
            // characters and bytes from 128 up are given as hex codes, since they would not be
            // readable between quotes. Positions count from 1: a '#' at index 4 is reported as
            // "'#' at position 5".
            const unsigned char c = static_cast<unsigned char>(data[pos]);
            if (c < 128 && std::isgraph(c))
                detail = std::string("'") + static_cast<char>(c) + "'";
            else
                detail = "(ASCII Code 0x" + Utilities::ToHexString(c) + ")";
            detail += " at position " + Utilities::ToString(pos + 1);
        }
    } else if (code == BCE_WRONG_LENGTH) {
        // Check digits are taken off the library's length: a length of 13 with 1 check digit gives
        // "(needs 12 characters)". A negative digit count is treated as 0, and a length of 0 or
        // less gives no detail.
        const int length = BCGetMaxLenOfData(BCGetBCType(bc));
        if (length > 0) {
            int digits = BCGetCheckDigitsA(bc, nullptr, 0);
            if (digits < 0) digits = 0;
            detail = "(needs " + Utilities::ToString(length - digits) + " characters)";
        }
    }

    std::string result;
    if (!location.empty()) result = "Error " + location + " - ";
    return result + text + detail;
}

namespace Barcode {

namespace {

// Null means that no calls are recorded. The vector belongs to whoever passed it to SetCallLog and
// has to outlive every call made while it is set.
std::vector<std::string>* g_callLog = nullptr;

bool IsPDF417Family(int type) { return Settings::SymbologyGroupOf(type) == Settings::SymbologyGroup::PDF417; }

// A rectangle coordinate from thousandths; the ends of its range stop
// values beyond it.
int32_t Coordinate(double v)
{
    // Has to be tested separately: NaN fails both comparisons below and would reach the cast.
    if (std::isnan(v)) return 0;
    if (v <= INT32_MIN) return INT32_MIN;
    if (v >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// T(v) of the output rectangle: thousandths, rounded half up for positive
// values; and the sizes offered to the size queries, rounded up.
int32_t Pos(double mm) { return Coordinate(mm * 1000.0 + 0.5); }
// Rounding up keeps a size query from being offered less than was asked for: 20.0004 mm gives
// 20001 here, while Pos gives 20000.
int32_t Ceil(double mm) { return Coordinate(std::ceil(mm * 1000.0)); }

// The rectangle moved so that its lower left corner is the origin, its size
// and the order of its edges kept.
tagRECT AtOrigin(const tagRECT& r)
{
    const double x = std::min<double>(r.left, r.right), y = std::min<double>(r.top, r.bottom);
    return {Coordinate(r.left - x), Coordinate(r.top - y), Coordinate(r.right - x), Coordinate(r.bottom - y)};
}

}  // namespace

void SetCallLog(std::vector<std::string>* log) { g_callLog = log; }

bool CallLogged() { return g_callLog != nullptr; }

void LogSetterCall(const std::string& call) { g_callLog->push_back(call); }

// The two-line report of a failed library call; the code goes back as it
// came.
BCRESULT Fail(tag_BarCode* bc, BCRESULT code, const std::string& line)
{
    // bc may be null; the second line then shows "-" in place of the library's text, unless the
    // code is BCE_INVALID_PARAMETER, which has a fixed text.
    Error(line);
    T().WriteLn(GetErrorMessage(bc, code), Trace::c_eTraceLevelError);
    return code;
}

// Millimetres as the integer thousandths the library takes, cut toward
// zero; values beyond the integer range stop at its ends.
int Thousandths(double mm)
{
    // For example 0.3302 mm becomes 330.2 and then 330.
    const double v = std::trunc(mm * 1000.0);
    // Written as a negated comparison so that NaN, for which every comparison is false, ends up
    // here too. It becomes 0; casting it to int would be undefined.
    if (!(v > INT_MIN)) return std::isnan(v) ? 0 : INT_MIN;
    if (!(v < INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// Works without a barcode too, as DeInitLib and the reports about allocating and freeing need.
// BCE_INVALID_PARAMETER is answered first with a fixed text, so the library is not asked for it.
std::string GetErrorMessage(tag_BarCode* bc, long code)
{
    const std::string head = "Error code: 0x" + Hex(code) + " - Error Message: ";
    if (static_cast<BCRESULT>(code) == BCE_INVALID_PARAMETER)
        return head + "Invalid argument. Unsupported barcode or syntax error.";
    if (!bc) return head + "-";
    return head + GetFullBCErrorText(bc, code) + ".";
}

// Hands the library's code back unchanged. The failure line shows it as a decimal number, unlike
// GetErrorMessage, which writes hex.
long InitLib(std::string path)
{
    const BCRESULT rc = BCInitLibraryA(path.c_str());
    if (rc == BCE_OK)
        T().WriteLnExt("Library initialized.", Trace::c_eTraceLevelInfo);
    else
        Error("Couldn't initialize library. Error code: " + Utilities::ToString(static_cast<long>(rc)));
    return rc;
}

// A failure is logged as a warning and not as an error, but the caller still gets the code.
long DeInitLib()
{
    const BCRESULT rc = BCDeInitLibrary();
    if (rc == BCE_OK) {
        T().WriteLnExt("Library deinitialized.", Trace::c_eTraceLevelVerbose);
    } else {
        T().WriteLnExt("Couldn't deinitalize library.", Trace::c_eTraceLevelWarning);
        T().WriteLn(GetErrorMessage(nullptr, rc), Trace::c_eTraceLevelWarning);
    }
    return rc;
}

BCRESULT SetBarcodeText(Settings::BarcodeSettings& settings, tag_BarCode* bc, bool bIgnoreNoData)
{
    std::string& data = settings.m_sData;
    if (data.empty()) {
        if (!bIgnoreNoData) {
            const bool paused = T().IsPaused();
            T().Pause(false);
            Error("Barcode text is missing/empty.");
            T().Pause(paused);
        }
        return c_nResultNoData;
    }
    if (settings.m_nTrimWhitespaces == 1) {
        size_t begin = 0;
        while (begin < data.size() && (data[begin] == ' ' || data[begin] == '\t')) ++begin;
        size_t end = data.size();
        while (end > begin && (data[end - 1] == ' ' || data[end - 1] == '\t')) --end;
        data = data.substr(begin, end - begin);
        if (Traced(Trace::c_eTraceLevelVerbose))
            T().WriteLnExt("Trimmed whitespaces. Barcode data = " + Utilities::Printable(data),
                           Trace::c_eTraceLevelVerbose);
    }
    auto failed = [&data] { return "Couldn't set barcode data to " + Utilities::Printable(data) + "."; };
    // The length goes along so that bytes after a NUL are data too.
    if (data.size() > static_cast<size_t>(INT_MAX)) return Fail(bc, BCE_INPUT_TOO_LONG, failed());
    LogCall("BCSetTextA", data, data.size());
    const BCRESULT rc = BCSetTextA(bc, data.data(), static_cast<int>(data.size()));
    return rc == BCE_OK ? rc : Fail(bc, rc, failed());
}

// The symbology groups: each row is one library call under its condition,
// and the first that fails ends the group with its line and report.
namespace {

// The steps of one list of the option table, the first that fails ending
// them with its result.
BCRESULT RunSteps(Settings::SymbologyGroup group, Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    for (const Settings::OptionValue* step : Settings::BarcodeOptionSteps(group)) {
        const BCRESULT rc = step->apply(s, bc);
        if (rc != BCE_OK) return rc;
    }
    return BCE_OK;
}

}  // namespace

BCRESULT SetPDF417Parameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::PDF417, s, bc);
}

BCRESULT SetDataMatrixParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::DataMatrix, s, bc);
}

BCRESULT SetMaxiCodeParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::MaxiCode, s, bc);
}

BCRESULT SetQRCodeParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::QRCode, s, bc);
}

BCRESULT SetMicroQRCodeParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::MicroQRCode, s, bc);
}

BCRESULT SetCodablockFParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::CodablockF, s, bc);
}

BCRESULT SetAztecCodeParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    return RunSteps(Settings::SymbologyGroup::Aztec, s, bc);
}

BCRESULT SetMultipleBarcodeParameters(const Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    if (!s.m_bMultiple) return BCE_OK;
    // The steps of the multiple barcodes only read the settings.
    return RunSteps(Settings::SymbologyGroup::Multiple, const_cast<Settings::BarcodeSettings&>(s), bc);
}

// The group of the record's barcode type, if it has one; the one option of
// RSS Expanded Stacked is a step of the chain itself.
BCRESULT SetSymbologyParameters(Settings::BarcodeSettings& s, tag_BarCode* bc)
{
    const Settings::SymbologyGroup group = Settings::SymbologyGroupOf(s.m_eBCType);
    return group == Settings::SymbologyGroup::None ? BCE_OK : RunSteps(group, s, bc);
}

BCRESULT SetBarcodeParameters(Settings::BarcodeSettings& s, tag_BarCode* bc, bool bIgnoreNoData)
{
    // The default set fills the record before any option reaches the
    // library.
    if (s.m_bDefaultSet) Settings::SetFennicDefaults(&s);

    // No library call: how the record is placed follows from the position
    // and the format when no option chose it.
    if (s.m_nRelPositioning == -1) {
        if (s.m_dXPos <= 0 || s.m_dYPos <= 0)
            s.m_nRelPositioning = 1;
        else
            s.m_nRelPositioning = s.m_eOutputFormat == Settings::c_eOutputFormatPCL ? 1 : 0;
    }

    // The options' steps in the chain's order, the symbology's group at its
    // place among them.
    bool symbologyDone = false;
    for (const Settings::OptionValue* step : Settings::BarcodeOptionSteps(Settings::SymbologyGroup::None)) {
        if (!symbologyDone && step->applyPlace > Settings::c_nSymbologyStep) {
            symbologyDone = true;
            const BCRESULT rc = SetSymbologyParameters(s, bc);
            if (rc != BCE_OK) return rc;
        }
        const BCRESULT rc = step->apply(s, bc);
        if (rc != BCE_OK) return rc;
    }
    // The multiple barcodes after every other option, the data last: what
    // its absence means is the job's choice, not the record's.
    const BCRESULT rc = SetMultipleBarcodeParameters(s, bc);
    if (rc != BCE_OK) return rc;
    return SetBarcodeText(s, bc, bIgnoreNoData);
}

// Turns position and size into the rectangle in thousandths of a millimetre. For PostScript and
// PDF y grows upward, so top is the larger number; for PCL and images it grows downward. Width and
// height must be final before the call. A false result means an output format that has no
// rectangle here.
bool OutputRectangle(Settings::BarcodeSettings& s, tagRECT& rect)
{
    using namespace Settings;
    const double x = s.m_dXPos, y = s.m_dYPos, w = s.m_dWidth, h = s.m_dHeight;
    rect.left = Pos(x);
    rect.right = Pos(x + w);
    const e_OutputFormat f = s.m_eOutputFormat;
    const bool upward = f == c_eOutputFormatPS || f == c_eOutputFormatPDF || f == c_eOutputFormatPDFFrag;
    if (!upward && f != c_eOutputFormatPCL && f != c_eOutputFormatImage) return false;
    // An origin left open becomes the bottom edge for the upward formats and the top edge for the
    // others. The choice is stored in the record.
    if (s.m_eOrigin == c_eOrientNone) s.m_eOrigin = upward ? c_eOrientBottom : c_eOrientTop;
    const bool top = s.m_eOrigin == c_eOrientTop;
    if (upward) {
        // With y = 50 and h = 20, a bottom origin gives top 70000 and bottom 50000, and a top
        // origin gives top 50000 and bottom 30000.
        rect.top = top ? Pos(y) : Pos(y + h);
        rect.bottom = top ? Pos(y - h) : Pos(y);
    } else if (f == c_eOutputFormatPCL && !top) {
        // Here y names the lower edge, so the height is taken off to find the top: y = 50 and h =
        // 20 give 30000 and 50000.
        rect.top = Pos(y - h);
        rect.bottom = Pos(y);
    } else {
        // PCL with a top origin comes here, and images do for every origin.
        rect.top = Pos(y);
        rect.bottom = Pos(y + h);
    }
    return true;
}

long BarcodeToMemory(tag_BarCode* bc, const Settings::BarcodeSettings& s, char* buffer, long& size,
                     const tagRECT& rect)
{
    if (Traced(Trace::c_eTraceLevelVerbose))
        T().WriteLnExt("Barcode rectangle: " + Utilities::ToString(rect.left) + " " + Utilities::ToString(rect.top) +
                           " " + Utilities::ToString(rect.right) + " " + Utilities::ToString(rect.bottom),
                       Trace::c_eTraceLevelVerbose);
    switch (s.m_eOutputFormat) {
    case Settings::c_eOutputFormatPS: {
        // The library draws PostScript at the rectangle's page position; a
        // barcode placed relative to the current point is drawn at the
        // origin, which the embedding frame moves to that point.
        const tagRECT at = s.m_nRelPositioning == 0 ? rect : AtOrigin(rect);
        return BCPostscriptToMemoryExt(bc, buffer, &size, &at, s.m_nNoOverhead == 1 ? 0 : 1);
    }
    case Settings::c_eOutputFormatPDF:
        return BCPDFToMemory(bc, buffer, &size, &rect);
    case Settings::c_eOutputFormatPDFFrag:
        return BCPDFFragmentToMemory(bc, buffer, &size, &rect);
    case Settings::c_eOutputFormatPCL:
        return BCPCLToMemoryExt(bc, buffer, &size, &rect, s.m_nRelPositioning == 1 ? 1 : 0);
    case Settings::c_eOutputFormatImage:
        return BCBitmapToMemoryA(bc, buffer, s.m_sImageFormat.c_str(), &size, &rect);
    default:
        Trace::MyTraceAssert(false, "Critical Failure!", __FILE__, __LINE__);
        return BCE_UNEXPECTED;
    }
}

namespace {

// The library answers an image whose surface would pass its memory cap with
// the general parameter error; beyond 2^26 pixels that is the likely cause,
// and the user is told the size that was asked for.
void ReportImageSize(const Settings::BarcodeSettings& s)
{
    const double dpi = s.m_dDPI > 0 ? s.m_dDPI : 72.0;
    const double w = std::round(std::fabs(s.m_dWidth) / 25.4 * dpi);
    const double h = std::round(std::fabs(s.m_dHeight) / 25.4 * dpi);
    if (w * h <= 67108864.0) return;
    Error("The image would be " + Utilities::ToString(static_cast<long long>(w)) + " x " +
          Utilities::ToString(static_cast<long long>(h)) + " pixels at " + Utilities::ToString(dpi) +
          " dpi: too large to be made. Lower --dpi or the size.");
}

// Steps of one generation between allocation and clean-up; the caller
// owns the record and the buffer.
long Generate(Settings::BarcodeSettings& s, tag_BarCode* bc, std::string& text, unsigned long memorySize,
              bool bIgnoreNoData, char*& buffer)
{
    BCRESULT rc = SetBarcodeParameters(s, bc, bIgnoreNoData);
    if (rc != BCE_OK) return rc;

    if (!s.m_bMultiple) {
        rc = BCCreate(bc);
        if (rc != BCE_OK) return Fail(bc, rc, "Couldn't create barcode. Please check barcode settings.");
        if (IsPDF417Family(s.m_eBCType) && s.m_dHeight <= 0 && s.m_pdf417.dRowHeight > 0)
            s.m_dHeight = s.m_pdf417.dRowHeight * BCGetCountRows(bc);
        const bool widthGiven = s.m_dWidth > 0;
        const bool heightGiven = s.m_dHeight > 0;
        const bool byModule = (s.m_eSizeMode == SIZEMODE_DEFAULT && s.m_dModuleWidth > 0) ||
                              s.m_eSizeMode == SIZEMODE_MODULE || s.m_eSizeMode == SIZEMODE_MINIMAL ||
                              s.m_nOptimalWidth == 1;
        BCRESULT sized = BCE_OK;
        tagRECT query = {0, 0, 0, 0};
        double w = 0.0, h = 0.0;
        if (byModule) {
            query.right = widthGiven ? Ceil(s.m_dWidth) : 1000;
            query.bottom = heightGiven ? Ceil(s.m_dHeight) : 1000;
            sized = BCGetBarcodeSize(bc, &query, nullptr, MU_MM, &w, &h);
            s.m_dWidth = w;
            s.m_dHeight = h;
        } else {
            query.right = widthGiven ? Ceil(s.m_dWidth) : 50000;
            query.bottom = heightGiven ? Ceil(s.m_dHeight) : 30000;
            if (!widthGiven || !heightGiven) {
                sized = BCGetBarcodeSize(bc, &query, nullptr, MU_MM, &w, &h);
                if (!widthGiven) s.m_dWidth = w;
                if (!heightGiven) s.m_dHeight = h;
            }
        }
        if (s.m_eRotation == DEG_90 || s.m_eRotation == DEG_270) std::swap(s.m_dWidth, s.m_dHeight);
        if (Traced(Trace::c_eTraceLevelVerbose))
            T().WriteLnExt("Width and Height of Barcode = " + Utilities::ToString(s.m_dWidth) + " x " +
                               Utilities::ToString(s.m_dHeight),
                           Trace::c_eTraceLevelVerbose);
        if (sized != BCE_OK) return sized;
        rc = BCSetRotation(bc, s.m_eRotation);
        if (rc != BCE_OK) return Fail(bc, rc, "Couldn't set barcode rotation.");
    } else {
        tagRECT query = {0, 0, s.m_dWidth >= 0 ? Ceil(s.m_dWidth) : 50000,
                         s.m_dHeight >= 0 ? Ceil(s.m_dHeight) : 50000};
        long usedW = 0, usedH = 0;
        rc = BC_MultiBC_CalculateLayout(bc, nullptr, &query, &usedW, &usedH);
        if (rc != BCE_OK) {
            if (query.right < usedW) {
                Error("Given width is too small. A width of at least " + Utilities::ToString(usedW / 1000.0) +
                      " mm is required.");
            } else if (query.bottom < usedH) {
                Error("Given height is too small. A height of at least " + Utilities::ToString(usedH / 1000.0) +
                      " mm is required.");
            } else {
                return Fail(bc, rc, "Couldn't create multiple barcodes. Please check barcode settings.");
            }
            return rc;
        }
        if (usedW / 1000.0 > s.m_dWidth) s.m_dWidth = usedW / 1000.0;
        if (usedH / 1000.0 > s.m_dHeight) s.m_dHeight = usedH / 1000.0;
        rc = BCCreate(bc);
        if (rc != BCE_OK) return Fail(bc, rc, "Couldn't create barcode. Please check barcode settings.");
    }

    tagRECT rect = {0, 0, 0, 0};
    if (!OutputRectangle(s, rect)) {
        Error("Image format not set!");
        return BCE_UNEXPECTED;
    }

    // The library takes the buffer size as a long; a size beyond what a
    // long holds cannot be offered.
    if (memorySize > static_cast<unsigned long>(LONG_MAX - 1)) memorySize = LONG_MAX - 1;
    // Not zero-filled: on success the library has written every byte it
    // reports, and only those are taken; clearing 64 KiB for each barcode
    // of a print job would cost more than drawing it.
    buffer = static_cast<char*>(std::malloc(memorySize + 1));
    if (!buffer) {
        Error("Couldn't allocate memory for barcode.");
        return BCE_OUT_OF_MEMORY;
    }
    long size = static_cast<long>(memorySize);
    rc = static_cast<BCRESULT>(BarcodeToMemory(bc, s, buffer, size, rect));
    if (rc != BCE_OK && size > static_cast<long>(memorySize)) {
        const long needed = size;
        char* larger = size < LONG_MAX ? static_cast<char*>(std::realloc(buffer, static_cast<size_t>(needed) + 1))
                                       : nullptr;
        if (!larger) {
            Error("Couldn't reallocate memory for barcode. Initial memory size: " + Utilities::ToString(memorySize) +
                  ". New memory size: " + Utilities::ToString(needed) + ".");
            T().Pause(false);
            size = needed;
        } else {
            buffer = larger;
            memorySize = static_cast<unsigned long>(needed);
            rc = static_cast<BCRESULT>(BarcodeToMemory(bc, s, buffer, size, rect));
        }
    }
    if (rc == BCE_OK) {
        // Every byte the library reports is output, zero bytes included:
        // images, PDF documents and PCL raster data are binary.
        long length = size;
        if (length < 0) length = 0;
        if (static_cast<unsigned long>(length) > memorySize) length = static_cast<long>(memorySize);
        text.assign(buffer, static_cast<size_t>(length));
        EmbedBarcode(text, s);
        return BCE_OK;
    }
    T().WriteLnExt("BCxxxToMemory failed.", Trace::c_eTraceLevelVerbose);
    if (size > static_cast<long>(memorySize)) {
        Error("Couldn't create barcode. Size of memory for barcode creation was to small.");
        T().WriteLn("Size of memory: " + Utilities::ToString(memorySize) +
                        " - Required size: " + Utilities::ToString(size),
                    Trace::c_eTraceLevelError);
        return rc;
    }
    if (rc == BCE_INVALID_PARAMETER && s.m_eOutputFormat == Settings::c_eOutputFormatImage) ReportImageSize(s);
    return Fail(bc, rc, "Couldn't create barcode. Please check barcode settings.");
}

}  // namespace

long GetBarcodeFromLib(Settings::BarcodeSettings& settings, std::string& text, unsigned long memorySize,
                       bool bIgnoreBarcodeError, bool bIgnoreNoData)
{
    text = "uninitialized";
    if (bIgnoreBarcodeError) T().Pause(true);
    T().WriteLnExt("Generating barcode... ", Trace::c_eTraceLevelInfo);
    if (Traced(Trace::c_eTraceLevelVerbose)) T().Write(settings.ToString(), Trace::c_eTraceLevelVerbose);

    tag_BarCode* bc = nullptr;
    long result = BCAlloc(&bc);
    char* buffer = nullptr;
    if (result != BCE_OK || !bc) {
        if (result == BCE_OK) result = BCE_OUT_OF_MEMORY;
        Fail(nullptr, static_cast<BCRESULT>(result), "Couldn't allocate memory for barcode generation.");
        bc = nullptr;
    } else {
        std::string output;
        result = Generate(settings, bc, output, memorySize, bIgnoreNoData, buffer);
        if (result == BCE_OK) text.swap(output);
    }

    if (bc) {
        const BCRESULT freed = BCFree(bc);
        if (freed != BCE_OK) {
            T().WriteLnExt("Couldn't free memory for barcode generation.", Trace::c_eTraceLevelWarning);
            T().WriteLn(GetErrorMessage(nullptr, freed), Trace::c_eTraceLevelError);
        }
    }
    std::free(buffer);
    T().Pause(false);
    return result;
}

}  // namespace Barcode
