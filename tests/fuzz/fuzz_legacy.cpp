// The legacy v1 parser and the Ostrel parser over any text: the first byte
// picks the parser and the starting record, the rest is the text. Neither
// may read past its text; a v1 text without tokens leaves the record as it
// was, and the Ostrel data grows only by its function escapes.
#include <cstdlib>
#include <string>
#include <string_view>

#include "BarcodeSettings.h"
#include "Ostrel.h"
#include "Trace.h"
#include "V1Format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    // A copy of exactly the text, so that the sanitizer sees a read past it.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view view(text);

    Settings::BarcodeSettings s;
    if ((choice & 2) != 0) {
        s.m_sData = "x";
        s.m_eTextPos = Settings::c_eTextPosAbove;
        s.m_dModuleWidth = 0.25;
    }
    const Settings::BarcodeSettings before(s);
    if ((choice & 1) == 0) {
        const BCRESULT r = Legacy::ParseV1FormatString(view, s);
        if (r != BCE_OK && r != BCE_INVALID_PARAMETER) std::abort();
        // A text without tokens changes nothing.
        if (view.find_first_not_of(' ') == std::string_view::npos && s.ToString() != before.ToString()) std::abort();
    } else {
        const long r = Ostrel::GetSettingsFromOstrelString(view, s);
        if (r != 0 && r != -1) std::abort();
        // FNC escapes grow by one byte for three at most.
        if (s.m_sData.size() > text.size() + text.size() / 3) std::abort();
        s.ToString();
    }
    return 0;
}
