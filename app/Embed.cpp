// The frame around a barcode that goes into someone else's print stream:
// an EPS frame that leaves the surrounding PostScript program's state as it
// was, and PCL resets or a cursor move.
#include "Barcode.h"
#include "Trace.h"
#include "Util.h"

namespace Barcode {

const std::string c_sEPSBegin = "\n\n% BEGIN OF BARCODE\ngsave\n";
const std::string c_sEPSInitgraphics = "initgraphics\n\n";
const std::string c_sEPSTranslation = "% translate to current position\ncurrentpoint translate\n";
const std::string c_sEPSTranslationWithInitgraphics =
    "% translate to current position\ncurrentpoint transform initgraphics itransform translate\n";
const std::string c_sEPSSaveStatus =
    "/BeginBarcodeEPSF { %def               % Prepare for EPS file\n"
    "  /b4_Inc_state save def               % Save state for cleanup\n"
    "  /dict_count countdictstack def\n"
    "  /op_count count 1 sub def            % Count objects on op stack\n"
    "  userdict begin                       % Make userdict currend dict\n"
    "  /showpage { } def                    % Redefine showpage to be null\n"
    "  0 setgray 0 setlinecap\n"
    "  1 setlinewidth 0 setlinejoin\n"
    "  10 setmiterlimit [ ] 0 setdash newpath\n"
    "  /languagelevel where                 % If level not equal to 1 then\n"
    "    {pop languagelevel                 % set strokeadjust and\n"
    "    1 ne                               % overprint to their defaults\n"
    "    {false setstrokeadjust false setoverprint\n"
    "    } if\n"
    "  } if\n"
    "} bind def/EndBarcodeEPSF { %def\n"
    "  count op_count sub {pop} repeat\n"
    "% Clean up dict stack\n"
    "  countdictstack dict_count sub {end} repeat\n"
    "  b4_Inc_state restore\n"
    "} bind def\n"
    "\n"
    "BeginBarcodeEPSF\n"
    "\n";
// Where the page has no current point (a text formatter's first line often
// starts with a moveto after the barcode's place), currentpoint would end
// the whole job with nocurrentpoint; the origin of the user space stands in.
// The moveto lies inside the frame's gsave, or ahead of a show that sets a
// current point anyway.
const std::string c_sPSCurrentPointGuard =
    "mark {currentpoint} stopped {cleartomark $error /newerror false put 0 0 moveto} {cleartomark} ifelse";
const std::string c_sEPSCleanUp = "\nEndBarcodeEPSF\n";
const std::string c_sEPSEnd = "grestore\n% END OF BARCODE\n\n";
// The literal is split in front of the E, which is a hexadecimal digit and would otherwise be read
// as part of the \x1b escape.
const std::string c_sPCLBeginReset = "\x1b%-12345X\x1b" "E";
const std::string c_sPCLEndReset = "\x1b" "E\x1b%-12345X";

namespace {

// Decipoints (1/720 inch) from millimetres, rounded half up.
std::string Decipoints(double mm) { return Utilities::ToString(static_cast<int>(mm * 720.0 / 25.4 + 0.5)); }

}  // namespace

void EmbedBarcode(std::string& text, const Settings::BarcodeSettings& settings)
{
    Trace::Trace& trace = Trace::g_trace();
    if (settings.m_eOutputFormat == Settings::c_eOutputFormatPS) {
        if (settings.m_nEmbed != 1 || settings.m_nNoOverhead == 1) return;
        trace.WriteLnExt("Adding EPS overhead.", Trace::c_eTraceLevelVerbose);
        const std::string& position = settings.m_nRelPositioning == 0 ? c_sEPSInitgraphics
                                      : settings.m_nInitGraphics == 1 ? c_sEPSTranslationWithInitgraphics
                                                                      : c_sEPSTranslation;
        std::string framed;
        framed.reserve(text.size() + 1200);
        framed += c_sEPSBegin;
        if (settings.m_nRelPositioning != 0) {
            framed += c_sPSCurrentPointGuard;
            framed += '\n';
        }
        framed += position;
        framed += c_sEPSSaveStatus;
        framed += text;
        framed += c_sEPSCleanUp;
        framed += c_sEPSEnd;
        text.swap(framed);
    } else if (settings.m_eOutputFormat == Settings::c_eOutputFormatPCL) {
        trace.WriteLnExt("Handling PCL overhead.", Trace::c_eTraceLevelVerbose);
        const bool reset = settings.m_nEmbed != 1 && settings.m_nNoOverhead != 1;
        if (reset) text.insert(0, c_sPCLBeginReset);
        if (settings.m_nMoveCursor == 1) {
            text += "\x1b&a+";
            text += Decipoints(settings.m_dWidth);
            text += "h+";
            text += settings.m_eOrigin == Settings::c_eOrientBottom ? std::string("0") : Decipoints(settings.m_dHeight);
            text += "V";
        }
        if (reset) text += c_sPCLEndReset;
    }
}

void EmbedErrorText(std::string& text)
{
    text = c_sPSCurrentPointGuard + ' ' + Utilities::AsciiToPSLiteral(text) + " show";
}

}  // namespace Barcode
