// Tokenizer of configuration and barcode settings files: one name=value
// pair per line, '#' comment lines.
#ifndef ZORVANTA_APP_INIFILEPARSER_H
#define ZORVANTA_APP_INIFILEPARSER_H

#include <cstdio>

#include "ArgumentParser.h"

namespace Parser {

class IniFileParser : public ArgumentParser {
public:
    // Longest line read; a longer one is refused rather than split into
    // pieces that would each be read as an option of their own.
    static constexpr size_t c_nMaxLineLength = 1u << 20;

    IniFileParser();
    BCRESULT GetNextParameter(std::string& name) override;
    BCRESULT GetNextValue(std::string& value) override;
    ~IniFileParser() override;
    IniFileParser(const IniFileParser&) = delete;
    IniFileParser& operator=(const IniFileParser&) = delete;

    BCRESULT OpenFile(std::string path);
    void CloseFile();

private:
    enum e_LineResult { c_eLine, c_eEnd, c_eTooLong };
    e_LineResult GetLine(std::string& line);
    static std::string RemoveWhiteSpaceAndComments(const std::string& buffer);

    std::FILE* m_pFile;
    std::string m_sPending;
    std::string m_sPath;
};

}  // namespace Parser

#endif
