// The 2D encoders, composites and the multiple-barcode layout with options
// the input chooses: the first byte picks the road, the next bytes its
// options (sizes, levels, modes, structured append, row heights; ECIs come
// as escapes in the data when translation is on), the rest is the data.
// Each created record is drawn to one output the input picks, through the
// size protocol. Values outside the ranges are offered too: the setters
// must refuse them, not store them.
#include "FuzzSupport.h"

namespace {

using zvfuzz::Reader;

// A small signed value around the valid ranges: -2 to span - 3.
int Around(Reader& in, int span) { return static_cast<int>(in.Byte() % span) - 2; }

// Each helper of this kind picks a type, then offers option values from the input; setter results
// are ignored, since a refusal is an expected outcome. Around(in, 45) gives versions from -2 to
// 42.
void QrOptions(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_QRCODE, BCT_HIBC_LIC_QRCODE, BCT_HIBC_PAS_QRCODE};
    // An exhausted reader yields 0, so a very short input still picks a valid entry, the first
    // one.
    BCSetBCType(bc, types[in.Byte() % 3]);
    BCSet_QR_Version(bc, Around(in, 45));
    BCSet_QR_Format(bc, Around(in, 6));
    BCSet_QR_ECLevel(bc, Around(in, 7));
    BCSet_QR_Mask(bc, Around(in, 11));
    BCSet_QR_KanjiChineseCompaction(bc, Around(in, 6));
    const uint8_t append = in.Byte();
    if (append & 1) BCSet_QR_Append(bc, Around(in, 20), Around(in, 20), in.Byte());
    // The indicator is taken off the input even when bit 1 is clear, so that bit alone does not
    // shift the bytes read after it.
    const std::string indicator = in.Text(3);
    if (append & 2) BCSet_QR_FmtAppIndicatorA(bc, indicator.c_str());
}

// Error correction and Kanji compaction go through the BCSet_QR_ setters; only version and mask
// have setters of their own here.
void MicroQrOptions(tag_BarCode* bc, Reader& in)
{
    BCSetBCType(bc, BCT_MICROQR);
    BCSet_MQR_Version(bc, Around(in, 8));
    BCSet_MQR_Mask(bc, Around(in, 7));
    BCSet_QR_ECLevel(bc, Around(in, 7));
    BCSet_QR_KanjiChineseCompaction(bc, Around(in, 6));
}

void DataMatrixOptions(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_DATAMATRIX, BCT_HIBC_LIC_DATAMATRIX, BCT_HIBC_PAS_DATAMATRIX};
    BCSetBCType(bc, types[in.Byte() % 3]);
    BCSet_DM_Size(bc, Around(in, 36));
    BCSet_DM_Rectangular(bc, in.Byte() & 1);
    BCSet_DM_Format(bc, Around(in, 8));
    BCSet_DM_EnforceBinaryEncoding(bc, in.Byte() & 1);
    // Int() covers the whole signed range and % keeps the sign, so the last argument runs from
    // -69999 to 69999.
    if (in.Byte() & 1) BCSet_DM_Append(bc, Around(in, 20), Around(in, 20), in.Int() % 70000);
}

void AztecOptions(tag_BarCode* bc, Reader& in)
{
    BCSetBCType(bc, BCT_AZTEC);
    BCSet_Aztec_Size(bc, Around(in, 40));
    BCSet_Aztec_EnforceBinaryEncoding(bc, in.Byte() & 1);
    BCSet_Aztec_ErrorCorrection(bc, Around(in, 104));
    // Format and specifier are read in separate statements, which fixes their order in the input.
    const int format = Around(in, 8);
    const std::string specifier = in.Text(4);
    BCSet_Aztec_FormatA(bc, format, specifier.c_str());
    const uint8_t append = in.Byte();
    if (append & 1) {
        BCSet_Aztec_AppendActive(bc, 1);
        // The 30 values run from '?' (63) to '\' (92): the letters A to Z with two characters
        // beyond either end. A byte of 2 gives 'A', a byte of 28 gives '['.
        const char total = static_cast<char>(in.Byte() % 30 + 'A' - 2);
        const char index = static_cast<char>(in.Byte() % 30 + 'A' - 2);
        const std::string id = in.Text(12);
        BCSet_Aztec_AppendDataA(bc, total, index, id.c_str());
    }
    // A rune holds one value of 0 to 255, the data decides.
    if (append & 2) BCSet_Aztec_RuneMode(bc, 1);
}

void MaxiCodeOptions(tag_BarCode* bc, Reader& in)
{
    BCSetBCType(bc, BCT_MAXICODE);
    BCSet_Maxi_Mode(bc, Around(in, 10));
    // Bit 0 turns on the append, bit 1 the preamble, bit 2 the SCM fields. The texts are consumed
    // whatever the bits say, but the two append values only when bit 0 is set.
    const uint8_t flags = in.Byte();
    if (flags & 1) BCSet_Maxi_Append(bc, Around(in, 12), Around(in, 12));
    BCSet_Maxi_UnderCut(bc, Around(in, 104));
    const std::string date = in.Text(3);
    if (flags & 2) BCSet_Maxi_UsePreambleA(bc, 1, date.c_str());
    // Each initializer is complete before the next starts, so service, country and postal code
    // come off the input in this order.
    const std::string service = in.Text(4), country = in.Text(4), postal = in.Text(10);
    if (flags & 4) BCSet_Maxi_SCMA(bc, service.c_str(), country.c_str(), postal.c_str());
}

void Pdf417Options(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_PDF417, BCT_PDF417_TRUNCATED, BCT_HIBC_LIC_PDF417, BCT_HIBC_PAS_PDF417};
    BCSetBCType(bc, types[in.Byte() % 4]);
    BCSet_PDF417_Rows(bc, Around(in, 96));
    BCSet_PDF417_Columns(bc, Around(in, 34));
    BCSet_PDF417_ECLevel(bc, Around(in, 12));
    BCSet_PDF417_RowHeight(bc, Around(in, 40));
    BCSet_PDF417_EncodingMode(bc, Around(in, 8));
    const std::string ratio = in.Text(8);
    const uint8_t flags = in.Byte();
    if (flags & 1) BCSet_PDF417_RowColRatioA(bc, ratio.c_str());
    // Bits 2 to 7 count only inside this branch: flags 0x06 sets the segment fields and a file
    // name, while 0x04 alone sets neither.
    if (flags & 2) {
        // Macro PDF417: segments and their optional fields.
        BCSet_PDF417_SegIndex(bc, in.Int() % 100000);
        BCSet_PDF417_SegCount(bc, in.Int() % 100000);
        BCSet_PDF417_SegLast(bc, in.Byte() & 1);
        // All four texts are read before the flags are tested, so clearing a name bit leaves later
        // fields in place. The three numbers below are read only when their own bit is set.
        const std::string id = in.Text(12), name = in.Text(16), sender = in.Text(16), addressee = in.Text(16);
        BCSet_PDF417_FileIDA(bc, id.c_str());
        if (flags & 4) BCSet_PDF417_FileNameA(bc, name.c_str());
        if (flags & 8) BCSet_PDF417_SenderA(bc, sender.c_str());
        if (flags & 16) BCSet_PDF417_AddresseeA(bc, addressee.c_str());
        if (flags & 32) BCSet_PDF417_TimeStamp(bc, in.Int());
        if (flags & 64) BCSet_PDF417_FileSize(bc, in.Int());
        if (flags & 128) BCSet_PDF417_CheckSum(bc, in.Int() % 70000);
    }
}

// Row height and segment fields use the same BCSet_PDF417_ setters as the full-size types; mode
// and version have their own.
void MicroPdf417Options(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_MICROPDF417, BCT_HIBC_LIC_MICROPDF417, BCT_HIBC_PAS_MICROPDF417};
    BCSetBCType(bc, types[in.Byte() % 3]);
    BCSet_MPDF417_Mode(bc, Around(in, 8));
    BCSet_MPDF417_Version(bc, Around(in, 40));
    BCSet_PDF417_RowHeight(bc, Around(in, 40));
    if (in.Byte() & 1) {
        BCSet_PDF417_SegIndex(bc, in.Int() % 100000);
        BCSet_PDF417_SegCount(bc, in.Int() % 100000);
        BCSet_PDF417_SegLast(bc, in.Byte() & 1);
        const std::string id = in.Text(12);
        BCSet_PDF417_FileIDA(bc, id.c_str());
    }
}

// Rows are offered from -2 to 47 and columns from -2 to 63.
void CodablockOptions(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_CODABLOCKF, BCT_HIBC_LIC_CODABLOCKF, BCT_HIBC_PAS_CODABLOCKF};
    BCSetBCType(bc, types[in.Byte() % 3]);
    BCSet_CBF_Rows(bc, Around(in, 50));
    BCSet_CBF_Columns(bc, Around(in, 66));
    BCSet_CBF_RowHeight(bc, Around(in, 40));
    BCSet_CBF_RowSeparatorHeight(bc, Around(in, 10));
    BCSet_CBF_Format(bc, Around(in, 6));
}

// A linear GS1 carrier and a component; the data's '|' (or the carrier's
// fixed length) divides them.
void CompositeOptions(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_EAN13,        BCT_EAN8,           BCT_UPCA,
                                BCT_UPCE,         BCT_GS1_128,        BCT_EAN128,
                                BCT_RSS14,        BCT_RSS14_TRUNCATED, BCT_RSS14_STACKED,
                                BCT_RSS14_STACKED_OMNI, BCT_RSS_LIMITED, BCT_RSS_EXPANDED,
                                BCT_RSS_EXPANDED_STACKED};
    // The divisor follows the table's length, so a carrier can be added without touching this
    // line, though that changes which type a given byte selects.
    BCSetBCType(bc, types[in.Byte() % (sizeof types / sizeof types[0])]);
    BCSet2DCompositeComponent(bc, Around(in, 8));
}

// One message over a grid of symbols of a 2D type.
void MultipleOptions(tag_BarCode* bc, Reader& in)
{
    static const int types[] = {BCT_QRCODE, BCT_DATAMATRIX, BCT_PDF417, BCT_MICROPDF417,
                                BCT_AZTEC,  BCT_MAXICODE,   BCT_CODABLOCKF, BCT_MICROQR};
    BCSetBCType(bc, types[in.Byte() % (sizeof types / sizeof types[0])]);
    BCSet_MultiBC_Enabled(bc, 1);
    BCSet_MultiBC_Rows(bc, Around(in, 8));
    BCSet_MultiBC_Columns(bc, Around(in, 8));
    // Distances go in steps of 500 from -1000 to 126500, so bytes 0 and 1 offer negative ones and
    // byte 2 offers zero.
    BCSet_MultiBC_HDist(bc, static_cast<long>(in.Byte()) * 500 - 1000);
    BCSet_MultiBC_VDist(bc, static_cast<long>(in.Byte()) * 500 - 1000);
    BCSet_MultiBC_DataLimit(bc, Around(in, 200));
    BCSet_MultiBC_StructApp(bc, Around(in, 6));
    BCSet_MultiBC_DynamicBoundingRect(bc, Around(in, 6));
}

using Options = void (*)(tag_BarCode*, Reader&);
// The first input byte modulo the table's length is the index: byte 23 leads to entry 3,
// AztecOptions. Reordering or inserting entries changes what saved inputs exercise.
const Options c_roads[] = {QrOptions,         MicroQrOptions,  DataMatrixOptions, AztecOptions,    MaxiCodeOptions,
                           Pdf417Options,     MicroPdf417Options, CodablockOptions, CompositeOptions, MultipleOptions};
constexpr size_t c_nRoads = sizeof c_roads / sizeof c_roads[0];

// Draws through one output only, and SizeProtocol aborts on a wrong size. The lambdas may run
// twice, so what they capture by reference must live until SizeProtocol returns.
void OneOutput(tag_BarCode* bc, uint8_t which, const tagRECT& rect)
{
    switch (which % 6) {
    case 0: zvfuzz::SizeProtocol([&](char* b, long* n) { return BCPostscriptToMemoryExt(bc, b, n, &rect, 1); }); break;
    // Bit 3 is independent enough of the remainder to reach both forms: 7 and 13 both land here,
    // passing 0 and 8.
    case 1: zvfuzz::SizeProtocol([&](char* b, long* n) { return BCPCLToMemoryExt(bc, b, n, &rect, which & 8); }); break;
    case 2: zvfuzz::SizeProtocol([&](char* b, long* n) { return BCPDFFragmentToMemory(bc, b, n, &rect); }); break;
    case 3: zvfuzz::SizeProtocol([&](char* b, long* n) { return BCPDFToMemory(bc, b, n, &rect); }); break;
    default: {
        // Images small: the fuzzer looks for faults, not large pictures.
        const tagRECT small{0, 0, 30000, 30000};
        // Only remainders 4 and 5 get here, giving PNG and BMP.
        const char* format = which % 6 == 4 ? "PNG" : "BMP";
        zvfuzz::SizeProtocol([&](char* b, long* n) { return BCBitmapToMemoryA(bc, b, format, n, &small); });
    }
    }
}

}  // namespace

// The read order is the input format: road, that road's options, flags, an optional code page,
// output, then text. Moving a read changes the meaning of every byte after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zvfuzz::StartLibrary();
    Reader in(data, size);
    const uint8_t road = in.Byte();
    tag_BarCode* bc = nullptr;
    if (BCAlloc(&bc) != BCE_OK) return 0;
    c_roads[road % c_nRoads](bc, in);
    // For example, 0x2B turns escapes on, sets encoding mode 1 and rotation 1, and takes one more
    // byte for the code page.
    const uint8_t flags = in.Byte();
    BCSetTranslateEsc(bc, flags & 1);
    BCSetEncodingMode(bc, (flags >> 1) & 3);
    BCSetRotation(bc, (flags >> 3) & 3);
    if (flags & 0x20) BCSetCodePage(bc, in.Byte() % 16);
    const uint8_t output = in.Byte();
    // The upper five bits of the output byte size the rectangle, up to 51000 by 41700. Byte 13
    // gives 21000 by 20700 and, as 13 % 6 is 1, PCL.
    const tagRECT rect{0, 0, 20000 + (output >> 3) * 1000, 20000 + (output >> 3) * 700};
    const std::string text = in.Rest();
    // The length is passed along, so NUL bytes in the input stay part of the text.
    if (BCSetTextA(bc, text.data(), static_cast<int>(text.size())) == BCE_OK) {
        bool ready = true;
        // With multiple barcodes enabled, the layout is calculated before BCCreate, and a failed
        // layout skips both creation and drawing. The resulting width and height are not used.
        if (BCGet_MultiBC_Enabled(bc)) {
            long w = 0, h = 0;
            ready = BC_MultiBC_CalculateLayout(bc, nullptr, &rect, &w, &h) == BCE_OK;
        }
        if (ready && BCCreate(bc) == BCE_OK) OneOutput(bc, output, rect);
    }
    // Refused text, layout or creation all end up here, so the record is freed on each path after
    // a successful BCAlloc.
    BCFree(bc);
    return 0;
}
