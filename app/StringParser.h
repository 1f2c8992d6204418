// Tokenizer of the options inside a barcode escape sequence: the forms of
// the command line in one text, words separated by white space, values that
// may be quoted.
#ifndef ZORVANTA_APP_STRINGPARSER_H
#define ZORVANTA_APP_STRINGPARSER_H

#include "ArgumentParser.h"

namespace Parser {

class StringParser : public ArgumentParser {
public:
    explicit StringParser(std::string text);
    BCRESULT GetNextParameter(std::string& name) override;
    BCRESULT GetNextValue(std::string& value) override;
    ~StringParser() override = default;

private:
    bool IsStringEnd() const { return m_nPos >= m_sText.size(); }
    void SkipWhitespace();
    bool IsWhitespace() const;
    std::string ReadRun();

    std::string m_sText;
    std::string::size_type m_nPos;
    bool m_bCluster;
};

}  // namespace Parser

#endif
