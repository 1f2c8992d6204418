#include "twod/packedmatrix.h"

#include <cstdlib>
#include <cstring>
#include <utility>

CPackedMatrix::~CPackedMatrix() { free(pWords); }

CPackedMatrix::CPackedMatrix(CPackedMatrix&& other) noexcept
    : pWords(std::exchange(other.pWords, nullptr)),
      nRows(std::exchange(other.nRows, 0)),
      nCols(std::exchange(other.nCols, 0)),
      nWords(std::exchange(other.nWords, 0))
{
}

CPackedMatrix& CPackedMatrix::operator=(CPackedMatrix&& other) noexcept
{
    if (this != &other) {
        free(pWords);
        pWords = std::exchange(other.pWords, nullptr);
        nRows = std::exchange(other.nRows, 0);
        nCols = std::exchange(other.nCols, 0);
        nWords = std::exchange(other.nWords, 0);
    }
    return *this;
}

bool CPackedMatrix::Reset(int rows, int cols)
{
    free(pWords);
    pWords = nullptr;
    nRows = nCols = nWords = 0;
    if (rows <= 0 || cols <= 0)
        return false;
    const int words = (cols + 63) / 64;
    pWords = static_cast<uint64_t*>(calloc(static_cast<size_t>(rows) * static_cast<size_t>(words), sizeof(uint64_t)));
    if (!pWords)
        return false;
    nRows = rows;
    nCols = cols;
    nWords = words;
    return true;
}

void CPackedMatrix::FillDark()
{
    for (int y = 0; y < nRows; ++y)
        for (int w = 0; w < nWords; ++w)
            Row(y)[w] = SpanWord(w, 0, nCols);
}

int CPackedMatrix::CountDark() const
{
    int n = 0;
    const size_t words = static_cast<size_t>(nRows) * static_cast<size_t>(nWords);
    for (size_t i = 0; i < words; ++i)
        n += PopCount64(pWords[i]);
    return n;
}

void CPackedMatrix::ToBytes(uint8_t* out) const
{
    for (int y = 0; y < nRows; ++y) {
        const uint64_t* row = Row(y);
        for (int x = 0; x < nCols; ++x)
            *out++ = static_cast<uint8_t>((row[x >> 6] >> (x & 63)) & 1u);
    }
}

void CPackedMatrix::FromBytes(const uint8_t* in)
{
    for (int y = 0; y < nRows; ++y) {
        uint64_t* row = Row(y);
        memset(row, 0, static_cast<size_t>(nWords) * sizeof(uint64_t));
        for (int x = 0; x < nCols; ++x)
            if (*in++)
                row[x >> 6] |= uint64_t{1} << (x & 63);
    }
}
