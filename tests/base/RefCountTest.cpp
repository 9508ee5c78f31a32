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

}  // namespace
