// The program's option vocabulary: escape-sequence text through the string
// tokenizer into the barcode settings, and command lines through the
// command-line tokenizer.
#include <string>
#include <vector>

#include "BarcodeSettings.h"
#include "CommandLineParser.h"
#include "StringParser.h"
#include "Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Trace::g_trace().SetTraceLevel(Trace::c_eTraceLevelOff);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Options that name files would make the fuzzer read whatever files its
    // input names; the file options have tests of their own.
    if (text.find("file") != std::string::npos) return 0;
    if (data[0] & 1) {
        Settings::BarcodeSettings settings;
        Parser::StringParser parser(text);
        settings.ParseArguments(parser);
        return 0;
    }
    // NUL bytes split the input into arguments.
    std::vector<std::string> args{"zorvanta"};
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\0') {
            args.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parser::CommandLineParser parser(static_cast<int>(args.size()), argv.data());
    std::string name, value;
    for (int guard = 0; guard < 10000 && parser.GetNextParameter(name) == BCE_OK; ++guard)
        parser.GetNextValue(value);
    return 0;
}
