/*
 * Checks the registry that maps identifiers to reference-counted services, and the numbered
 * temporary buffers in which it returns its lists. Services that count their own destruction show
 * when the registry takes or releases a reference. One kind calls back into the registry while it
 * is being destroyed, which removal and clearing must survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/RefCount.h"
#include "kavio/Hooks.h"
#include "kavio/Singleton.h"
#include "kavio/TempRawBuffers.h"

namespace {

class ITestService : public IRefCount {};

// Adds to the caller's counter when destroyed. The counter is held by reference and must outlive
// the service.
class CTestService : public CTRefCount<ITestService> {
public:
    explicit CTestService(int& deaths) : deaths(deaths) {}
    ~CTestService() override { ++deaths; }

private:
    int& deaths;
};

// The cast is unchecked: pass only a CTestService, never a CChainedService.
uint32_t CountOf(IRefCount* object) { return static_cast<CTestService*>(object)->GetRefCountWord(); }

// The registry is declared after the counter and so is destroyed before it; services released at
// that point still have a counter to add to.
struct RegistryTest : ::testing::Test {
    int deaths = 0;
    CSingleton registry;
    CTestService* Make() { return new CTestService(deaths); }
};

TEST_F(RegistryTest, HookReturnsOneRegistry) {
    ISingleton* registry = GetSingletonGlobal_Hook();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry, GetSingletonGlobal_Hook());
}

TEST_F(RegistryTest, RegisterHoldsOneReferenceAndGetTakesNone) {
    // A raw pointer with no reference of its own: the registry's is the only one, and the object
    // lives just as long as its entry.
    CTestService* service = Make();
    EXPECT_TRUE(registry.Register(5, service));
    EXPECT_EQ(CountOf(service), 1u);
    EXPECT_EQ(registry.Get(5), service);
    EXPECT_EQ(CountOf(service), 1u);
    // The same object again under its own identifier keeps its count.
    EXPECT_TRUE(registry.Register(5, service));
    EXPECT_EQ(CountOf(service), 1u);
    EXPECT_EQ(deaths, 0);
}

TEST_F(RegistryTest, ReplacingReleasesTheOldObject) {
    CTestService* kept = Make();
    CRefPtr<ITestService> holder = kept;
    registry.Register(5, kept);
    registry.Register(5, Make());  // the registry's reference is the only one
    EXPECT_EQ(CountOf(kept), 1u);
    // Putting the first service back releases the second, whose only reference was the registry's.
    // The first then counts two: holder and the registry.
    registry.Register(5, kept);
    EXPECT_EQ(deaths, 1);  // the second service went with its last reference
    EXPECT_EQ(CountOf(kept), 2u);

    // Null keeps the entry with a null value.
    EXPECT_TRUE(registry.Register(5, nullptr));
    EXPECT_EQ(registry.Get(5), nullptr);
    EXPECT_EQ(CountOf(kept), 1u);
    IRefCount** all = nullptr;
    int count = -1;
    // An entry with a null value still counts and is listed, unlike one that was removed.
    EXPECT_EQ(registry.GetAll(&all, &count), 1);
    EXPECT_EQ(all[0], nullptr);
}

TEST_F(RegistryTest, RemoveOfAnUnknownIdentifierSucceeds) {
    EXPECT_EQ(registry.Get(42), nullptr);
    // Removing what is not there counts as success, whereas RemoveObject reports false for an
    // object it cannot find.
    EXPECT_TRUE(registry.Remove(42));
    registry.Register(42, Make());
    EXPECT_TRUE(registry.Remove(42));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(registry.Get(42), nullptr);
}

TEST_F(RegistryTest, RemoveObjectTakesOneEntryAtATime) {
    CTestService* service = Make();
    registry.Register(5, service);
    registry.Register(7, service);
    EXPECT_EQ(CountOf(service), 2u);

    EXPECT_TRUE(registry.RemoveObject(service));
    // Which of the two entries goes first is left open; the test asks only that exactly one
    // remains.
    const bool fiveLeft = registry.Get(5) == service;
    const bool sevenLeft = registry.Get(7) == service;
    EXPECT_NE(fiveLeft, sevenLeft);
    EXPECT_EQ(CountOf(service), 1u);

    EXPECT_TRUE(registry.RemoveObject(service));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(registry.RemoveObject(service));
}

// A service whose destruction unregisters another one, as a manager that
// takes its helpers down with it would.
class CChainedService : public CTRefCount<ITestService> {
public:
    CChainedService(ISingleton& registry, int next) : registry(registry), next(next) {}
    // Runs inside the registry's own Remove or Clear, so the registry must be in a consistent
    // state before it releases an object.
    ~CChainedService() override { registry.Remove(next); }

private:
    ISingleton& registry;
    int next;
};

TEST_F(RegistryTest, ReleasingMayComeBackToTheRegistry) {
    registry.Register(2, Make());
    registry.Register(1, new CChainedService(registry, 2));
    EXPECT_TRUE(registry.Remove(1));
    // Only CTestService counts deaths, so this is service 2, taken down by the end of service 1.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(registry.Get(2), nullptr);

    registry.Register(2, Make());
    registry.Register(1, new CChainedService(registry, 2));
    // Here the nested Remove(2) may come before or after Clear reaches that entry; either way the
    // service must die exactly once, bringing the total to 2.
    registry.Clear();
    EXPECT_EQ(deaths, 2);
    IRefCount** all = nullptr;
    int count = -1;
    EXPECT_EQ(registry.GetAll(&all, &count), 0);
}

TEST_F(RegistryTest, GetAllListsTheObjectsInBufferZero) {
    IRefCount** all = nullptr;
    int count = -1;
    EXPECT_EQ(registry.GetAll(&all, &count), 0);
    EXPECT_EQ(count, 0);
    // Asking for 0 bytes returns the buffer as it is. The list lives in this shared buffer, so it
    // holds only until buffer 0 is next used.
    EXPECT_EQ(reinterpret_cast<BYTE*>(all), GetTempRawBuffer_Hook(0, 0));

    CTestService* services[3] = {Make(), Make(), Make()};
    for (int i = 0; i < 3; ++i)
        registry.Register(100 + i, services[i]);
    EXPECT_EQ(registry.GetAll(&all, &count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(reinterpret_cast<BYTE*>(all), GetTempRawBuffer_Hook(0, 0));
    for (CTestService* service : services) {
        // Searched rather than compared by index, because the order of the list is not promised.
        // The counts show that listing takes no references.
        EXPECT_NE(std::find(all, all + count, service), all + count);
        EXPECT_EQ(CountOf(service), 1u);
    }
}

TEST(TempRawBuffersTest, GrowOnlyWhenTooSmallKeepingTheirBytes) {
    CTempRawBuffers buffers;
    BYTE* third = buffers.Get(8, 3);
    ASSERT_NE(third, nullptr);
    // The first request was for 8 bytes, yet 32 fit without a move, so a buffer starts with at
    // least 32.
    EXPECT_EQ(buffers.Get(32, 3), third);  // 32 zero bytes from the start
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(third[i], 0) << i;
    for (int i = 0; i < 32; ++i)
        third[i] = static_cast<BYTE>(i + 1);

    // Growing may move the buffer, so the old pointer must not be used from here on; the 32 bytes
    // written are carried over.
    BYTE* grown = buffers.Get(64, 3);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(grown[i], i + 1) << i;
    std::memset(grown, 0xEE, 64);  // the whole new capacity is usable
    EXPECT_EQ(buffers.Get(64, 3), grown);
    // A smaller request neither shrinks nor moves the buffer.
    EXPECT_EQ(buffers.Get(10, 3), grown);
    EXPECT_NE(buffers.Get(8, 4), grown);
}

TEST(TempRawBuffersTest, IndexOutsideTheTenGivesNull) {
    CTempRawBuffers buffers;
    // Valid indexes run from 0 to 9, so 10 is the first one past the end.
    for (int index : {-1, 10, 1000})
        EXPECT_EQ(buffers.Get(8, index), nullptr) << index;
    for (int index = 0; index < CTempRawBuffers::COUNT; ++index)
        EXPECT_NE(buffers.Get(8, index), nullptr) << index;
    EXPECT_EQ(GetTempRawBuffer_Hook(8, 10), nullptr);
}

}  // namespace
