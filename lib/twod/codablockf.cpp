// Codablock-F encoder: the data as a list of Code 128 symbol characters with
// code-set switches, split into rows of a fixed number of columns so that a
// row never ends inside a switch, shift or FNC4 pair, and each row written
// as pattern letters into the record's pattern buffer.
#include "twod/codablockf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data.h"
#include "linear/code128.h"
#include "render/barcsize.h"

namespace {

constexpr int kFnc1 = FC_FNC1;
constexpr int kFnc2 = FC_FNC2;
constexpr int kFnc3 = FC_FNC3;
constexpr int kFnc4 = FC_FNC4;

constexpr int kMinColumns = 4, kMaxColumns = 62;
constexpr int kMinRows = 2, kMaxRows = 44;

// Code-set switches by current set x 3 + target set, then the row
// selectors of a row in set A, B and C.
constexpr int tSwitch[12] = {101, 100, 99, 101, 100, 99, 101, 100, 99, 98, 100, 99};

// An extended character is judged by its lower half, since it is written as FNC4 and that
// character: 233 counts as 105, a lower-case letter. Function codes from 256 up pass unchanged, so
// they count as neither lower-case nor control characters.
int Fold(int e) { return (e >= 128 && e <= 255) ? e - 128 : e; }
bool IsLowerChar(int e) { return Fold(e) >= 96 && Fold(e) <= 127; }
bool IsCtrlChar(int e) { return Fold(e) < 32; }
bool IsFuncChar(int e) { return e >= 256; }
bool IsExtChar(int e) { return e >= 128 && e <= 255; }
bool IsDigit(int e) { return e >= '0' && e <= '9'; }

// Chooses the set for the next character from the digits and control characters ahead.
// CBFMODE_SHIFT means that one character comes from the other of sets A and B and the current set
// then stays.
tag_eCBFMode _DetermineSubSet(const int* data, long n, long look, tag_eCBFMode set)
{
    // With nothing left the set stays, and data[0] below is not read.
    if (n == 0) return set;
    // A row holds at most two digits per column, so looking 2 x look elements ahead covers a full
    // row in set C.
    const long w = std::min(2 * look, n);
    long d = 0;
    while (d < w && IsDigit(data[d])) ++d;
    long j = 0;
    while (j < w && !IsCtrlChar(data[j])) ++j;
    bool lower = false;
    // The character just before the control character is left out on purpose of the result: in
    // "AB", "a", control, the text can start in set A and reach the "a" with a single shift, so
    // that letter need not force set B.
    for (long i = 0; i + 2 <= j; ++i) lower = lower || IsLowerChar(data[i]);
    // Set C pays off for an even run of four or more digits, or for an even run that ends the
    // data. With "12345" the first digit stays in the current set, and the remaining four then
    // switch to C.
    const bool toC = d % 2 == 0 && (d > 3 || d == n);
    switch (set) {
    case CBFMODE_A:
        if (toC) return CBFMODE_C;
        // A lone lower-case letter followed by a control character is shifted, as set A is needed
        // again at once; otherwise the set changes. Set B below mirrors this.
        if (IsLowerChar(data[0])) return (n > 1 && IsCtrlChar(data[1])) ? CBFMODE_SHIFT : CBFMODE_B;
        return CBFMODE_A;
    case CBFMODE_B:
        if (toC) return CBFMODE_C;
        if (IsCtrlChar(data[0])) return (n > 1 && IsLowerChar(data[1])) ? CBFMODE_SHIFT : CBFMODE_A;
        return CBFMODE_B;
    case CBFMODE_C:
        // A single digit can't fill a pair, so it leaves set C, for A if a control character
        // follows and else for B. Past this line a leading digit has another one after it, which
        // the pair in _GenCode relies on.
        if (d == 1) return (n > 1 && IsCtrlChar(data[1])) ? CBFMODE_A : CBFMODE_B;
        if (data[0] == kFnc1 || IsDigit(data[0])) return CBFMODE_C;
        return (j < w && !lower) ? CBFMODE_A : CBFMODE_B;
    default:
        if (d >= 2) return CBFMODE_C;
        return (j < w && !lower) ? CBFMODE_A : CBFMODE_B;
    }
}

// Encodes one symbol and is then discarded. It owns the symbol list, hence no copying, while the
// record and its pattern buffer belong to the caller.
class PCodaBlockF {
public:
    explicit PCodaBlockF(tag_BarCode* bc)
        : m_pBC(bc), m_pSymLst(new PCBFSymList(bc->nIntDataLen + 4)), m_nIntLen(bc->nIntDataLen),
          m_pszPattern(bc->pPattern)
    {
        // The extra element keeps the array from being empty when there is no data. Elements are
        // widened to int so that function codes from 256 up fit beside the byte values.
        m_data.resize(static_cast<size_t>(m_nIntLen) + 1);
        for (long i = 0; i < m_nIntLen; ++i) m_data[static_cast<size_t>(i)] = _GetIntData(bc, bc->pIntData, static_cast<int>(i));
    }
    virtual ~PCodaBlockF() { delete m_pSymLst; }
    PCodaBlockF(const PCodaBlockF&) = delete;
    PCodaBlockF& operator=(const PCodaBlockF&) = delete;

    BCRESULT Create();

private:
    BCRESULT _GenCode();
    BCRESULT _PrepareRowsColumns();
    BCRESULT SplitIntoRows();
    BCRESULT SplitFixedColumns();
    BCRESULT SplitFixedRows();
    BCRESULT _GenRow(long row);
    BCRESULT AddPattern(int value, int set);
    BCRESULT _AddCheckSum(int set);

    // The pointer follows m_nIntPos, so it has to be fetched again after each advance.
    const int* IntDataUnread() const { return m_data.data() + m_nIntPos; }
    long IntLenUnread() const { return m_nIntLen - m_nIntPos; }
    // A breakable of 0 says that no row may end after this symbol, as with a switch, a shift or
    // FNC4. The list takes ownership of the new symbol.
    void Add(int value, tag_eCBFMode mode, int breakable, int isSwitch)
    {
        m_pSymLst->AddSymbol(new PCBFSym(static_cast<unsigned short>(value), mode, breakable, isSwitch));
    }

    tag_BarCode* m_pBC;
    PCBFSymList* m_pSymLst;
    std::vector<int> m_data;
    long m_nIntLen;
    long m_nIntPos = 0;
    char* m_pszPattern;
    // Runs on through all rows, which stand in the buffer one after the other without a separator.
    long m_nPatternPos = 0;
    tag_eCBFMode m_eModeAct = CBFMODE_NONE;
    // Position and weighted sum start again at 0 in each row; they serve the row's check
    // character.
    long m_nRowPos = 0;
    long m_nRowSum = 0;
    // Set once the check placeholders are reached and never cleared, so that the last row knows to
    // write K1 and K2.
    bool m_bEndOfSymbols = false;
};

// Turns the data into symbols, each stored with the set it is read in. Each round settles the set,
// adds a switch or shift if needed, then FNC4 for an extended character, then the value. In set B
// the character 233 becomes 100 and 105 - 32 = 73.
BCRESULT PCodaBlockF::_GenCode()
{
    const tagBCCBF& cbf = m_pBC->cbf;
    // With automatic columns the width isn't known yet, so the widest row is assumed for the
    // look-ahead.
    const long look = cbf.nColumns == -1 ? kMaxColumns : cbf.nColumns;
    m_eModeAct = _DetermineSubSet(IntDataUnread(), IntLenUnread(), look, CBFMODE_NONE);
    if (m_eModeAct == CBFMODE_NONE) m_eModeAct = CBFMODE_B;  // no data: the placeholders alone
    // This FNC1 goes into the symbol list alone and not into m_data, so K1 and K2 don't weigh it.
    if (cbf.eFormat == CBFFORMAT_FNC1_FIRST) Add(C128_VALUE_FNC1, m_eModeAct, 1, 0);
    while (m_eModeAct != CBFMODE_END && IntLenUnread() > 0) {
        const tag_eCBFMode e = _DetermineSubSet(IntDataUnread(), IntLenUnread(), look, m_eModeAct);
        const int c = IntDataUnread()[0];
        const bool ext = IsExtChar(c);
        if (e == CBFMODE_SHIFT) {
            if (ext) {
                const tag_eCBFMode to = m_eModeAct == CBFMODE_A ? CBFMODE_B : CBFMODE_A;
                // A shift reaches just the next symbol, but an extended character takes two, FNC4
                // and the character, so the set is really switched. The switch itself is stored
                // under the old set, in which it is read.
                Add(tSwitch[m_eModeAct * 3 + to], m_eModeAct, 0, 1);
                m_eModeAct = to;
            } else {
                Add(C128_VALUE_SHIFT, m_eModeAct, 0, 0);
            }
        } else if (e != m_eModeAct) {
            Add(tSwitch[m_eModeAct * 3 + e], m_eModeAct, 0, 1);
            m_eModeAct = e;
        }
        // An extended character is FNC4 and the character less 128.
        if (ext) Add(m_eModeAct == CBFMODE_A ? 101 : 100, m_eModeAct, 0, 0);

        int value;
        if (m_eModeAct == CBFMODE_C) {
            if (c == kFnc1) {
                value = C128_VALUE_FNC1;
            } else {
                if (IntLenUnread() < 2 || !IsDigit(IntDataUnread()[1])) return BCE_UNEXPECTED;
                // Two digits make one value, "47" giving 47, so the position moves on twice: here
                // and at the end of the loop.
                value = (c - '0') * 10 + (IntDataUnread()[1] - '0');
                ++m_nIntPos;
            }
        } else {
            const int f = Fold(c);
            switch (c) {
            case kFnc1: value = C128_VALUE_FNC1; break;
            case kFnc2: value = 97; break;
            case kFnc3: value = 96; break;
            case kFnc4: value = m_eModeAct == CBFMODE_A ? 101 : 100; break;
            default:
                if (IsFuncChar(c)) {
                    // A function code Code 128 has no character for.
                    m_pBC->nInvalidDataPos = static_cast<int32_t>(m_nIntPos);
                    return BCE_WRONG_CHARACTER;
                }
                // The same formula serves sets A and B: 10 gives 74 in A, "a" gives 65 in B and
                // "A" gives 33 in both. It therefore also holds for a character after a shift.
                value = f < 32 ? f + 64 : f - 32;
                break;
            }
        }
        Add(value, m_eModeAct, 1, 0);
        ++m_nIntPos;
    }
    // The two placeholders must be the last symbols of the list, because AddEmptyRows finds them
    // by counting back from its end.
    m_pSymLst->AddCheckSums();
    return BCE_OK;
}

long CeilDiv(long a, long b) { return b > 0 ? (a + b - 1) / b : 0; }

// Carries requested sizes over and, if both are automatic, picks a width that gives about twice as
// many rows as columns. 50 symbols give 5 columns and 10 rows. Just the columns are stored then,
// as the split finds the actual number of rows.
BCRESULT PCodaBlockF::_PrepareRowsColumns()
{
    tagBCCBF& cbf = m_pBC->cbf;
    if (cbf.nColumns != -1) cbf.nColumnsUsed = cbf.nColumns;
    if (cbf.nRows != -1) cbf.nRowsUsed = cbf.nRows;
    if (cbf.nColumns == -1 && cbf.nRows == -1) {
        const long n = m_pSymLst->GetSize();
        long c = std::max<long>(kMinColumns, static_cast<long>(std::ceil(std::sqrt(n / 2.0))));
        c = std::min<long>(c, kMaxColumns);
        long r = std::max<long>(kMinRows, CeilDiv(n, c));
        r = std::min<long>(r, kMaxRows);
        // Once the rows reach their limit the width has to grow: 2000 symbols start at 32 columns
        // and 63 rows, are held to 44 rows, and so get 46 columns. A width above 62 is refused
        // later, in SplitIntoRows.
        if (r * c < n) c = CeilDiv(n, r);
        cbf.nColumnsUsed = static_cast<int32_t>(c);
    }
    if ((cbf.nColumns != -1 && (cbf.nColumns < kMinColumns || cbf.nColumns > kMaxColumns)) ||
        (cbf.nRows != -1 && (cbf.nRows < kMinRows || cbf.nRows > kMaxRows)))
        return BCE_INVALID_PARAMETER;
    return BCE_OK;
}

// Keeps the width and lets the number of rows follow. Rows are settled from the top down, each
// passing its surplus or gap to the next by moving that row's start, so a row already passed is
// changed only at its end.
BCRESULT PCodaBlockF::SplitFixedColumns()
{
    PCBFSymList& l = *m_pSymLst;
    for (long i = 0; i < l.GetRows(); ++i) {
        if (i > 0) {
            const long s = l.GetStartPos(i);
            const PCBFSym* last = l.GetElement(s - 1);
            if (!last) return BCE_UNEXPECTED;
            if (!last->IsBreakAllowed()) {
                const PCBFSym* before = l.GetElement(s - 2);
                if (!before) return BCE_UNEXPECTED;
                // The symbol that may not end a row moves down to this one. If the symbol before
                // it may not either, as with a switch followed by FNC4, both move. The places left
                // in the row above are filled by _GenRow.
                l.IncStartPos(i, before->IsBreakAllowed() ? -1 : -2);
            }
        }
        const PCBFSym* first = l.GetElement(l.GetStartPos(i));
        // The row selector already sets the code set of the row's first symbol, so a switch at the
        // start would only waste a column. Its own mode is the old set, which is why it must go
        // before the selector is chosen.
        if (first && first->IsSwitch() && l.GetActCollumns(i) > 0) l.DelSymbol(l.GetStartPos(i));
        if (l.GetActCollumns(i) == 0) {
            l.DeleteRow(i);
            // The next row slides into this index, so the index is stepped back to visit it.
            --i;
            continue;
        }
        const long d = l.GetActCollumns(i);
        if (d != l.GetColumns()) {
            if (i + 1 < l.GetRows()) {
                // A row with 7 symbols of 9 moves the next start on by 2, and one with 10 moves it
                // back by 1. If this uses up the last row, that row is dropped.
                l.IncStartPos(i + 1, l.GetColumns() - d);
                if (i + 1 == l.GetRows() - 1 && l.GetStartPos(i + 1) >= l.GetSize()) l.DeleteRow(i + 1);
            } else if (d > l.GetColumns()) {
                // The last row is too wide and has no successor to take the surplus. The loop goes
                // on to the new row, which may overflow in turn.
                l.AddRow();
            }
        }
    }
    const long want = m_pBC->cbf.nRowsUsed;
    if (want != -1 && l.GetRows() < want)
        l.AddEmptyRows(want - l.GetRows());
    else if (l.GetRows() < kMinRows)
        l.AddEmptyRows(kMinRows - l.GetRows());
    return BCE_OK;
}

// Keeps the number of rows and lets the width grow. Here a pair cut by a row boundary is mended by
// moving that boundary, and the final width is taken from the widest row.
BCRESULT PCodaBlockF::SplitFixedRows()
{
    PCBFSymList& l = *m_pSymLst;
    for (long i = 0; i < l.GetRows(); ++i) {
        if (i > 0 && l.GetActCollumns(i - 1) > 0) {
            const long s = l.GetStartPos(i);
            const PCBFSym* p = l.GetElement(s - 1);
            const PCBFSym* first = l.GetElement(s);
            if (!p) return BCE_UNEXPECTED;
            if (p->IsSwitch()) {
                // The next row's selector names the new set anyway, so a switch at the end of a
                // row can go.
                l.DelSymbol(s - 1);
            } else if (p->IsCheckSum()) {
                // The two placeholders stay together.
                if (first && first->IsCheckSum()) l.IncStartPos(i, -1);
            } else if (!p->IsBreakAllowed()) {
                // The character is pulled up to its shift or FNC4, and the width grows by one if
                // the row above is full. If the following symbol may not end a row either, two are
                // pulled up where there is room; otherwise the first moves down.
                if (first && first->IsBreakAllowed()) {
                    if (l.GetActCollumns(i - 1) >= l.GetColumns()) l.IncColumns(1);
                    l.IncStartPos(i, 1);
                } else if (l.GetActCollumns(i - 1) < l.GetColumns() - 1) {
                    l.IncStartPos(i, 2);
                } else {
                    l.IncColumns(1);
                    l.IncStartPos(i, -1);
                }
            }
        }
        const PCBFSym* first = l.GetElement(l.GetStartPos(i));
        if (first && first->IsSwitch() && l.GetActCollumns(i) > 0) l.DelSymbol(l.GetStartPos(i));
        if (l.GetActCollumns(i) == 0) {
            l.DeleteRow(i);
            --i;
        }
    }
    l.AdaptColumns();
    const long want = m_pBC->cbf.nRowsUsed;
    if (l.GetRows() < want) l.AddEmptyRows(want - l.GetRows());
    return BCE_OK;
}

BCRESULT PCodaBlockF::SplitIntoRows()
{
    tagBCCBF& cbf = m_pBC->cbf;
    PCBFSymList& l = *m_pSymLst;
    l.Split(cbf.nRowsUsed, cbf.nColumnsUsed);
    // At this point at least one of the two sizes is set. If both are, the columns are kept and
    // the check below refuses a symbol that needs more rows than requested.
    const BCRESULT hr = cbf.nColumnsUsed != -1 ? SplitFixedColumns() : SplitFixedRows();
    if (hr != BCE_OK) return hr;
    if ((cbf.nColumns != -1 && cbf.nColumns < l.GetColumns()) || (cbf.nRows != -1 && cbf.nRows < l.GetRows()))
        return BCE_INPUT_TOO_LONG;
    // Taking the larger value keeps a requested size even where the data need less, and replaces a
    // -1 by the size found.
    cbf.nColumnsUsed = static_cast<int32_t>(std::max<long>(cbf.nColumnsUsed, l.GetColumns()));
    cbf.nRowsUsed = static_cast<int32_t>(std::max<long>(cbf.nRowsUsed, l.GetRows()));
    if (cbf.nColumnsUsed < kMinColumns || cbf.nColumnsUsed > kMaxColumns || cbf.nRowsUsed < kMinRows ||
        cbf.nRowsUsed > kMaxRows)
        return BCE_INPUT_TOO_LONG;
    return BCE_OK;
}

// Appends a character's letters (the stop's seven) and weighs it into the
// row check, Start A weighing 1 like the first character after it.
BCRESULT PCodaBlockF::AddPattern(int value, int)
{
    if (value < 0 || value >= C128_SYMBOLS) return BCE_UNEXPECTED;
    const char* p = g_Code128Symbols[value].pattern;
    const long len = static_cast<long>(strlen(p));
    // Reaching the buffer size exactly is refused too, because the terminating zero needs one more
    // byte.
    if (m_nPatternPos + len >= m_pBC->nPatternSize) return BCE_OUT_OF_MEMORY;
    memcpy(m_pszPattern + m_nPatternPos, p, static_cast<size_t>(len));
    m_nPatternPos += len;
    m_pszPattern[m_nPatternPos] = 0;
    // The characters at positions 0 and 1 both weigh 1, the one at position 2 weighs 2, and so on.
    m_nRowSum = (m_nRowSum + value * std::max<long>(1, m_nRowPos)) % 103;
    ++m_nRowPos;
    return BCE_OK;
}

// K1 and K2 over the internal data, FNC1 weighing as GS.
BCRESULT PCodaBlockF::_AddCheckSum(int set)
{
    if (m_nIntLen > 0 && m_data[0] == kFnc1) {
        m_pBC->nInvalidDataPos = 0;
        return BCE_WRONG_CHARACTER;
    }
    long k1 = 0, k2 = 0;
    for (long i = 0; i < m_nIntLen; ++i) {
        const long c = m_data[static_cast<size_t>(i)] == kFnc1 ? 29 : m_data[static_cast<size_t>(i)];
        // K1 weighs from 1 and K2 from 0. For "AB" K1 is (65 + 132) mod 86 = 25 and K2 is 66.
        k1 = (k1 + c * (i + 1)) % 86;
        k2 = (k2 + c * i) % 86;
    }
    BCRESULT hr = BCE_OK;
    for (long k : {k1, k2}) {
        int v = static_cast<int>(k);
        // Set C takes the sum as it is. In A and B, 0 to 31 become 64 to 95, 32 to 47 become 0 to
        // 15, and 48 to 85 become 26 to 63, so each sum has its own value and the digits' values
        // 16 to 25 stay unused. 25 gives 89 and 66 gives 44.
        if (set != CBFMODE_C) v = k < 32 ? v + 64 : k < 48 ? v - 32 : v - 22;
        if (hr == BCE_OK) hr = AddPattern(v, set);
    }
    return hr;
}

// Writes Start A, the set selector, the row indicator, the data columns, the row check and the
// stop. The order counts, since each AddPattern call also feeds the row check.
BCRESULT PCodaBlockF::_GenRow(long row)
{
    PCBFSymList& l = *m_pSymLst;
    const long r = row + 1;
    const long rows = m_pBC->cbf.nRowsUsed;
    const long columns = m_pBC->cbf.nColumnsUsed;
    const long start = l.GetStartPos(row);
    const long k = l.GetActCollumns(row);
    m_nRowPos = 0;
    m_nRowSum = 0;
    BCRESULT hr = AddPattern(C128_VALUE_START_A, CBFMODE_A);
    const PCBFSym* first = k > 0 ? l.GetElement(start) : nullptr;
    // A row without symbols, as AddEmptyRows makes them, is written in set B.
    int m = first ? first->Mode() : CBFMODE_B;
    if (hr == BCE_OK) hr = AddPattern(tSwitch[9 + m], m);
    int indicator;
    // The first row's indicator tells the number of rows and the others tell their own: 5 rows
    // give 3 in set C and 67 in A or B, and row 2 gives 43 or 11. In A and B the row numbers skip
    // the digits' values, row 6 giving 15 and row 7 giving 26.
    if (r == 1)
        indicator = m == CBFMODE_C ? static_cast<int>(rows - 2) : static_cast<int>(rows <= 33 ? rows + 62 : rows - 34);
    else
        indicator = m == CBFMODE_C ? static_cast<int>(r + 41) : static_cast<int>(r <= 6 ? r + 9 : r + 19);
    if (hr == BCE_OK) hr = AddPattern(indicator, m);
    for (long i = 0; i < k && hr == BCE_OK; ++i) {
        const PCBFSym* s = l.GetElement(start + i);
        if (!s) return BCE_UNEXPECTED;
        // Fillers and check characters depend on the set in force at the end of the row, so it is
        // tracked symbol by symbol.
        m = s->Mode();
        if (s->IsCheckSum()) {
            m_bEndOfSymbols = true;
            // k still counts the placeholders, so the fillers leave two columns free and K1 and K2
            // land in the last two.
            break;
        }
        hr = AddPattern(s->Value(), m);
    }
    // Fillers: code-set switches that change nothing the reader keeps.
    for (long i = k; i < columns && hr == BCE_OK; ++i) {
        // With three columns left in set B the fillers are 99, 100 and 99, so the row ends in set
        // C, and K1 and K2 are then written for that set.
        const int to = m == CBFMODE_B ? CBFMODE_C : CBFMODE_B;
        hr = AddPattern(tSwitch[m * 3 + to], m);
        m = to;
    }
    if (hr == BCE_OK && m_bEndOfSymbols && r >= rows) hr = _AddCheckSum(m);
    // The sum is passed by value before AddPattern changes it, so it covers everything up to here
    // but not itself.
    if (hr == BCE_OK) hr = AddPattern(static_cast<int>(m_nRowSum), m);
    if (hr == BCE_OK) hr = AddPattern(C128_VALUE_STOP, m);
    return hr;
}

BCRESULT PCodaBlockF::Create()
{
    // Sizes left by an earlier create would otherwise pass for requested ones, because
    // _PrepareRowsColumns writes these fields only in some cases.
    m_pBC->cbf.nRowsUsed = -1;
    m_pBC->cbf.nColumnsUsed = -1;
    BCRESULT hr = BCE_OK;
    if (m_pBC->eBCType == BCT_HIBC_LIC_CODABLOCKF) hr = _CheckHibcLic_W(m_pBC);
    if (m_pBC->eBCType == BCT_HIBC_PAS_CODABLOCKF) hr = _CheckHibcPas_W(m_pBC);
    if (hr == BCE_OK) hr = _GenCode();
    if (hr == BCE_OK) hr = _PrepareRowsColumns();
    if (hr == BCE_OK) hr = SplitIntoRows();
    if (hr != BCE_OK) return hr;
    m_pszPattern[0] = 0;
    // Rows past the list's, should the symbol have more, hold fillers only.
    const long rows = std::max<long>(m_pSymLst->GetRows(), m_pBC->cbf.nRowsUsed);
    for (long i = 0; i < rows && hr == BCE_OK; ++i) hr = _GenRow(i);
    return hr;
}

}  // namespace

PCBFSymList::PCBFSymList(long reserve) { m_vecSymbols.reserve(static_cast<size_t>(std::max<long>(reserve, 0))); }

PCBFSymList::~PCBFSymList()
{
    for (PCBFSym* s : m_vecSymbols) delete s;
}

// A row's width isn't stored but is the distance to the next start, or to the end of the list.
// Moving one start therefore changes two rows. Starts that have passed each other count as 0.
long PCBFSymList::GetActCollumns(long row) const
{
    if (row < 0 || row >= GetRows()) return 0;
    const long start = m_vecRowStart[static_cast<size_t>(row)];
    const long end = row + 1 < GetRows() ? m_vecRowStart[static_cast<size_t>(row + 1)] : GetSize();
    return std::max<long>(0, end - start);
}

// A missing row gives -1, for which GetElement returns null, so the two calls can be nested.
long PCBFSymList::GetStartPos(long row) const
{
    return (row < 0 || row >= GetRows()) ? -1 : m_vecRowStart[static_cast<size_t>(row)];
}

PCBFSym* PCBFSymList::GetElement(long index) const
{
    return (index < 0 || index >= GetSize()) ? nullptr : m_vecSymbols[static_cast<size_t>(index)];
}

// Rows that start after the symbol move back by one and so keep their first symbol. A row that
// starts at the symbol itself keeps its position and now begins with the next one.
void PCBFSymList::DelSymbol(long index)
{
    if (index < 0 || index >= GetSize()) return;
    delete m_vecSymbols[static_cast<size_t>(index)];
    m_vecSymbols.erase(m_vecSymbols.begin() + index);
    for (long& s : m_vecRowStart)
        if (s > index) --s;
}

void PCBFSymList::AddRow() { m_vecRowStart.push_back(m_vecRowStart.empty() ? 0 : m_vecRowStart.back() + m_nColumns); }

// Removes the row's start but no symbols; any it held would join the row above. The split
// functions use it on empty rows.
void PCBFSymList::DeleteRow(long row)
{
    if (row >= 0 && row < GetRows()) m_vecRowStart.erase(m_vecRowStart.begin() + row);
}

void PCBFSymList::IncStartPos(long row, long delta)
{
    if (row >= 0 && row < GetRows()) {
        long& s = m_vecRowStart[static_cast<size_t>(row)];
        // Holding the start within 0 and the list's size lets SplitFixedColumns recognise a
        // used-up last row by its start.
        s = std::clamp<long>(s + delta, 0, GetSize());
    }
}

void PCBFSymList::AdaptColumns()
{
    long widest = 0;
    for (long r = 0; r < GetRows(); ++r) widest = std::max(widest, GetActCollumns(r));
    m_nColumns = std::max<long>(kMinColumns, widest);
}

void PCBFSymList::AddEmptyRows(long n)
{
    if (n <= 0) return;
    // All new rows start at the placeholders, so the former last row loses them, all but the last
    // new row are empty, and the last one holds both.
    for (long i = 0; i < n; ++i) m_vecRowStart.push_back(GetSize() - 2);
    // The placeholders open the last row, which selects set B for them.
    if (PCBFSym* p = GetElement(GetSize() - 2)) p->SetMode(CBFMODE_B);
}

// Makes the first even cut, which the split functions then correct. 23 symbols in 10 columns give
// starts 0, 10 and 20. Starts past the end are held to it: 6 symbols in 5 rows give width 4 and
// starts 0, 4, 6, 6, 6, the last three rows being empty.
void PCBFSymList::Split(long rows, long columns)
{
    const long n = GetSize();
    if (columns == -1)
        columns = std::max<long>(kMinColumns, CeilDiv(n, rows));
    else
        rows = CeilDiv(n, columns);
    m_nColumns = columns;
    m_vecRowStart.clear();
    for (long i = 0; i < rows; ++i) m_vecRowStart.push_back(std::min(i * columns, n));
}

void PCBFSymList::AddCheckSums()
{
    // The placeholders take the last symbol's set, so the fillers written before K1 and K2 start
    // from the set really in force.
    const tag_eCBFMode mode = m_vecSymbols.empty() ? CBFMODE_B : m_vecSymbols.back()->Mode();
    AddSymbol(new PCBFSym(mode));
    AddSymbol(new PCBFSym(mode));
}

BCRESULT _CreateCodablockF(tag_BarCode* bc)
{
    if (!bc || !bc->pPattern) return BCE_UNEXPECTED;
    PCodaBlockF cbf(bc);
    return cbf.Create();
}

// Each character is 11 modules wide. The 57 are start, selector, indicator and row check at 11
// each plus the stop's 13, so 4 columns give 101 modules.
int CODABLOCKF_GetNumberOfModulesPerRow(const tag_BarCode* bc) { return 11 * bc->cbf.nColumnsUsed + 57; }
int CODABLOCKF_GetNumberOfRows(const tag_BarCode* bc) { return bc->cbf.nRowsUsed; }
const char* _CBFGetStartChar() { return g_Code128Symbols[C128_VALUE_START_A].pattern; }
const char* _CBFGetStopChar() { return g_Code128Symbols[C128_VALUE_STOP].pattern; }

namespace {

// Widths of the Code 128 elements: one to four modules.
constexpr BCRatioClasses kCodablockRatio = {"ABCDabcd", {1, 2, 3, 4}, {1, 2, 3, 4}};

// Rows may stretch only while no fixed row height is set.
int CodablockCanGrow(const tag_BarCode* bc) { return bc->cbf.nRowHeight == -1; }
int CodablockColumns(tag_BarCode* bc) { return CODABLOCKF_GetNumberOfModulesPerRow(bc); }
int CodablockRows(tag_BarCode* bc) { return CODABLOCKF_GetNumberOfRows(bc); }
double CodablockModules(tag_BarCode* bc)
{
    return static_cast<double>(CODABLOCKF_GetNumberOfModulesPerRow(bc)) * CODABLOCKF_GetNumberOfRows(bc);
}

void InitCBF(tagBCCBF& c)
{
    // -1 stands for automatic. A 0 would be taken as a request and refused for lying below the
    // minimum.
    c.nRows = -1;
    c.nColumns = -1;
    c.nRowsUsed = -1;
    c.nColumnsUsed = -1;
    c.eFormat = 0;
    c.nRowHeight = -1;
    c.nRowSepHeight = -1;
}

void InitCodablockRecord(tag_BarCode* bc) { InitCBF(bc->cbf); }

}  // namespace

// The largest symbol needs 44 rows of 66 characters at six letters plus a stop of seven, 17732
// letters in all, which the pattern size of 20480 holds together with the terminating zero.
extern const BCTypeDescriptor g_CodablockFType = {.create = _CreateCodablockF,
                                                  .draw = DrawCodablockF,
                                                  .canGrowVertical = CodablockCanGrow,
                                                  .columns = CodablockColumns,
                                                  .rows = CodablockRows,
                                                  .countModules = CodablockModules,
                                                  .countRows = CodablockRows,
                                                  .ratio = &kCodablockRatio,
                                                  .elementSize = 2,
                                                  .patternSize = 20480,
                                                  .defaultCodePage = "LATIN1",
                                                  .fnc1 = BCFNC1_FUNCTION,
                                                  .flags = BCF_2D | BCF_MULTIROW | BCF_NOCHECK,
                                                  .symbolSize = SizeOfCodablockF,
                                                  .initRecord = InitCodablockRecord};
