// The program's setter chain against a record of the library, with the
// library started, the chain's calls logged and the trace keeping its
// history for the error lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "Barcode.h"
#include "core/barcstruct.h"

namespace apptest {

class ChainFixture : public TraceFixture {
protected:
    void SetUp() override
    {
        TraceFixture::SetUp();
        BCInitLibraryA(nullptr);
        Trace::g_trace().UseStderr(false);
        Trace::g_trace().UseHistory(true);
        ASSERT_EQ(BCAlloc(&bc), BCE_OK);
        Barcode::SetCallLog(&calls);
    }
    void TearDown() override
    {
        Barcode::SetCallLog(nullptr);
        BCFree(bc);
        BCDeInitLibrary();
        TraceFixture::TearDown();
    }
    BCRESULT Chain(bool ignoreNoData = false)
    {
        calls.clear();
        Trace::g_trace().ClearHistory();
        return Barcode::SetBarcodeParameters(s, bc, ignoreNoData);
    }
    std::string Log() const { return Trace::g_trace().GetHistory(); }

    tag_BarCode* bc = nullptr;
    Settings::BarcodeSettings s;
    std::vector<std::string> calls;
};

}  // namespace apptest
