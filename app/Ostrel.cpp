/*
 * Turns a position-coded parameter text into a barcode settings record. Six numbers are read in a
 * fixed order by one Cursor that stops at the end of the text, so a short text yields zeros
 * instead of a failure. Earlier numbers steer later ones: the type decides which width fields
 * count, and the ratio text needs the two widths read before it. A number outside its range leaves
 * its field as the record held it, or at a default. What follows the header becomes the data, once
 * some control sequences are removed and others rewritten.
 */
#include "Ostrel.h"

#include <cstdio>
#include <initializer_list>

#include "Trace.h"
#include "Util.h"

namespace Ostrel {

const std::string c_sOstrelBodyEnd = std::string(1, c_cOstrelStart) + c_cOstrelBodyStart;

namespace {

// A printer dot, 1/300 inch, in millimetres.
constexpr double c_dDot = 0.08466666666666667;

// Codes 9 and 21 both give Code 11, and 17 and 22 both give MSI; they differ in cdMethod alone.
// Codes 8, 10, 23 and 24 give BCT_NONE and still count as known codes.
struct TypeCode {
    int type;
    int cdMethod;  // -1: the type's standard method
};

// Indexed by the type code; 0 is no code.
constexpr TypeCode c_aBCTypeConversion[27] = {
    {BCT_NONE, -1},
    {BCT_CODE39, -1},
    {BCT_2OF5_INDUSTRIAL, -1},
    {BCT_2OF5_INTERLEAVED, -1},
    {BCT_CODABAR, -1},
    {BCT_EAN8, -1},
    {BCT_EAN13, -1},
    {BCT_2OF5_MATRIX_ALT, -1},
    {BCT_NONE, -1},
    {BCT_CODE11, CDM_CODE11_CK},
    {BCT_NONE, -1},
    {BCT_UPCA, -1},
    {BCT_CODE128, -1},
    {BCT_CODE93, -1},
    {BCT_EAN8_P2, -1},
    {BCT_EAN8_P5, -1},
    {BCT_UPCE, -1},
    {BCT_MSI, CDM_MSI_MOD10},
    {BCT_CODE39_FULLASCII, -1},
    {BCT_2OF5_IATA, -1},
    {BCT_2OF5_DATALOGIC, -1},
    {BCT_CODE11, CDM_CODE11_C},
    {BCT_MSI, CDM_MSI_MOD10_MOD10},
    {BCT_NONE, -1},
    {BCT_NONE, -1},
    {BCT_PDF417, -1},
    {BCT_PDF417_TRUNCATED, -1},
};

bool IsOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type) return true;
    return false;
}

// Types whose element widths the header cannot change.
bool FixedRatio(int type)
{
    return IsOneOf(type, {BCT_NONE, BCT_EAN8, BCT_EAN8_P2, BCT_EAN8_P5, BCT_EAN13, BCT_CODE128, BCT_CODE93, BCT_UPCA,
                          BCT_UPCE, BCT_PDF417, BCT_PDF417_TRUNCATED});
}

// Types whose ratio code is a module width.
bool ModuleCode(int type)
{
    return IsOneOf(type,
                   {BCT_EAN8, BCT_EAN8_P2, BCT_EAN8_P5, BCT_EAN13, BCT_CODE128, BCT_CODE93, BCT_UPCA, BCT_UPCE});
}

// Types whose ratio text has four parts, the last being the product of the two before it.
bool FourRatioFields(int type)
{
    return IsOneOf(type, {BCT_2OF5_INTERLEAVED, BCT_2OF5_DATALOGIC, BCT_CODE39, BCT_CODE39_FULLASCII, BCT_CODABAR,
                          BCT_MSI});
}

bool ThreeRatioFields(int type) { return IsOneOf(type, {BCT_2OF5_IATA, BCT_2OF5_INDUSTRIAL}); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the text from front to end and never past it.
class Cursor {
public:
    // The start is clamped because string_view::substr throws for a position beyond the size;
    // m_pos <= m_text.size() holds from here on.
    Cursor(std::string_view text, size_t pos) : m_text(text), m_pos(pos < text.size() ? pos : text.size()) {}

    // The leading digits at the cursor, as a number (0 without digits).
    int Number()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
        // Kept as text because the number 0 does not tell a written 0 from missing digits.
        m_sLast.assign(m_text.substr(start, m_pos - start));
        return Utilities::ToInt(m_sLast);
    }
    // The digits Number read last.
    const std::string& Digits() const { return m_sLast; }
    // Compares n with what is left instead of adding first, so that a large n cannot wrap m_pos
    // around.
    void Pass(size_t n) { m_pos = n < m_text.size() - m_pos ? m_pos + n : m_text.size(); }
    bool At(std::string_view what) const { return m_text.substr(m_pos).substr(0, what.size()) == what; }
    std::string_view Rest() const { return m_text.substr(m_pos); }

private:
    std::string_view m_text;
    size_t m_pos;
    std::string m_sLast;
};

void Verbose(const std::string& text) { Trace::g_trace().WriteLn(text, Trace::c_eTraceLevelVerbose); }

// Passes the value through, so that a number can be logged in the expression that reads it.
int Logged(const char* label, int value)
{
    Verbose(std::string(label) + Utilities::ToString(value));
    return value;
}

}  // namespace

long GetSettingsFromOstrelString(std::string_view text, Settings::BarcodeSettings& s)
{
    long result = 0;
    Verbose("Ostrel Parameters:");
    // Must be taken before the position is overwritten below. A record set to above keeps that if
    // the flags ask for text; none and hide fall back to below.
    const Settings::e_TextPos remembered =
        s.m_eTextPos == Settings::c_eTextPosAbove || s.m_eTextPos == Settings::c_eTextPosBelow
            ? s.m_eTextPos
            : Settings::c_eTextPosBelow;
    s.m_eTextPos = Settings::c_eTextPosHide;
    s.m_nFontSize = 10;
    s.m_nEmbed = 1;
    s.m_eOutputFormat = Settings::c_eOutputFormatPCL;

    // Behind the start byte and the header mark.
    Cursor at(text, 2);
    const int p1 = Logged("p1 = ", at.Number());
    at.Pass(1);
    int cdMethod = -1;
    if (p1 >= 1 && p1 <= 26) {
        s.m_eBCType = c_aBCTypeConversion[p1].type;
        cdMethod = c_aBCTypeConversion[p1].cdMethod;
    } else {
        Trace::g_trace().WriteLnExt("Unknown Ostrel barcode type code: " + Utilities::Printable(at.Digits()),
                                    Trace::c_eTraceLevelError);
        result = -1;
    }
    // After an unknown code this is the type the record already had, and the width rules below
    // follow it.
    const int type = s.m_eBCType;
    if (type == BCT_CODE128) s.m_nTranslation = 1;

    const int p2 = Logged("p2 = ", at.Number());
    at.Pass(1);
    if (p2 >= 50 && p2 <= 999) {
        s.m_dHeight = p2 * c_dDot;
        // A fifth of the height, converted to points: p2 = 300 gives 25.4 mm, of which 5.08 mm are
        // 14.4 points, cut to 14.
        s.m_nFontSize = static_cast<int>(s.m_dHeight / 5 * 72 / 25.4);
    }

    const int p3 = Logged("p3 = ", at.Number());
    at.Pass(1);
    if (!FixedRatio(type) && p3 >= 3 && p3 <= 99) s.m_dModuleWidth = p3 * c_dDot;

    const int p4 = Logged("p4 = ", at.Number());
    at.Pass(1);
    int wide = 0;  // thousandths of a millimetre
    if (!FixedRatio(type) && p4 >= 3 && p4 <= 99) wide = static_cast<int>(p4 * c_dDot * 1000);

    const int p5 = Logged("p5 = ", at.Number());
    at.Pass(1);
    if (ModuleCode(type)) {
        // The code counts dots from 3 upwards: 0 gives 3 dots (0.254 mm), 4 gives 7 dots (about
        // 0.593 mm).
        if (p5 >= 0 && p5 <= 99) s.m_dModuleWidth = (p5 + 3) * c_dDot;
    } else if ((FourRatioFields(type) || ThreeRatioFields(type)) && p5 >= 0 && p5 <= 3 && wide != 0 &&
               !Utilities::IsNull(s.m_dModuleWidth) && s.m_dModuleWidth > 0) {
        static constexpr float c_aRatio[4] = {2.0f, 2.5f, 3.0f, 3.5f};
        const float r = c_aRatio[p5];
        // The module width may come from p3 or, if p3 was out of range, from the record, hence the
        // checks before this division. With p3 = 4, p4 = 10 and p5 = 0 it is 846 / 338.67, and
        // four fields print as 1.00:2.00:2.50:5.00.
        const float w = static_cast<float>(wide) / static_cast<float>(s.m_dModuleWidth * 1000);
        char buf[128];
        if (FourRatioFields(type))
            std::snprintf(buf, sizeof buf, "%.2f:%.2f:%.2f:%.2f", 1.0, static_cast<double>(r), static_cast<double>(w),
                          static_cast<double>(w * r));
        else
            std::snprintf(buf, sizeof buf, "%.2f:%.2f:%.2f", 1.0, static_cast<double>(r), static_cast<double>(w));
        s.m_sPrintRatio = buf;
    }

    const int p6 = Logged("p6 = ", at.Number());
    bool showText = false;
    bool checkDigit = true;
    bool rotate = false;
    // The number is a set of bits: 5 shows the text, turns the check digit off and rotates. 7 is
    // out of range and keeps the defaults above, while a missing number reads as 0 and so turns
    // the check digit off too.
    if (p6 >= 0 && p6 <= 6) {
        showText = (p6 & 1) != 0;
        checkDigit = (p6 & 2) != 0;
        rotate = (p6 & 4) != 0;
    }
    s.m_eTextPos = showText ? remembered : Settings::c_eTextPosHide;
    s.m_eCDMethod = !checkDigit ? CDM_NONE : cdMethod >= 0 ? cdMethod : CDM_STANDARD;
    s.m_eRotation = rotate ? DEG_90 : DEG_0;

    if (at.At(",ECL=")) {
        at.Pass(5);
        const int level = at.Number();
        // Level 0 counts only when a 0 was written; without digits the record keeps its level.
        if (level != 0 || (!at.Digits().empty() && at.Digits()[0] == '0')) {
            Verbose("PDF417 Error Correction Level = " + Utilities::ToString(level));
            s.m_pdf417.nECLevel = level;
        }
    } else if (at.At(",")) {
        at.Pass(1);
    }
    // The header end, then the body start.
    at.Number();
    at.Pass(1);
    at.Pass(2);

    std::string data(at.Rest());
    for (const char* remove :
         {"\\sa", "\\SA", "\\sb", "\\SB", "\\sc", "\\SC", "\\sh", "\\SH", "\\ca", "\\CA", "\\cb", "\\CB", "\\cc", "\\CC"})
        Utilities::ReplaceStrings(data, remove, std::string());
    // FNC1 to FNC4 as the library's escape sequences of linear data.
    static const struct {
        const char* from;
        const char* to;
    } c_aFunctions[] = {{"\\f1", "\\210"}, {"\\F1", "\\210"}, {"\\f2", "\\211"}, {"\\F2", "\\211"},
                        {"\\f3", "\\212"}, {"\\F3", "\\212"}, {"\\f4", "\\213"}, {"\\F4", "\\213"}};
    // The sequences above are already gone here, so \saAB\f1C ends up as AB\210C.
    for (const auto& f : c_aFunctions) Utilities::ReplaceStrings(data, f.from, f.to);
    // Cuts the length of the end mark without comparing the bytes, so the caller must pass the
    // text with its end mark. Data shorter than the mark becomes empty.
    data.erase(data.size() >= c_sOstrelBodyEnd.size() ? data.size() - c_sOstrelBodyEnd.size() : 0);
    Verbose("Data String: " + Utilities::Printable(data));
    s.m_sData = data;

    s.m_nRelPositioning = 1;
    s.m_eOrigin = Settings::c_eOrientBottom;
    return result;
}

}  // namespace Ostrel
