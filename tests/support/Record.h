// One record of the library for a test, freed when the test leaves its
// scope, with the set-ups and readers the tests share:
//
//   zvtest::Record r(BCT_CODE128, "ZV-42");  // type and text, both taken
//   ASSERT_EQ(r.Create(), BCE_OK);
//   EXPECT_EQ(r.Pattern(), "...");
//
// Tests of a single create step give the record its internal data directly
// (SetIntData, as the create road leaves it) and a pattern buffer
// (AllocPattern). RecordTest is the fixture form: the record is allocated
// before each test, which stops there if it cannot be; the functions below
// serve it and any other record.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/barcstruct.h"
#include "core/data.h"

namespace zvtest {

// Internal data of 1-byte elements, with the terminating 0 the create road
// writes after them.
inline void SetIntData(tag_BarCode* bc, std::string_view data)
{
    std::free(bc->pIntData);
    char* p = static_cast<char*>(std::malloc(data.size() + 1));
    std::memcpy(p, data.data(), data.size());
    p[data.size()] = 0;
    bc->pIntData = p;
    bc->nIntDataLen = static_cast<int>(data.size());
}

// A zeroed pattern buffer, as the create road gives the type's create step.
inline void AllocPattern(tag_BarCode* bc, int size = 10240)
{
    std::free(bc->pPattern);
    bc->pPattern = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
    bc->nPatternSize = size;
}

// The prepared data, the 1-byte internal data and the pattern as text.
inline std::string Data(const tag_BarCode* bc)
{
    return std::string(bc->pData ? bc->pData : "", static_cast<size_t>(bc->nDataLen));
}
inline std::string IntData(const tag_BarCode* bc)
{
    return std::string(static_cast<const char*>(bc->pIntData), static_cast<size_t>(bc->nIntDataLen));
}
inline std::string Pattern(const tag_BarCode* bc) { return bc->pPattern ? bc->pPattern : ""; }

// The internal data element by element, whatever their size.
inline std::vector<int> Elements(const tag_BarCode* bc)
{
    std::vector<int> v;
    for (int i = 0; i < bc->nIntDataLen; ++i) v.push_back(_GetIntData(bc, bc->pIntData, i));
    return v;
}

class Record {
public:
    Record() { EXPECT_EQ(BCAlloc(&bc), BCE_OK); }
    explicit Record(int type) : Record() { EXPECT_EQ(BCSetBCType(bc, type), BCE_OK); }
    Record(int type, std::string_view text) : Record(type) { EXPECT_EQ(SetTextA(text), BCE_OK); }
    ~Record() { BCFree(bc); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    tag_BarCode* get() const { return bc; }
    tag_BarCode* operator->() const { return bc; }

    BCRESULT SetTextA(std::string_view text) const
    {
        return BCSetTextA(bc, text.data(), static_cast<int>(text.size()));
    }
    BCRESULT Create() const { return BCCreate(bc); }
    // Sets the text, which must be taken, and creates.
    BCRESULT Create(std::string_view text) const
    {
        EXPECT_EQ(SetTextA(text), BCE_OK);
        return Create();
    }

    void SetIntData(std::string_view data) const { zvtest::SetIntData(bc, data); }
    void AllocPattern(int size = 10240) const { zvtest::AllocPattern(bc, size); }
    std::string Data() const { return zvtest::Data(bc); }
    std::string IntData() const { return zvtest::IntData(bc); }
    std::string Pattern() const { return zvtest::Pattern(bc); }
    std::vector<int> Elements() const { return zvtest::Elements(bc); }

    tag_BarCode* bc = nullptr;
};

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(BCAlloc(&bc), BCE_OK); }
    void TearDown() override { BCFree(bc); }

    tag_BarCode* bc = nullptr;
};

}  // namespace zvtest
