// zorvanta: creates barcodes, or filters print streams and replaces barcode
// escape sequences in them with barcodes.
#include <exception>
#include <new>
#include <stdexcept>

#include "Client.h"
#include "Trace.h"

// Hands the command line to Client::Run and returns its result as the exit code; an exception
// escaping it becomes a traced message and a fixed exit code.
int main(int argc, char** argv)
{
    try {
        return Client::Run(argc, argv);
    } catch (const std::length_error&) {
        // std::length_error is a logic_error, not a bad_alloc, so without this handler it would
        // end as c_nExitUnexpected.
        Trace::g_trace().WriteLnExt("Out of memory error.", Trace::c_eTraceLevelError);
        Trace::g_trace().WriteLnExt("String class couldn't allocate enough memory.", Trace::c_eTraceLevelVerbose);
        return Client::c_nExitMemoryError;
    } catch (const std::bad_alloc&) {
        Trace::g_trace().WriteLnExt("Out of memory error.", Trace::c_eTraceLevelError);
        return Client::c_nExitMemoryError;
    } catch (...) {
        Trace::g_trace().WriteLnExt("Unhandled exception.", Trace::c_eTraceLevelError);
        return Client::c_nExitUnexpected;
    }
}
