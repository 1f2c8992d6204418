// Codablock-F (AIM Europe, Codablock F):
// rows of Code 128 symbol characters, each row with Start A, a code-set
// selector, a row indicator, the data columns, a modulo 103 row check and
// the stop; the last row carries the symbol checks K1 and K2.
#pragma once

#include <vector>

#include "core/barcstruct.h"
#include "core/typeregistry.h"

struct tag_DrawContext;

enum tag_eCBFMode : int {
    CBFMODE_A = 0,
    CBFMODE_B = 1,
    CBFMODE_C = 2,
    CBFMODE_NONE = 3,
    CBFMODE_END = 4,
    CBFMODE_SHIFT = 98,
};

enum tagE_CBFFormat : int {
    CBFFORMAT_NONE = 0,
    CBFFORMAT_FNC1_FIRST = 1,
};

// One symbol character of the list, or a placeholder for K1/K2.
class PCBFSym {
public:
    PCBFSym(unsigned short value, tag_eCBFMode mode, int breakAllowed, int isSwitch)
        : m_wValue(value), m_eMode(mode), m_bBreakAllowed(breakAllowed), m_bSwitch(isSwitch)
    {
    }
    explicit PCBFSym(tag_eCBFMode mode) : m_wValue(-1), m_eMode(mode), m_bCheckSum(1) {}

    int Value() const { return m_wValue; }
    tag_eCBFMode Mode() const { return m_eMode; }
    void SetMode(tag_eCBFMode mode) { m_eMode = mode; }
    int IsBreakAllowed() const { return m_bBreakAllowed; }
    int IsCheckSum() const { return m_bCheckSum; }
    int IsSwitch() const { return m_bSwitch; }

private:
    int m_wValue;
    tag_eCBFMode m_eMode;
    int m_bBreakAllowed = 0;
    int m_bCheckSum = 0;
    int m_bSwitch = 0;
};

// The symbol characters and where each row starts.
class PCBFSymList {
public:
    explicit PCBFSymList(long reserve);
    virtual ~PCBFSymList();
    PCBFSymList(const PCBFSymList&) = delete;
    PCBFSymList& operator=(const PCBFSymList&) = delete;

    long GetSize() const { return static_cast<long>(m_vecSymbols.size()); }
    long GetRows() const { return static_cast<long>(m_vecRowStart.size()); }
    long GetColumns() const { return m_nColumns; }
    long GetActCollumns(long row) const;
    long GetStartPos(long row) const;
    PCBFSym* GetElement(long index) const;
    void AddSymbol(PCBFSym* sym) { m_vecSymbols.push_back(sym); }
    void DelSymbol(long index);
    void AddRow();
    void DeleteRow(long row);
    void IncStartPos(long row, long delta);
    void IncColumns(long delta) { m_nColumns += delta; }
    void AdaptColumns();
    void AddEmptyRows(long n);
    void Split(long rows, long columns);
    void AddCheckSums();

private:
    std::vector<PCBFSym*> m_vecSymbols;
    std::vector<long> m_vecRowStart;
    long m_nColumns = 0;
};

// The descriptor of BCT_CODABLOCKF, BCT_HIBC_LIC_CODABLOCKF and
// BCT_HIBC_PAS_CODABLOCKF.
extern const BCTypeDescriptor g_CodablockFType;

BCRESULT _CreateCodablockF(tag_BarCode* bc);
int CODABLOCKF_GetNumberOfModulesPerRow(const tag_BarCode* bc);
int CODABLOCKF_GetNumberOfRows(const tag_BarCode* bc);
const char* _CBFGetStartChar();
const char* _CBFGetStopChar();
BCRESULT DrawCodablockF(tag_BarCode* bc, tag_DrawContext* ctx, TRectangle rect);
