/*
 * Reads a line of one-letter parameters, such as x10 b20 d"ABC", into a BarcodeSettings.
 * ParseV1FormatString splits the line into tokens, and GetParamValues hands them in order to
 * SetGeneralParam. Each Set function looks up the token's first character in its own table of
 * Letter entries, whose apply function reads the rest and stores it. Group letters drop their own
 * character and pass the remainder to another Set function, so Pr5 goes through P to the PDF417
 * table and its letter r. The first refusal is logged and ends the run, with the fields of earlier
 * tokens already changed.
 */
#include "V1Format.h"

#include "BarcodeOptions.h"
#include "RecordField.h"
#include "Trace.h"
#include "Util.h"

namespace Legacy {

namespace {

// Longest text value, and longest data the record takes.
constexpr size_t c_nMaxText = 1022;
// ApplyData measures the data after its quotes are removed; ApplyModuleWidth uses the same number
// for its whole token.
constexpr size_t c_nMaxData = 1023;

using Settings::BarcodeSettings;
using Settings::Choice;
using Settings::FieldType;

void Error(const std::string& text) { Trace::g_trace().WriteLnExt(text, Trace::c_eTraceLevelError); }

// The refusal line: the message and the token as the refusing operation
// received it, in double quotes.
BCRESULT Refuse(const char* message, std::string_view token)
{
    // Group letters are already gone by the time a nested value is refused: Prx is reported as
    // "rx".
    Error(std::string(message) + "\"" + Utilities::Printable(std::string(token)) + "\"");
    return BCE_INVALID_PARAMETER;
}

// The zero character stands for an empty token, and Apply accepts no letter for it.
char Selector(std::string_view token) { return token.empty() ? '\0' : token[0]; }

// A number of 0 passes only when its text starts with the digit 0.
bool ZeroWritten(std::string_view value) { return !value.empty() && value[0] == '0'; }

// Integer value behind the selector, read as atoi reads it.
template <typename Field>
BCRESULT Int(std::string_view token, Field& field, const char* message)
{
    // Apply has matched the first character before a reader runs, so the token is never empty
    // here. A lone selector gives an empty value.
    const std::string_view value = token.substr(1);
    const int v = Utilities::AtoI(std::string(value));
    // AtoI also returns 0 for text without digits. c0 and c00 are therefore stored, while c, cx
    // and c-0 are refused. Digits with something behind them pass: c12x stores 12. On refusal the
    // field keeps its old value.
    if (v == 0 && !ZeroWritten(value)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

// Real value behind the selector, read as atof reads it. Numbers no length
// can be (nan, inf, beyond a kilometre) are refused as the option syntax
// refuses them, before they overflow the integers the library takes.
BCRESULT Real(std::string_view token, double& field, const char* message)
{
    const std::string_view value = token.substr(1);
    const double v = Utilities::AtoF(std::string(value));
    // nan is not equal to 0 and would slip past the first test, so the range test is needed as
    // well. w.5 stores 0.5, but w.0 is refused because its text begins with a dot.
    if ((v == 0.0 && !ZeroWritten(value)) || !Utilities::IsReasonable(v)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

// An empty value is accepted and empties the field. Tokens made by ParsParamString end at a blank,
// so such a text can't contain one.
BCRESULT Text(std::string_view token, std::string& field, const char* message)
{
    const std::string_view value = token.substr(1);
    if (value.size() > c_nMaxText) return Refuse(message, token);
    field.assign(value);
    return BCE_OK;
}

// A quiet zone: negative lengths are refused, a non-numeric value is 0.
BCRESULT Zone(std::string_view token, double& field, const char* message)
{
    const double v = Utilities::AtoF(std::string(token.substr(1)));
    // nan is not below 0 either; IsReasonable is what refuses it.
    if (v < 0.0 || !Utilities::IsReasonable(v)) return Refuse(message, token);
    field = v;
    return BCE_OK;
}

// One letter of a group: what it does with the token that starts with it.
struct Letter {
    char selector;
    // The entry passes itself to its function, so that one function can serve many letters and
    // find message, constant and words there. The builder functions below fill the members by
    // position, so their order matters.
    BCRESULT (*apply)(std::string_view token, BarcodeSettings& s, const Letter& letter);
    const char* message = nullptr;  // the refusal
    int constant = 1;               // what a letter without a value stores
    const Choice* words = nullptr;  // the values a word letter takes, exactly as written
    size_t wordCount = 0;
};

// Searches the table from the top and takes the first entry with the same character; case counts,
// so t and T are different letters. An empty token, or one that starts with a zero byte, is
// refused with the group's unknown text.
template <size_t n>
BCRESULT Apply(std::string_view token, BarcodeSettings& s, const Letter (&group)[n], const char* unknown)
{
    const char selector = Selector(token);
    for (const Letter& letter : group)
        if (selector != '\0' && letter.selector == selector) return letter.apply(token, s, letter);
    return Refuse(unknown, token);
}

// A value behind the selector, read by one of the readers above into its
// field.
template <class F, auto read>
BCRESULT ApplyValue(std::string_view token, BarcodeSettings& s, const Letter& l)
{
    // F stands for one field at compile time, and F::Of(s) is that field in the settings at hand.
    // The reader is a template argument too, so a table entry needs no more than a plain function
    // pointer.
    return read(token, F::Of(s), l.message);
}
// A text with the companion field that marks it given.
template <class F, class Mark>
BCRESULT ApplyGiven(std::string_view token, BarcodeSettings& s, const Letter& l)
{
    const BCRESULT r = Text(token, F::Of(s), l.message);
    // The mark is set only once the text is stored; a refused text leaves both fields alone.
    if (r == BCE_OK) Mark::Of(s) = 1;
    return r;
}
template <class F>
BCRESULT ApplyFlag(std::string_view, BarcodeSettings& s, const Letter& l)
{
    // The token isn't looked at, so characters behind a flag letter have no effect: Ox does the
    // same as O.
    F::Of(s) = static_cast<FieldType<F>>(l.constant);
    return BCE_OK;
}
// A word exactly as written, nothing behind.
template <class F>
BCRESULT ApplyWord(std::string_view token, BarcodeSettings& s, const Letter& l)
{
    // The list comes from the table entry. No match gives null, which turns into the refusal.
    const Choice* choice = Settings::FindChoice(token.substr(1), l.words, l.wordCount);
    if (!choice) return Refuse(l.message, token);
    F::Of(s) = static_cast<FieldType<F>>(choice->value);
    return BCE_OK;
}
// A group of its own, handed the token from its selector letter on.
template <BCRESULT (*group)(std::string_view, BarcodeSettings&)>
BCRESULT ApplyGroup(std::string_view token, BarcodeSettings& s, const Letter&)
{
    // Removes one letter, so the group sees its own selector first. A group letter standing alone
    // hands over an empty token, which the group refuses as unknown.
    return group(token.substr(1), s);
}

// The unnamed F parameter only carries its type, so that the tables can name a field as an
// ordinary argument. The same goes for the other builders.
template <class F>
constexpr Letter IntLetter(char selector, F, const char* message)
{
    return {selector, &ApplyValue<F, &Int<FieldType<F>>>, message};
}
template <class F>
constexpr Letter RealLetter(char selector, F, const char* message)
{
    return {selector, &ApplyValue<F, &Real>, message};
}
template <class F>
constexpr Letter ZoneLetter(char selector, F, const char* message)
{
    return {selector, &ApplyValue<F, &Zone>, message};
}
template <class F>
constexpr Letter TextLetter(char selector, F, const char* message)
{
    return {selector, &ApplyValue<F, &Text>, message};
}
template <class F, class Mark>
constexpr Letter GivenLetter(char selector, F, Mark, const char* message)
{
    return {selector, &ApplyGiven<F, Mark>, message};
}
// No message is stored, as ApplyFlag can't refuse. The constant is 1 unless the entry gives
// another, as p does with 0.
template <class F>
constexpr Letter FlagLetter(char selector, F, int constant = 1)
{
    return {selector, &ApplyFlag<F>, nullptr, constant};
}
// Only the address and the length of the word list are kept, so the list must live as long as the
// table. The 1 merely fills the constant's place before them.
template <class F, size_t n>
constexpr Letter WordLetter(char selector, F, const Choice (&words)[n], const char* message)
{
    return {selector, &ApplyWord<F>, message, 1, words, n};
}
template <BCRESULT (*group)(std::string_view, BarcodeSettings&)>
constexpr Letter GroupLetter(char selector)
{
    return {selector, &ApplyGroup<group>};
}

}  // namespace

// The tokens are views into text, which must outlive them. The line x10 b20 d"A B" gives x10, b20
// and d"A B". Only the blank separates; runs of blanks, also at either end, produce no empty
// tokens.
std::vector<std::string_view> ParsParamString(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Tested only where a token begins, so a d inside another token is harmless. Parameters
        // written after the data would become part of it, so the data has to come last.
        if (text[i] == 'd') {
            // The data keeps its blanks, to the end of the text.
            tokens.push_back(text.substr(i));
            break;
        }
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = n;
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

size_t PrepareTextData(std::string_view value, std::string& data)
{
    // The first character (the opening quote) is passed over; a quote is
    // data only when another quote follows it, so the closing one goes and
    // a doubled one stands for one.
    for (size_t i = 1; i < value.size(); ++i) {
        // For "A""B" the quote after A is kept because another follows, that second one is dropped
        // before B, and so is the last: A"B remains.
        if (value[i] == '"' && (i + 1 >= value.size() || value[i + 1] != '"')) continue;
        data += value[i];
    }
    // Characters are appended, never cleared first, so the size returned includes what data held
    // before the call.
    return data.size();
}

namespace {

using namespace Settings::Fields;
using Settings::t_AztecCode;
using Settings::t_MaxiCode;
using Settings::t_PDF417;
using Settings::t_QRCode;
using S = BarcodeSettings;

BCRESULT ApplyData(std::string_view token, S& s, const Letter&)
{
    // The text is written straight into the settings and measured afterwards, so refused data
    // remains there. 1023 characters pass, 1024 don't.
    if (PrepareTextData(token.substr(1), s.m_sData) > c_nMaxData) {
        Error("Data string to long.");
        return BCE_INVALID_PARAMETER;
    }
    return BCE_OK;
}

// Text without digits reads as 0 and is treated like that number. Apart from BCT_NONE the type is
// stored as read, with no check against a list.
BCRESULT ApplyType(std::string_view token, S& s, const Letter& l)
{
    const int type = Utilities::AtoI(std::string(token.substr(1)));
    if (type == BCT_NONE) return Refuse(l.message, token);
    s.m_eBCType = type;
    return BCE_OK;
}

// Degrees, stored as the quarter turns the library counts.
BCRESULT ApplyRotation(std::string_view token, S& s, const Letter& l)
{
    int degrees = 0;
    const BCRESULT r = Int(token, degrees, l.message);
    // Whole-number division: 90 gives 1, 270 gives 3, and 100 also gives 1. Reading into a local
    // first leaves the rotation untouched when the value is refused.
    if (r == BCE_OK) s.m_eRotation = degrees / 90;
    return r;
}

// The first letter of the value names the corner.
BCRESULT ApplyOrigin(std::string_view token, S& s, const Letter& l)
{
    // Only one character is compared, so ob and obottom mean the same. A lone o yields the zero
    // character and is refused.
    const char corner = Selector(token.substr(1));
    if (corner == 'b')
        s.m_eOrigin = Settings::c_eOrientBottom;
    else if (corner == 't')
        s.m_eOrigin = Settings::c_eOrientTop;
    else
        return Refuse(l.message, token);
    return BCE_OK;
}

// A size of at most three digits, else a font name.
BCRESULT ApplyFont(std::string_view token, S& s, const Letter& l)
{
    const std::string_view value = token.substr(1);
    // f12 sets the size 12, and so does f12pt, since AtoI stops at the p. f1000 exceeds 999 and is
    // taken as a font name; AtoI saturates, so a very long row of digits goes the same way.
    if (!value.empty() && value[0] >= '0' && value[0] <= '9') {
        const int size = Utilities::AtoI(std::string(value));
        if (size <= 999) {
            s.m_nFontSize = size;
            return BCE_OK;
        }
    }
    return Text(token, s.m_sFontName, l.message);
}

// Thousandths of a millimetre.
BCRESULT ApplyModuleWidth(std::string_view token, S& s, const Letter& l)
{
    if (token.size() > c_nMaxData) return Refuse(l.message, token);
    // Dividing by 1000.0 keeps the fraction: m330 becomes 0.33. There is no zero test as in Int,
    // so a value without digits stores 0.
    s.m_dModuleWidth = Utilities::AtoI(std::string(token.substr(1))) / 1000.0;
    return BCE_OK;
}

// QR Code behind "QR", else a quiet zone.
BCRESULT ApplyQ(std::string_view token, S& s, const Letter&)
{
    const std::string_view value = token.substr(1);
    // QRv5 reaches the QR Code table as v5, while Qh2.5 reaches the quiet-zone table as h2.5. The
    // two can't collide as long as no quiet-zone letter is R.
    if (Selector(value) == 'R') return SetQRCodeParam(value.substr(1), s);
    return SetQuietZoneParam(value, s);
}

constexpr Choice c_onOff[] = {{"on", 1}, {"off", 0}};
// T shares its field with the flags a and n in the table below, so whichever comes last on the
// line decides the text position.
constexpr Choice c_showText[] = {{"on", Settings::c_eTextPosNone}, {"off", Settings::c_eTextPosHide}};
constexpr Choice c_outputTypes[] = {{"PS", Settings::c_eOutputFormatPS}, {"PCL", Settings::c_eOutputFormatPCL}};

// The top-level letters, all in use once; a second entry with the same letter would never be
// reached. The capitals P, D, M, C and Q lead on to the tables below, where the same small letters
// carry other meanings: h is the height here but the row height behind P.
constexpr Letter c_general[] = {
    {'d', &ApplyData},
    RealLetter('x', at<&S::m_dXPos>, "Invalid x-position: "),
    RealLetter('y', at<&S::m_dYPos>, "Invalid y-position: "),
    RealLetter('w', at<&S::m_dWidth>, "Invalid width parameter: "),
    RealLetter('h', at<&S::m_dHeight>, "Invalid height parameter: "),
    {'b', &ApplyType, "Invalid barcode type: "},
    IntLetter('c', at<&S::m_eCDMethod>, "Invalid check digit: "),
    {'r', &ApplyRotation, "Invalid rotation parameter: "},
    {'o', &ApplyOrigin, "Invalid orientation parameter: "},
    WordLetter('T', at<&S::m_eTextPos>, c_showText, "Invalid show-text parameter: "),
    FlagLetter('a', at<&S::m_eTextPos>, Settings::c_eTextPosAbove),
    FlagLetter('n', at<&S::m_eTextPos>, Settings::c_eTextPosHide),
    WordLetter('A', at<&S::m_nAutoCorrect>, c_onOff, "Invalid auto-correct parameter: "),
    WordLetter('s', at<&S::m_nTranslation>, c_onOff, "Invalid translate-esc parameter: "),
    WordLetter('t', at<&S::m_eOutputFormat>, c_outputTypes, "Invalid output type: "),
    RealLetter('g', at<&S::m_dGuardWidth>, "Invalid guard-width parameter: "),
    {'f', &ApplyFont, "Invalid font name parameter: "},
    RealLetter('i', at<&S::m_dTextDist>, "Invalid text-distance parameter: "),
    RealLetter('N', at<&S::m_dNotchHeight>, "Invalid notch-height parameter: "),
    {'m', &ApplyModuleWidth, "Invalid module width parameter: "},
    TextLetter('R', at<&S::m_sPrintRatio>, "Invalid print ratio: "),
    TextLetter('F', at<&S::m_sFormatString>, "Invalid format string: "),
    FlagLetter('O', at<&S::m_nOptimalWidth>),
    FlagLetter('I', at<&S::m_nInitGraphics>),
    FlagLetter('e', at<&S::m_nMoveCursor>),
    FlagLetter('W', at<&S::m_nTrimWhitespaces>),
    FlagLetter('p', at<&S::m_nEmbed>, 0),
    GroupLetter<&SetPDF417Param>('P'),
    GroupLetter<&SetDataMatrixParam>('D'),
    GroupLetter<&SetMaxiCodeParam>('M'),
    GroupLetter<&SetCodablockFParam>('C'),
    {'Q', &ApplyQ},
};

// R, f, n, s and a also set a mark, so a text given as empty can still be told from one not given.
// The numbers have no mark.
constexpr Letter c_pdf417[] = {
    IntLetter('r', pdf<&t_PDF417::nRows>, "Invalid number of rows (PDF417): "),
    IntLetter('c', pdf<&t_PDF417::nColumns>, "Invalid number of columns (PDF417): "),
    GivenLetter('R', pdf<&t_PDF417::sRowColRatio>, pdf<&t_PDF417::bRowColRatio>,
                "Invalid row-column ratio string (PDF417): "),
    RealLetter('h', pdf<&t_PDF417::dRowHeight>, "Invalid row-height parameter (PDF417): "),
    IntLetter('e', pdf<&t_PDF417::nECLevel>, "Invalid error correction level (PDF417): "),
    IntLetter('i', pdf<&t_PDF417::nSegIndex>, "Invalid segment index parameter (PDF417): "),
    GivenLetter('f', pdf<&t_PDF417::sFileID>, pdf<&t_PDF417::bFileID>, "Invalid file id string (PDF417): "),
    FlagLetter('l', pdf<&t_PDF417::nSegLast>),
    GivenLetter('n', pdf<&t_PDF417::sFileName>, pdf<&t_PDF417::bFileName>, "Invalid filename string (PDF417): "),
    IntLetter('x', pdf<&t_PDF417::nSegCount>, "Invalid segment count parameter (PDF417): "),
    IntLetter('t', pdf<&t_PDF417::nTimeStamp>, "Invalid timestamp parameter (PDF417): "),
    GivenLetter('s', pdf<&t_PDF417::sSender>, pdf<&t_PDF417::bSender>, "Invalid sender string (PDF417): "),
    GivenLetter('a', pdf<&t_PDF417::sAddressee>, pdf<&t_PDF417::bAddressee>, "Invalid addressee string (PDF417): "),
    IntLetter('z', pdf<&t_PDF417::nFileSize>, "Invalid filesize parameter (PDF417): "),
    IntLetter('m', pdf<&t_PDF417::nCheckSum>, "Invalid checksum parameter (PDF417): "),
};

// The letter a opens a further level: Das4 passes through D and a, and the append table then reads
// s4.
constexpr Letter c_dataMatrix[] = {
    IntLetter('s', at<&S::m_eDMSize>, "Invalid DATAMATRIX size: "),
    IntLetter('f', at<&S::m_eDMFormat>, "Invalid DATAMATRIX format: "),
    FlagLetter('r', at<&S::m_nDMRectangular>),
    GroupLetter<&SetDataMatrixAppendParam>('a'),
};

constexpr Letter c_dataMatrixAppend[] = {
    IntLetter('s', at<&S::m_nDMAppendSum>, "Invalid DATAMATRIX append - sum: "),
    IntLetter('i', at<&S::m_nDMAppendIndex>, "Invalid DATAMATRIX append - index: "),
    IntLetter('f', at<&S::m_nDMAppendFileID>, "Invalid DATAMATRIX append - file ID: "),
};

// Read by Zone and not Real, so Qh without a number stores 0 where other real values would be
// refused.
constexpr Letter c_quietZone[] = {
    ZoneLetter('h', at<&S::m_dQuietZoneHV1>, "Invalid horizontal quiet-zone: "),
    ZoneLetter('v', at<&S::m_dQuietZoneVV1>, "Invalid vertical quiet-zone: "),
};

// Reached behind QR, so a full token is QRe1 for the error correction level or QRas3 for the
// number of symbols.
constexpr Letter c_qrCode[] = {
    IntLetter('v', qr<&t_QRCode::eVersion>, "Invalid version number (QRCode): "),
    IntLetter('f', qr<&t_QRCode::eFormat>, "Invalid format number (QRCode): "),
    GivenLetter('i', qr<&t_QRCode::sAppIndicator>, qr<&t_QRCode::bAppIndicator>,
                "Invalid format application indicator string (QRCode): "),
    IntLetter('e', qr<&t_QRCode::eECLevel>, "Invalid error correction level (QRCode): "),
    IntLetter('m', qr<&t_QRCode::eMask>, "Invalid mask pattern (QRCode): "),
    GroupLetter<&SetQRCodeAppendParam>('a'),
};

// A parity of 0 has to be written out: QRap0 is stored, QRap is refused.
constexpr Letter c_qrCodeAppend[] = {
    IntLetter('s', qr<&t_QRCode::nAppendSum>, "Invalid number of symbols (QRCode): "),
    IntLetter('i', qr<&t_QRCode::nAppendIndex>, "Invalid symbol index (QRCode): "),
    IntLetter('p', qr<&t_QRCode::nAppendParity>, "Invalid parity byte (QRCode): "),
};

// Here s is a group and not a value. Mss1 therefore goes through M and the first s, and the second
// s stores "1" as the service class.
constexpr Letter c_maxiCode[] = {
    IntLetter('m', maxi<&t_MaxiCode::nMode>, "Invalid mode number (MaxiCode): "),
    IntLetter('u', maxi<&t_MaxiCode::nUnderCut>, "Invalid undercut size (MaxiCode): "),
    GivenLetter('p', maxi<&t_MaxiCode::sPreamble>, maxi<&t_MaxiCode::bPreamble>,
                "Invalid preamble string (MaxiCode): "),
    GroupLetter<&SetMaxiCodeAppendParam>('a'),
    GroupLetter<&SetMaxiCodeSCMParam>('s'),
};

constexpr Letter c_maxiCodeAppend[] = {
    IntLetter('s', maxi<&t_MaxiCode::nAppendSum>, "Invalid number of symbols (MaxiCode): "),
    IntLetter('i', maxi<&t_MaxiCode::nAppendIndex>, "Invalid symbol index (MaxiCode): "),
};

// All three are kept as text, so leading zeros survive: Msc040 stores "040".
constexpr Letter c_maxiCodeSCM[] = {
    GivenLetter('s', maxi<&t_MaxiCode::sServClass>, maxi<&t_MaxiCode::bServClass>,
                "Invalid service class string (MaxiCode): "),
    GivenLetter('c', maxi<&t_MaxiCode::sCountryCode>, maxi<&t_MaxiCode::bCountryCode>,
                "Invalid country code string (MaxiCode): "),
    GivenLetter('p', maxi<&t_MaxiCode::sPostalCode>, maxi<&t_MaxiCode::bPostalCode>,
                "Invalid postal code string (MaxiCode): "),
};

// Rows, columns and format are whole numbers; the two heights are read by Real and take fractions,
// as in Ch2.5.
constexpr Letter c_codablockF[] = {
    IntLetter('r', at<&S::m_nCBFRows>, "Invalid number of rows (Codablock-F): "),
    IntLetter('c', at<&S::m_nCBFColumns>, "Invalid number of columns (Codablock-F): "),
    RealLetter('h', at<&S::m_dCBFRowHeight>, "Invalid row-height (Codablock-F): "),
    RealLetter('s', at<&S::m_dCBFSepHeight>, "Invalid row-seperator-height (Codablock-F): "),
    IntLetter('f', at<&S::m_eCBFFormat>, "Invalid format number (Codablock-F): "),
};

}  // namespace

// Entry point for a complete token. The Set functions below do the same with another table and
// expect the token without its group letters.
BCRESULT SetGeneralParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_general, "Unknown parameter: ");
}
BCRESULT SetPDF417Param(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_pdf417, "Unknown parameter for PDF417: ");
}
BCRESULT SetDataMatrixParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_dataMatrix, "Unknown parameter for DATAMATRIX: ");
}
BCRESULT SetDataMatrixAppendParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_dataMatrixAppend, "Unknown parameter for DATAMATRIX append: ");
}
BCRESULT SetQuietZoneParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_quietZone, "Unknown parameter for quiet-zone: ");
}
BCRESULT SetQRCodeParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_qrCode, "Unknown parameter for QRCode: ");
}
BCRESULT SetQRCodeAppendParam(std::string_view token, BarcodeSettings& s)
{
    // Uses the same unknown text as the level above, so only the token in quotes shows where the
    // refusal arose.
    return Apply(token, s, c_qrCodeAppend, "Unknown parameter for QRCode: ");
}
BCRESULT SetMaxiCodeParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_maxiCode, "Unknown parameter for MaxiCode: ");
}
BCRESULT SetMaxiCodeAppendParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_maxiCodeAppend, "Unknown append parameter for MaxiCode: ");
}
BCRESULT SetMaxiCodeSCMParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_maxiCodeSCM, "Unknown SCM parameter for MaxiCode: ");
}
BCRESULT SetCodablockFParam(std::string_view token, BarcodeSettings& s)
{
    return Apply(token, s, c_codablockF, "Unknown parameter for Codablock-F: ");
}

// Tokens are applied from left to right. For most letters a repeated one overwrites the earlier
// value, and nothing is rolled back on a refusal, so a caller must not rely on settings after an
// error.
BCRESULT GetParamValues(const std::vector<std::string_view>& tokens, BarcodeSettings& settings)
{
    for (std::string_view token : tokens) {
        const BCRESULT r = SetGeneralParam(token, settings);
        if (r != BCE_OK) return r;
    }
    return BCE_OK;
}

BCRESULT ParseV1FormatString(std::string_view text, BarcodeSettings& settings)
{
    Trace::g_trace().WriteLnExt("Parse arguments in v1.x format.", Trace::c_eTraceLevelInfo);
    const std::vector<std::string_view> tokens = ParsParamString(text);
    // True for an empty text and for one made of blanks only.
    if (tokens.empty()) {
        Error("Missing barcode parameters!");
        return BCE_INVALID_PARAMETER;
    }
    return GetParamValues(tokens, settings);
}

}  // namespace Legacy
