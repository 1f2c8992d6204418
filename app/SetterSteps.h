// The pieces of one step of the setter chain: the call logged, made, and on
// failure reported in two lines. The rows of the barcode option table carry
// their steps, written with these.
#ifndef ZORVANTA_APP_SETTERSTEPS_H
#define ZORVANTA_APP_SETTERSTEPS_H

#include <string>

#include "BarcodeSettings.h"
#include "Util.h"

namespace Barcode {

// A call log is set (SetCallLog): the calls are written down.
bool CallLogged();
void LogSetterCall(const std::string& call);

template <typename... A>
void LogCall(const char* name, const A&... args)
{
    if (!CallLogged()) return;
    std::string call = std::string(name) + "(";
    bool first = true;
    ((call += (first ? "" : ","), call += Utilities::ToString(args), first = false), ...);
    LogSetterCall(call + ")");
}

// The two-line report of a failed library call; the code goes back as it
// came.
BCRESULT Fail(tag_BarCode* bc, BCRESULT code, const std::string& line);

// Millimetres as the integer thousandths the library takes, cut toward
// zero; values beyond the integer range stop at its ends.
int Thousandths(double mm);

// A switch the library takes as 0 or 1.
inline int Switch(int field) { return field == 1 ? 1 : 0; }

}  // namespace Barcode

// One library call on the record bc; the first that fails ends the chain
// with its line and report.
#define ZV_STEP(line, fn, ...)                                   \
    do {                                                         \
        ::Barcode::LogCall(#fn, __VA_ARGS__);                    \
        const BCRESULT rc_ = fn(bc, __VA_ARGS__);                \
        if (rc_ != BCE_OK) return ::Barcode::Fail(bc, rc_, line); \
    } while (0)
// A call whose result the chain does not look at.
#define ZV_CALL(fn, ...)                                         \
    do {                                                         \
        ::Barcode::LogCall(#fn, __VA_ARGS__);                    \
        fn(bc, __VA_ARGS__);                                     \
    } while (0)

#endif
