// The print-stream filter: copies a PostScript or PCL stream from standard
// input to standard output and replaces every barcode escape sequence in it,
// in plain text or inside PostScript strings, with an embedded barcode.
// Bytes that are data, not tokens (font programs, encoded and binary data in
// PostScript, byte-counted payloads in PCL), pass as they stand.
#ifndef ZORVANTA_APP_FILTER_H
#define ZORVANTA_APP_FILTER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Stream.h"

namespace Filter {

// A barcode made but never written: its insertion point did not come before
// the end of the input.
constexpr long c_nResultNotInserted = static_cast<long>(0x81000202u);
// An escape sequence that stands in data (font programs, encoded or binary
// data): it is left as it stands.
constexpr long c_nResultEscapeInData = static_cast<long>(0x81000203u);

class Filter {
public:
    static constexpr int c_nMaxLine = 4096;
    static const std::string c_sPSBegin;
    static const std::string c_sPCLReset1;
    static const std::string c_sPCLReset2;
    // Most input bytes held for one escape sequence before it is given up
    // as unterminated and written back unchanged.
    static constexpr size_t c_nMaxSequence = 1u << 20;
    // Longest PostScript string read as one. PostScript strings hold at most
    // 65535 bytes; a '(' or '<' that runs on further is binary or encoded
    // data, which is copied on as it is rather than held whole.
    static constexpr size_t c_nMaxString = 1u << 20;

    // Standard input to standard output; the tests give descriptors.
    Filter();
    Filter(int inFd, int outFd);
    virtual ~Filter();
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    long FilterStream();

    // Steps of the filter, public for the tests.
    long DetectStreamType(bool& bPJL);
    void HandlePJLCommand();
    long HandlePSComment();
    long HandlePSString();
    std::string GetPSString();
    std::string GetPSLiteralString();
    std::string GetPSHexString();
    std::string GetPSBase85String();
    std::string ReadNChar(int n);
    void SkipWhiteSpace();

    long FindAndRemoveEscString(std::string& s, bool& bBegin, bool& bEnd);
    long HandleEscString();
    void DecodeArguments(std::string& text);
    long GetBarcode(std::string& text);
    static std::string EncodeQuotes(const std::string& text);
    void HandleInsertPattern();
    long HandleOstrelString();
    // A PCL command at an escape byte, its binary data copied as it stands.
    void HandlePCLCommand();

    Stream& GetStream() { return m_stream; }

private:
    // Bytes that are data, not PostScript tokens, copied as they stand: a
    // count of bytes or of line ends, everything up to and including an end
    // marker (the first marker passed `count` times before it counts), or
    // run-length encoded data up to its end-of-data byte.
    struct Section {
        enum e_Kind { c_eCount, c_eLines, c_eMarker, c_eRunLength };
        e_Kind kind = c_eCount;
        uint64_t count = 0;
        std::vector<std::string> markers;
    };

    // A piece of the output held while an escape sequence spread over
    // PostScript strings is read: the bytes as they go out when the sequence
    // ends, the bytes as they came in, and the filter's handling of a line
    // feed or of the end of a string at that point.
    struct Held {
        enum e_Kind { c_eText, c_eLineFeed, c_eAfterString };
        e_Kind kind;
        std::string changed;
        std::string original;
    };

    bool InsertAllowed() const { return m_bInsertAllowed; }
    void LineFeed();
    void AfterString();
    void WritePending();
    bool ShouldInsert(long result) const;
    void InsertBarcode(long result, const std::string& text, bool fromString);
    void Replay(const std::vector<Held>& held, bool changed);
    void BuildStops();
    // Plain PostScript text and literal strings that cannot hold a sequence,
    // copied from the read-ahead buffer in place up to the next byte that a
    // handler must see.
    void CopyPlainPS();
    void HandleUEL();
    void EnterPJL();
    long HandleCurrentFile();
    long HandleDictEnd();
    long CopySection(Section section);
    void PutData(const char* bytes, size_t size);
    long ReportData();
    std::string Read(void (Filter::*reader)(std::string&));
    // The universal exit stands at the next input bytes.
    bool AtUEL();
    // The string readers into a buffer the caller keeps.
    void ReadPSString(std::string& s);
    void ReadPSLiteralString(std::string& s);
    void ReadPSHexString(std::string& s);
    void ReadPSBase85String(std::string& s);
    // A completed sequence into the output: blanked, or nothing.
    void PutTreated(const std::string& sequence);
    void CopyBytes(uint64_t n);

    Stream m_stream;
    std::string m_sEscText;
    std::string m_sPending;
    std::string m_sOstrelHeader;
    bool m_bInsertAllowed;
    // The string as it was before FindAndRemoveEscString changed it.
    std::string m_sUnchanged;
    // The decoded text of the string being looked at; kept for its memory.
    std::string m_sDecoded;
    // The string being read; kept for its memory as well.
    std::string m_sString;
    Stream::StopTable m_stopsPS;
    Stream::StopTable m_stopsPCL;
    Stream::StopTable m_stopsLiteral;
    // Stop bytes of m_stopsPS that CopyPlainPS looks at itself.
    std::array<bool, 256> m_inlinePS{};
    bool m_bFastStrings = false;
    // PJL commands are looked for: a PCL job, or any job after a universal
    // exit.
    bool m_bPJL = false;
    // Nesting of PostScript procedures: data follows only code that runs.
    int m_nProcDepth = 0;
    // The last bytes of a data section, where a begin token may start, and
    // the sequence found in the section.
    std::string m_sDataTail;
    std::string m_sDataHit;
};

}  // namespace Filter

#endif
