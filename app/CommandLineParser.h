// Tokenizer of the program's arguments: POSIX short options with clusters,
// GNU long options and DOS options with a leading '/'.
#ifndef ZORVANTA_APP_COMMANDLINEPARSER_H
#define ZORVANTA_APP_COMMANDLINEPARSER_H

#include "ArgumentParser.h"

namespace Parser {

class CommandLineParser : public ArgumentParser {
public:
    CommandLineParser(int argc, char** argv);
    BCRESULT GetNextParameter(std::string& name) override;
    BCRESULT GetNextValue(std::string& value) override;
    ~CommandLineParser() override = default;

private:
    bool IsArgEnd() const;
    bool IsArgListEnd() const;
    void MoveToNextArg();
    static void RemoveCrLf(std::string& s);

    char** m_argv;
    int m_argc;
    std::string m_sCurrent;
    int m_nIndex;
    std::string::size_type m_nPos;
    bool m_bCluster;
};

}  // namespace Parser

#endif
