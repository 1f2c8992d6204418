#include "Settings.h"

#include <cstdio>

#include "Trace.h"
#include "Util.h"

namespace Settings {

void Settings::PrintMissingValue(const std::string& name) const
{
    Trace::g_trace().WriteLnExt("Option '" + Utilities::Printable(name) + "' requires an argument.",
                                Trace::c_eTraceLevelError);
}

void Settings::PrintWrongParam(const std::string& name) const
{
    Trace::g_trace().WriteLnExt("Unrecognized option " + Utilities::Printable(name), Trace::c_eTraceLevelError);
}

void WriteStdout(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace Settings
