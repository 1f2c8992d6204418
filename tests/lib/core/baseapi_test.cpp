/*
 * Checks how a barcode record is created, copied, emptied and freed, and how the library starts
 * and stops. The tests read struct fields directly beside the public getters, so they depend on
 * the record's layout. Ownership is tested by filling the buffers, copying the record and freeing
 * both, which lets the sanitizer build expose a shared or lost block. The base path, the
 * initialised flag and the host defaults belong to the whole process, so a test that changes them
 * must not leave them behind for the next one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/barcstruct.h"
#include "core/libstate.h"
#include "support/Record.h"

namespace {

using zvtest::Record;

TEST(LifeCycle, AllocNullOutPointer) { EXPECT_EQ(BCAlloc(nullptr), BCE_INVALID_PARAMETER); }

// Null counts as success, as with free(), so clean-up code needs no check of its own.
TEST(LifeCycle, FreeNull) { EXPECT_EQ(BCFree(nullptr), BCE_OK); }

TEST(LifeCycle, Defaults)
{
    Record r;
    tag_BarCode* bc = r.bc;
    EXPECT_EQ(BCGetBCType(bc), 0);
    EXPECT_EQ(bc->eCDMethod, CDM_STANDARD);
    EXPECT_EQ(bc->eCodePage, 1);
    EXPECT_EQ(bc->bAutoCorrect, 1);
    EXPECT_EQ(BCGetPrintText(bc), 1);
    EXPECT_EQ(BCGetTextAbove(bc), 0);
    EXPECT_EQ(BCGetFontHeight(bc), 10);
    EXPECT_STREQ(BCGetFontNameA(bc), "");
    EXPECT_EQ(BCGetBkMode(bc), 2);
    // Many numbers start at -1 instead of 0, so clearing a record's memory does not initialise it.
    EXPECT_EQ(bc->dModWidth, -1.0);
    EXPECT_EQ(BCGetBearerBarWidth(bc), -1);
    EXPECT_EQ(BCGetNotchHeight(bc), -1);
    EXPECT_EQ(BCGetInvalidDataPos(bc), -1);
    EXPECT_EQ(bc->eCompression, COMPRESS_NONE);
    EXPECT_EQ(BCGetColorBC(bc), 0x000000u);
    EXPECT_EQ(BCGetColorFont(bc), 0x000000u);
    EXPECT_EQ(BCGetColorBk(bc), 0xFFFFFFu);
    EXPECT_EQ(bc->dDPIHorz, -1.0);
    EXPECT_EQ(bc->bDCConversion, 1);
    EXPECT_EQ(bc->nCountBars, -1);
    EXPECT_EQ(bc->nCountSpaces, -1);

    // Sub-records take the defaults their owners give.
    EXPECT_EQ(bc->pdf417.nRows, -1);
    EXPECT_EQ(bc->pdf417.dRatioCols, -1.0);
    EXPECT_EQ(bc->pdf417.macro.nSegIndex, -1);
    EXPECT_EQ(bc->maxi.nMode, 4);
    EXPECT_STREQ(bc->maxi.szPreambleDate, "96");
    EXPECT_EQ(bc->dm.nAppendFileID, -1);
    EXPECT_EQ(bc->qr.eECLevel, 1);
    // This field starts at 255, unlike its neighbours with -1, so a test for a negative value
    // would not find it unset.
    EXPECT_EQ(bc->qr.nAppIndicator, 255);
    EXPECT_EQ(bc->qr.eMask, -1);
    EXPECT_EQ(bc->qr.eMBCompaction, -1);
    EXPECT_EQ(bc->mqr.eMask, -1);
    EXPECT_EQ(bc->cbf.nRowSepHeight, -1);
    EXPECT_EQ(bc->rss.nSegmPerRow, -1);
    EXPECT_EQ(bc->rss.bCanGrow, 1);
    EXPECT_EQ(bc->compSym.nInfoRow, -1);
    EXPECT_EQ(bc->multiBC.eStructApp, STRUCTAPP_STANDARD);
    EXPECT_EQ(bc->multiBC.nDataLimit, -1);
    EXPECT_EQ(bc->multiBC.dHDist, -1.0);
    EXPECT_EQ(bc->sizeMode.eSizeMode, SIZEMODE_DEFAULT);
    EXPECT_EQ(bc->sizeMode.eDecoder, DECODER_HARDWARE);
    EXPECT_EQ(bc->aztec.cAppendIndex, 'A');
    EXPECT_EQ(bc->aztec.nECPercent, -1);
}

TEST(LifeCycle, HostDefaultsAdjustNewRecords)
{
    // The host defaults are read while the record is made, so they must be set before it. They are
    // put back right afterwards, or records in later tests would start as QR Codes; this record
    // keeps what it took.
    m_bUseGDIRect_iniFile = 1;
    m_bUseGDISpecial_iniFile = 1;
    m_eBCTypeDefault_iniFile = BCT_QRCODE;
    Record r;
    m_bUseGDIRect_iniFile = 0;
    m_bUseGDISpecial_iniFile = 0;
    m_eBCTypeDefault_iniFile = 0;
    EXPECT_EQ(r.bc->nDrawMode, 3);
    EXPECT_EQ(r.bc->eBCType, BCT_QRCODE);
}

// strdup takes its block from malloc, so the record may release it with free. A literal or a block
// from new would not do.
char* Dup(const char* s) { return strdup(s); }

// Fills every owned buffer of a record, as the encoders will.
void FillOwnedBuffers(tag_BarCode* bc)
{
    // The pointers are overwritten without freeing, so the record must be a fresh one or its old
    // buffers leak.
    bc->pData = Dup("DATA");
    bc->nDataLen = 4;
    bc->pText = Dup("TEXT");
    bc->nTextLen = bc->nTextSize = 4;
    // ASSERT needs a function that returns void. A failure leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(BCSetDisplayTextA(bc, "display"), BCE_OK);
    ASSERT_EQ(BCSetRatioA(bc, "1:2"), BCE_OK);
    bc->pszFormat = Dup("###");
    bc->pszModWidth = Dup("254");
    bc->pszPDFTemplate = Dup("template.pdf");
    bc->pdf417.pszRatio = Dup("1:1");
    bc->pdf417.macro.pszFileID = Dup("017");
    bc->pdf417.macro.pszFileName = Dup("name");
    bc->pdf417.macro.pszSender = Dup("sender");
    bc->pdf417.macro.pszAddressee = Dup("to");
    bc->aztec.pszMessageID = Dup("ID");
    // The block is one byte longer than the stated length of 4, which leaves a zero byte at the
    // end.
    bc->pIntData = calloc(5, 1);
    bc->nIntDataLen = 4;
    // The size fields here and below must match their blocks: a copy that goes by a larger size
    // would read past the end.
    bc->nPatternSize = 10240;
    bc->pPattern = static_cast<char*>(calloc(10240, 1));
    bc->pwPDFCodeWords = static_cast<uint16_t*>(calloc(PDF_CODEWORDS_BYTES, 1));
    bc->rss.pwDataWords = static_cast<uint16_t*>(calloc(RSS_DATAWORDS_BYTES, 1));
    bc->rss.nSeparatorsSize = 100;
    bc->rss.pszSeparators = static_cast<char*>(calloc(100, 1));
    bc->compSym.nSeparatorSize = 50;
    bc->compSym.pszSeparator = static_cast<char*>(calloc(50, 1));
    bc->aztec.pBitBuffer = static_cast<uint8_t*>(calloc(AZTEC_BITBUFFER_BYTES, 1));
    bc->aztec.nCapacityCodeWords = 40;
    bc->aztec.pwCodeWords = static_cast<uint16_t*>(calloc(40, sizeof(uint16_t)));
    bc->aztec.modules = {static_cast<uint64_t*>(calloc(15 * PackedRowWords(15), sizeof(uint64_t))), 15, 15};
    // pGrid points to a whole 33 x 30 array, so sizeof gives 990 bytes. The operand is not
    // evaluated, so the pointer need not be valid yet.
    bc->maxi.pGrid = static_cast<uint8_t(*)[33][30]>(calloc(1, sizeof *bc->maxi.pGrid));
}

TEST(LifeCycle, CopyOwnsEveryBuffer)
{
    // Both orders are tried, because neither record may need the other to be alive when it is
    // freed.
    for (bool freeCopyFirst : {true, false}) {
        tag_BarCode* src = nullptr;
        ASSERT_EQ(BCAlloc(&src), BCE_OK);
        FillOwnedBuffers(src);
        // The wide getter fills the source's cache before the copy is made. Without this call the
        // later check for an empty cache in the copy would prove nothing.
        ASSERT_NE(BCGetRatioW(src), nullptr);

        // The target is raw memory from malloc, so the copy must set the fields without trusting
        // or freeing what it finds there.
        tag_BarCode* dst = static_cast<tag_BarCode*>(malloc(sizeof(tag_BarCode)));
        ASSERT_EQ(CopyBarcodeStructure(dst, src), BCE_OK);
        EXPECT_NE(dst->pData, src->pData);
        EXPECT_STREQ(dst->pData, "DATA");
        EXPECT_NE(dst->pText, src->pText);
        EXPECT_NE(dst->pszDisplayText, src->pszDisplayText);
        EXPECT_NE(dst->pdf417.macro.pszAddressee, src->pdf417.macro.pszAddressee);
        EXPECT_NE(dst->aztec.pszMessageID, src->aztec.pszMessageID);
        EXPECT_NE(dst->rss.pszSeparators, src->rss.pszSeparators);
        EXPECT_NE(dst->compSym.pszSeparator, src->compSym.pszSeparator);
        EXPECT_NE(dst->aztec.pwCodeWords, src->aztec.pwCodeWords);
        EXPECT_NE(dst->aztec.modules.pWords, src->aztec.modules.pWords);
        EXPECT_NE(dst->maxi.pGrid, src->maxi.pGrid);
        // The cached wide text stays with the source. A copied pointer would be freed by both
        // records.
        EXPECT_EQ(dst->wideCache.pwszRatio, nullptr);

        // A wide getter on the copy leaves the source's returned text alone.
        const wchar_t* srcRatio = BCGetRatioW(src);
        BCGetRatioW(dst);
        // The pointer was taken before the copy's getter ran, so this also shows that the text is
        // not kept in one buffer shared by the records.
        EXPECT_STREQ(srcRatio, L"1:2");

        // The sanitizer build shows a double free if a buffer were shared.
        if (freeCopyFirst) {
            BCFree(dst);
            BCFree(src);
        } else {
            BCFree(src);
            BCFree(dst);
        }
    }
}

TEST(LifeCycle, DeInitLeavesARecordThatCanBeInitialisedAgain)
{
    Record r;
    FillOwnedBuffers(r.bc);
    EXPECT_EQ(BCDeInit(r.bc), BCE_OK);
    // The pointers must be null after the release, or the record's later clean-up would free the
    // blocks again. The struct itself stays allocated.
    EXPECT_EQ(r.bc->pData, nullptr);
    EXPECT_EQ(r.bc->pPattern, nullptr);
    EXPECT_EQ(r.bc->rss.pszSeparators, nullptr);
    EXPECT_EQ(BCInit(r.bc), BCE_OK);
    EXPECT_EQ(BCGetFontHeight(r.bc), 10);
}

// A thread keeps the last record and pattern buffer it freed for the next
// record: that one starts from the defaults all the same, and a symbol made
// in the kept buffer is the symbol a fresh thread makes.
TEST(LifeCycle, ARecordAfterAFreedOneStartsAfresh)
{
    const auto shortPattern = [] {
        tag_BarCode* bc = nullptr;
        // The checks are EXPECT because ASSERT cannot be used in a lambda that returns a value.
        EXPECT_EQ(BCAlloc(&bc), BCE_OK);
        EXPECT_EQ(bc->pPattern, nullptr);
        EXPECT_EQ(bc->pText, nullptr);
        EXPECT_EQ(BCGetFontHeight(bc), 10);
        EXPECT_EQ(bc->nInvalidDataPos, -1);
        EXPECT_EQ(BCSetBCType(bc, BCT_CODE128), BCE_OK);
        EXPECT_EQ(BCSetTextA(bc, "ab", 2), BCE_OK);
        EXPECT_EQ(BCCreate(bc), BCE_OK);
        // The pattern is copied out before BCFree releases the buffer. Null becomes an empty text,
        // since a std::string must not be built from a null pointer.
        const std::string pattern = bc->pPattern ? bc->pPattern : "";
        BCFree(bc);
        return pattern;
    };
    std::string fresh;
    // A new thread has no kept record or buffer, so its pattern serves as the reference. The join
    // must come before fresh is read.
    std::thread([&] { fresh = shortPattern(); }).join();

    tag_BarCode* used = nullptr;
    ASSERT_EQ(BCAlloc(&used), BCE_OK);
    ASSERT_EQ(BCSetBCType(used, BCT_CODE128), BCE_OK);
    // 300 digits make a much longer pattern than the two letters, so leftovers in the kept buffer
    // would show up behind the short symbol.
    ASSERT_EQ(BCSetTextA(used, std::string(300, '7').c_str(), 300), BCE_OK);
    ASSERT_EQ(BCSetFontHeight(used, 20), BCE_OK);
    ASSERT_EQ(BCCreate(used), BCE_OK);
    // Written by hand so that the kept record holds a value other than the default; the next
    // record must show -1 again.
    used->nInvalidDataPos = 5;
    BCFree(used);

    // Two empty patterns would compare equal, so the reference must hold something first.
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(shortPattern(), fresh);
}

TEST(LifeCycle, SplitChainIsFreedWithItsHead)
{
    Record head;
    tag_BarCode* prev = head.bc;
    for (int i = 0; i < 3; ++i) {
        tag_BarCode* next = static_cast<tag_BarCode*>(malloc(sizeof(tag_BarCode)));
        // Each link is copied from the one before it, so all of them own their buffers and can be
        // freed one by one.
        ASSERT_EQ(CopyBarcodeStructure(next, prev), BCE_OK);
        next->multiBC.pNext = nullptr;
        // The copied data belongs to this link and must be freed before the pointer is replaced,
        // or it leaks.
        free(next->pData);
        next->pData = Dup("piece");
        prev->multiBC.pNext = next;
        prev = next;
    }
    // Freed by the destructor; leaks or double frees show in the sanitizer build.
}

TEST(Library, BasePath)
{
    // The longest usable path has 1023 characters including its slash, which makes 1024 with the
    // terminator. 1023 letters without a slash would need 1025 and fall back to "./".
    struct Case {
        std::string path;
        std::string expected;
    } cases[] = {
        {"", "./"},
        {"/opt/zv", "/opt/zv/"},
        {"/opt/zv/", "/opt/zv/"},
        {std::string(1023, 'a'), "./"},            // no room for the separator
        {std::string(1022, 'b') + "/", std::string(1022, 'b') + "/"},
    };
    for (const Case& c : cases) {
        // The call answers BCE_OK even when the path does not fit, so only the stored path shows
        // what happened.
        EXPECT_EQ(BCInitLibraryA(c.path.c_str()), BCE_OK);
        EXPECT_EQ(_GetAppPath(), c.expected) << c.path.size();
        // "./" stands for no base path given.
        EXPECT_EQ(_HasAppPath(), c.expected != "./") << c.path.size();
    }
    EXPECT_EQ(BCInitLibraryA(nullptr), BCE_OK);
    EXPECT_STREQ(_GetAppPath(), "./");
    EXPECT_FALSE(_HasAppPath());
    // Sets a path that can be recognised, so that the next call can be seen to leave it alone.
    BCInitLibraryA("/kept");
    BCInitLibraryA(std::string(1024, 'c').c_str());  // too long: the previous path stays
    EXPECT_STREQ(_GetAppPath(), "/kept/");
    EXPECT_TRUE(_HasAppPath());
    EXPECT_EQ(BCInitLibraryW(L"/wide"), BCE_OK);
    EXPECT_STREQ(_GetAppPath(), "/wide/");
    EXPECT_EQ(BCDeInitLibrary(), BCE_OK);
}

TEST(Library, StartAndStopTwice)
{
    // The second round shows that a stop leaves nothing behind that hinders a new start.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(BCInitLibraryA(nullptr), BCE_OK);
        EXPECT_EQ(g_isInitialized, 1);
        // The lazily built lists are built, released at stop and built again.
        ASSERT_NE(BCGetBCListW(), nullptr);
        ASSERT_NE(BCGetBCDefaultDataListW(), nullptr);
        ASSERT_NE(BCGetCDNameListW(), nullptr);
        // The record lives until the end of the loop body, so it is freed after the library has
        // stopped. Freeing must therefore work without a running library.
        Record r;
        EXPECT_EQ(BCSetBCType(r.bc, BCT_CODE128), BCE_OK);
        EXPECT_EQ(BCDeInitLibrary(), BCE_OK);
        EXPECT_EQ(g_isInitialized, 0);
    }
}

TEST(Library, Version)
{
    // All six outputs are optional, and a caller may pass null for those it does not want.
    EXPECT_EQ(BCGetLibraryVersionA(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), BCE_OK);
    // An output left unwritten is noticed: a minor number still at -1 would build "9.-1." and not
    // match the version text.
    int major = 0, minor = -1, patch = -1, build = -1;
    const char* version = nullptr;
    const char* date = nullptr;
    ASSERT_EQ(BCGetLibraryVersionA(&major, &minor, &patch, &build, &version, &date), BCE_OK);
    EXPECT_EQ(major, 9);
    EXPECT_EQ(std::string(version),
              std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch));
    ASSERT_NE(date, nullptr);
    // yyyy/mm/dd hh:mm:ss
    ASSERT_EQ(strlen(date), 19u);
    // The positions follow from the 19 characters: a slash after the four year digits and after
    // the month, and a colon after the hour at 11 and 12.
    EXPECT_EQ(date[4], '/');
    EXPECT_EQ(date[7], '/');
    EXPECT_EQ(date[13], ':');
    const wchar_t* wversion = nullptr;
    const wchar_t* wdate = nullptr;
    ASSERT_EQ(BCGetLibraryVersionW(nullptr, nullptr, nullptr, nullptr, &wversion, &wdate), BCE_OK);
    // Widening character by character is enough here, because digits and punctuation have the same
    // values in both character types.
    EXPECT_EQ(std::wstring(wversion), std::wstring(version, version + strlen(version)));
    EXPECT_EQ(std::wstring(wdate), std::wstring(date, date + strlen(date)));
}

}  // namespace
