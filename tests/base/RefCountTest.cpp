#include <gtest/gtest.h>

#include "base/RefCount.h"

namespace {

class ITestObject : public IRefCount {};

// Counts its clearings and destruction; may drop one more outside reference
// from ClearContents, as a holder that points back at its owner does.
class CTestObject : public CTRefCount<ITestObject> {
public:
    CTestObject(int& clears, int& deaths) : clears(clears), deaths(deaths) {}
    ~CTestObject() override { ++deaths; }

    CRefPtr<ITestObject> selfReference;

protected:
    void ClearContents() override {
        ++clears;
        selfReference.Reset();
    }

private:
    int& clears;
    int& deaths;
};

struct RefCountTest : ::testing::Test {
    int clears = 0;
    int deaths = 0;
    CTestObject* Make() { return new CTestObject(clears, deaths); }
};

TEST_F(RefCountTest, NewObjectHasCountZero) {
    CTestObject* object = Make();
    EXPECT_EQ(object->GetRefCountWord(), 0u);
    EXPECT_EQ(object->IsValid(), 1);
    object->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    object->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, LastOwnerClearsOnceWhileOrdinaryReferencesRemain) {
    CTestObject* object = Make();
    COwnerPtr<ITestObject> owner = object;
    CRefPtr<ITestObject> first = object;
    CRefPtr<ITestObject> second = object;
    EXPECT_EQ(object->GetRefCountWord(), 4096u + 2u);

    owner.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->IsValid(), 0);
    EXPECT_EQ(object->GetRefCountWord(), REF_INVALID_FLAG | 2u);

    first.Reset();
    second.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, LoneOwnerDestroysWithoutClearing) {
    COwnerPtr<ITestObject> owner = Make();
    EXPECT_EQ(static_cast<CTestObject*>(owner.Get())->GetRefCountWord(), 4096u);
    owner.Reset();
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, OrdinaryReleaseNeverClears) {
    CTestObject* object = Make();
    COwnerPtr<ITestObject> owner = object;
    {
        CRefPtr<ITestObject> first = object;
        CRefPtr<ITestObject> second = object;
    }
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(object->IsValid(), 1);

    // Ordinary references alone: the last one destroys, nothing clears.
    CRefPtr<ITestObject> plain = Make();
    plain.Reset();
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, ClearContentsDroppingLastOutsideReferenceDestroysAtTheEnd) {
    CTestObject* object = Make();
    COwnerPtr<ITestObject> owner = object;
    object->selfReference = object;  // the only ordinary reference
    owner.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, HoldersTakeBeforeTheyRelease) {
    CTestObject* object = Make();
    CRefPtr<ITestObject> holder = object;
    holder = object;  // the object already held
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->GetRefCountWord(), 1u);

    CRefPtr<ITestObject> copy = holder;
    EXPECT_EQ(object->GetRefCountWord(), 2u);
    CRefPtr<ITestObject> moved = std::move(copy);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(object->GetRefCountWord(), 2u);

    holder = nullptr;
    moved = nullptr;
    EXPECT_EQ(deaths, 1);
}

struct SCarryCase {
    const char* name;
    uint32_t held;  // the count word before the add
    int added;
    bool carries;
};

const SCarryCase CARRY_CASES[] = {
    {"last ordinary reference fits", 4094, REF_ORDINARY, false},
    {"ordinary past its field", 4095, REF_ORDINARY, true},
    {"ordinary beside a full owning field", 4095u * 4096u, REF_ORDINARY, false},
    {"last owning reference fits", 4094u * 4096u, REF_OWNING, false},
    {"owning past its field", 4095u * 4096u, REF_OWNING, true},
    {"owning beside a full ordinary field", 4095, REF_OWNING, false},
    {"ordinary on an invalid object", REF_INVALID_FLAG | 4095u, REF_ORDINARY, true},
    {"many at once past the ordinary field", 4000, 200, true},
};

TEST_F(RefCountTest, AddRefStopsRatherThanCarry) {
    for (const SCarryCase& c : CARRY_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WouldCarry(c.held, static_cast<uint32_t>(c.added)), c.carries);
        const auto addOnto = [&] {
            CTestObject* object = Make();
            object->AddRef(static_cast<int>(c.held), REF_MASK_ORDINARY);
            object->AddRef(c.added, REF_MASK_ORDINARY);
            const uint32_t word = object->GetRefCountWord();
            object->AddRef(-c.added - static_cast<int>(c.held & ~REF_INVALID_FLAG) + 1, REF_MASK_ORDINARY);
            object->Release(REF_ORDINARY, REF_MASK_ORDINARY);
            return word;
        };
        if (c.carries)
            EXPECT_DEATH(addOnto(), "cannot take [0-9]+ more without carrying");
        else
            EXPECT_EQ(addOnto(), c.held + static_cast<uint32_t>(c.added));
    }
    EXPECT_EQ(deaths, 4);
}

TEST_F(RefCountTest, ReadersLeaveTheProgramItsShareOfEachField) {
    constexpr uint32_t READABLE = REF_FIELD_MAX - REF_KEPT_FREE;
    CTestObject* object = Make();
    CRefPtr<ITestObject> holder = object;
    EXPECT_TRUE(HasRoomToRead(object, REF_ORDINARY, READABLE - 1));
    EXPECT_FALSE(HasRoomToRead(object, REF_ORDINARY, READABLE));
    EXPECT_TRUE(HasRoomToRead(object, REF_OWNING, READABLE));
    EXPECT_FALSE(HasRoomToRead(object, REF_OWNING, READABLE + 1));
    // Past the readers' share already: no room, and no wrap either.
    EXPECT_FALSE(HasRoomToRead(REF_FIELD_MAX, REF_ORDINARY, 1));
}

}  // namespace
