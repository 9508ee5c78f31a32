/*
 * Tests a registry that maps integer identifiers to reference-counted services. It holds one
 * reference per entry, hands out plain pointers without adding any, and starts out with four
 * services of its own. A small service class exposes its reference count and reports its death to
 * a counter, which shows when the registry takes and drops a reference. Tests that need exact
 * contents call Clear first, since the built-in services are listed too. The later cases have a
 * destructor call back into the registry while it is removing, clearing or being destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/RefCount.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IOptionSystem.h"
#include "kavio/IRandomGen.h"
#include "kavio/services/Hooks.h"
#include "kavio/services/Singleton.h"

namespace {

class ITestService : public IRefCount {};

class CTestService : public CTRefCount<ITestService> {
public:
    // The counter is held by reference and lives outside the object, so it can still be read after
    // the object has gone.
    explicit CTestService(int& deaths) : deaths(deaths) {}
    ~CTestService() override { ++deaths; }

private:
    int& deaths;
};

// The cast is unchecked and valid only for objects created as CTestService, not for Kavio's own
// services.
uint32_t CountOf(IRefCount* object) { return static_cast<CTestService*>(object)->GetRefCountWord(); }

struct SingletonTest : ::testing::Test {
    // Declared before registry on purpose: members are destroyed in reverse order, so services
    // released by the registry's destructor can still increment the counter.
    int deaths = 0;
    CSingleton registry;
    // The object starts with no reference, as the count of 1 after Register shows. Passing it to
    // Register or a CRefPtr is what gives it an owner.
    CTestService* Make() { return new CTestService(deaths); }

    // The objects held, Kavio's own services included.
    std::vector<IRefCount*> All() {
        IRefCount** all = nullptr;
        int count = -1;
        // GetAll returns the same number it stores in count; the starting value of -1 could not
        // pass for a real one.
        EXPECT_EQ(registry.GetAll(&all, &count), count);
        EXPECT_EQ(reinterpret_cast<BYTE*>(all), GetTempRawBuffer_Hook(0, 0));
        // The array sits in shared temporary buffer 0, which a later request may reuse, so the
        // pointers are copied out at once.
        return std::vector<IRefCount*>(all, all + count);
    }
};

TEST_F(SingletonTest, KavioServicesComeWithTheRegistry) {
    IRefCount* optionSystem = registry.Get(SINGLETON_OPTION_SYSTEM);
    IRefCount* globalVars = registry.Get(SINGLETON_GLOBAL_VARS);
    IRefCount* consoleBuffer = registry.Get(SINGLETON_CONSOLE_BUFFER);
    IRefCount* randomGen = registry.Get(SINGLETON_RANDOM_GEN);
    // dynamic_cast shows that each identifier leads to an object with the interface its users
    // expect, and it also fails on null.
    EXPECT_NE(dynamic_cast<IOptionSystem*>(optionSystem), nullptr);
    EXPECT_NE(dynamic_cast<IGlobalVars*>(globalVars), nullptr);
    EXPECT_NE(dynamic_cast<IConsoleBuffer*>(consoleBuffer), nullptr);
    EXPECT_NE(dynamic_cast<IRandomGen*>(randomGen), nullptr);
    // Each is held once, and nothing else is.
    const std::vector<IRefCount*> all = All();
    EXPECT_EQ(all.size(), 4u);
    for (IRefCount* service : {optionSystem, globalVars, consoleBuffer, randomGen})
        EXPECT_EQ(std::count(all.begin(), all.end(), service), 1);
}

TEST_F(SingletonTest, HookReturnsOneRegistry) {
    ISingleton* registry = GetSingletonGlobal_Hook();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry, GetSingletonGlobal_Hook());
}

TEST_F(SingletonTest, RegisterHoldsOneReferenceAndGetTakesNone) {
    CTestService* service = Make();
    EXPECT_TRUE(registry.Register(5, service));
    EXPECT_EQ(CountOf(service), 1u);
    EXPECT_EQ(registry.Get(5), service);
    EXPECT_EQ(CountOf(service), 1u);
    // The same object again under its own identifier keeps its count.
    EXPECT_TRUE(registry.Register(5, service));
    // The registry held the only reference. Dropping it before taking the new one would destroy
    // the service, so the count must stay at 1 with no death.
    EXPECT_EQ(CountOf(service), 1u);
    EXPECT_EQ(deaths, 0);
}

TEST_F(SingletonTest, ReplacingReleasesTheOldObject) {
    CTestService* kept = Make();
    // This second reference keeps the object alive while it is out of the registry: its count is 2
    // when registered and 1 once replaced.
    CRefPtr<ITestService> holder = kept;
    registry.Register(5, kept);
    registry.Register(5, Make());  // the registry's reference is the only one
    EXPECT_EQ(CountOf(kept), 1u);
    registry.Register(5, kept);
    EXPECT_EQ(deaths, 1);  // the second service went with its last reference
    EXPECT_EQ(CountOf(kept), 2u);

    // Null keeps the entry with a null value.
    EXPECT_TRUE(registry.Register(5, nullptr));
    // Get gives null both for an entry holding null and for an unknown identifier. Only the
    // listing below tells them apart, so its users must expect null elements.
    EXPECT_EQ(registry.Get(5), nullptr);
    EXPECT_EQ(CountOf(kept), 1u);
    const std::vector<IRefCount*> all = All();
    EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 1);
}

TEST_F(SingletonTest, RemoveOfAnUnknownIdentifierSucceeds) {
    EXPECT_EQ(registry.Get(42), nullptr);
    // Success means that the identifier is not registered afterwards, not that something was
    // removed.
    EXPECT_TRUE(registry.Remove(42));
    registry.Register(42, Make());
    EXPECT_TRUE(registry.Remove(42));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(registry.Get(42), nullptr);
}

TEST_F(SingletonTest, RemoveObjectTakesOneEntryAtATime) {
    CTestService* service = Make();
    registry.Register(5, service);
    registry.Register(7, service);
    EXPECT_EQ(CountOf(service), 2u);

    EXPECT_TRUE(registry.RemoveObject(service));
    const bool fiveLeft = registry.Get(5) == service;
    const bool sevenLeft = registry.Get(7) == service;
    // Which of the two entries goes first is left open; unequal flags mean that exactly one
    // remains.
    EXPECT_NE(fiveLeft, sevenLeft);
    EXPECT_EQ(CountOf(service), 1u);

    EXPECT_TRUE(registry.RemoveObject(service));
    EXPECT_EQ(deaths, 1);
    // No entry holds the object any more, so unlike Remove with an unknown identifier this reports
    // false.
    EXPECT_FALSE(registry.RemoveObject(service));
}

// A service whose destruction unregisters another one, as a manager that
// takes its helpers down with it would.
class CChainedService : public CTRefCount<ITestService> {
public:
    CChainedService(ISingleton& registry, int next) : registry(registry), next(next) {}
    // Runs while the registry is releasing this object, so Remove is entered again before the
    // outer call has returned. The registry must outlive the service, which keeps only a reference
    // to it.
    ~CChainedService() override { registry.Remove(next); }

private:
    ISingleton& registry;
    int next;
};

TEST_F(SingletonTest, ReleasingMayComeBackToTheRegistry) {
    registry.Register(2, Make());
    registry.Register(1, new CChainedService(registry, 2));
    // Removing 1 destroys the chained service, which in turn removes 2, so one call empties both
    // entries and the counter goes to 1.
    EXPECT_TRUE(registry.Remove(1));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(registry.Get(2), nullptr);

    registry.Register(2, Make());
    registry.Register(1, new CChainedService(registry, 2));
    // Entry 2 may be reached by Clear itself or by the chained destructor. Either way its service
    // must die exactly once, taking the counter from 1 to 2.
    registry.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(All().empty());

    {
        // The same callback, now arriving while the registry's own destructor runs.
        CSingleton dying;
        dying.Register(2, Make());
        dying.Register(1, new CChainedService(dying, 2));
    }
    EXPECT_EQ(deaths, 3);
    // Clear took the built-in services as well, and they are not created again on request.
    EXPECT_EQ(registry.Get(SINGLETON_RANDOM_GEN), nullptr);
}

TEST_F(SingletonTest, GetAllListsTheObjectsInBufferZero) {
    registry.Clear();
    EXPECT_TRUE(All().empty());

    // More entries than the buffer's first 32 bytes hold.
    std::vector<CTestService*> services;
    // Even with 4-byte pointers, 20 entries need 80 bytes, so the buffer has to grow. The
    // identifiers run from 100 to 119.
    for (int i = 0; i < 20; ++i) {
        services.push_back(Make());
        registry.Register(100 + i, services.back());
    }
    const std::vector<IRefCount*> all = All();
    EXPECT_EQ(all.size(), services.size());
    for (CTestService* service : services) {
        EXPECT_EQ(std::count(all.begin(), all.end(), service), 1);
        // Listing hands out plain pointers: the registry's reference is still the only one.
        EXPECT_EQ(CountOf(service), 1u);
    }
}

}  // namespace
