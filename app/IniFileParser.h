// Tokenizer of configuration and barcode settings files: one name=value
// pair per line, '#' comment lines.
#ifndef ZORVANTA_APP_INIFILEPARSER_H
#define ZORVANTA_APP_INIFILEPARSER_H

#include <cstdio>

#include "ArgumentParser.h"

namespace Parser {

class IniFileParser : public ArgumentParser {
public:
    // Bytes of a line read at once, its end included; a longer line is
    // read in pieces of one less.
    static constexpr size_t c_nLineBufferSize = 4096;

    IniFileParser();
    BCRESULT GetNextParameter(std::string& name) override;
    BCRESULT GetNextValue(std::string& value) override;
    ~IniFileParser() override;
    IniFileParser(const IniFileParser&) = delete;
    IniFileParser& operator=(const IniFileParser&) = delete;

    BCRESULT OpenFile(std::string path);
    void CloseFile();

private:
    std::string GetLine();
    static std::string RemoveWhiteSpaceAndComments(const char* buffer);

    std::FILE* m_pFile;
    std::string m_sPending;
};

}  // namespace Parser

#endif
