#include "V1Format.h"

#include "Trace.h"

namespace Legacy {

BCRESULT ParseV1FormatString(const std::string& text, Settings::BarcodeSettings& settings)
{
    // The reader of the legacy syntax comes with the legacy module; until
    // then such a text is refused rather than ignored.
    static_cast<void>(text);
    static_cast<void>(settings);
    Trace::g_trace().WriteLnExt("The v1 format is not supported by this build.", Trace::c_eTraceLevelError);
    return BCE_NOT_IMPLEMENTED;
}

}  // namespace Legacy
