/*
 * Pins down three shared building blocks: a recursive lock with its scope guard, an intrusive
 * reference count, and the inch and mil conversions. The lock tests probe from a second thread,
 * because the owning thread could simply enter again. The count test sees destruction through a
 * flag that outlives the object.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "CriticalSection.h"
#include "RefCounted.h"
#include "Units.h"

namespace {

TEST(CriticalSection, RecursiveOwnerBlocksOthersUntilLastUnlock)
{
    qcl::CCriticalSection cs;
    std::atomic<bool> acquired{false};
    cs.Lock();
    cs.Lock();
    std::thread other([&] {
        qcl::CCSGuard g(cs);
        acquired = true;
    });
    cs.Unlock();
    // The pause gives the other thread time to get in wrongly. A slow machine cannot make the
    // check fail, since one lock is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired) << "one unlock of two must keep the section";
    cs.Unlock();
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(CriticalSection, GuardReleasesOnException)
{
    qcl::CCriticalSection cs;
    try {
        qcl::CCSGuard g(cs);
        throw std::runtime_error("leave the block");
    } catch (const std::runtime_error&) {
    }
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        qcl::CCSGuard g(cs);
        acquired = true;
    });
    other.join();
    EXPECT_TRUE(acquired);
}

struct Counted : qcl::CRefCounted {
    explicit Counted(bool* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { *m_destroyed = true; }
    bool* m_destroyed;
};

TEST(RefCounted, CountsAndDestroysAtZero)
{
    bool destroyed = false;
    auto* obj = new Counted(&destroyed);
    // The count starts at 0, so the creator must call AddRef too. The second Release deletes the
    // object, and obj must not be used after it.
    EXPECT_EQ(obj->AddRef(), 1u);
    EXPECT_EQ(obj->AddRef(), 2u);
    EXPECT_EQ(obj->GetRefCount(), 2u);
    EXPECT_EQ(obj->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(obj->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

uint64_t Bits(double d)
{
    uint64_t u;
    memcpy(&u, &d, sizeof u);
    return u;
}

TEST(Units, FactorsAreTheLibrarysOwn)
{
    EXPECT_EQ(Bits(qcl::c_dMMPerInch), 0x40396669AD42C3CAull);
    EXPECT_EQ(Bits(qcl::c_dMMPerMil), 0x3F9A03C4B09E98DDull);
    EXPECT_DOUBLE_EQ(qcl::Inch2mm(1.0), 25.40005);
    EXPECT_DOUBLE_EQ(qcl::Inch2mm(2.0), 50.8001);
    // 1000 mils give 25.405 mm but one inch gives 25.40005 mm, so neither factor may be derived
    // from the other.
    EXPECT_DOUBLE_EQ(qcl::Mil2mm(1000.0), 25.405);
    // The inverses divide: round trips are exact.
    EXPECT_EQ(qcl::mm2Inch(25.40005), 1.0);
    EXPECT_EQ(qcl::mm2Mil(0.025405), 1.0);
    EXPECT_EQ(qcl::mm2Inch(25.4), 25.4 / 25.40005);
    EXPECT_NEAR(qcl::mm2Inch(25.4), 0.9999980314999379, 1e-15);
    EXPECT_NEAR(qcl::mm2Mil(25.4), 999.8031883487502, 1e-12);
}

}  // namespace
