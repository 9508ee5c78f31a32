/*
 * Checks a reference count that packs two counters into one word: ordinary references in the low
 * 12 bits and owning ones in the 12 above, with separate flags for an invalid object and for a
 * stuck field. Losing the last owner while ordinary references remain calls ClearContents and
 * marks the object invalid; losing the last reference of either kind destroys it. CTestObject
 * reports both events through counters in the fixture, while ChangeReferences is tested as plain
 * arithmetic on words.
 */
#include "base/RefCount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DebugOutputCapture.h"

namespace {

class ITestObject : public IRefCount {};

// Counts its clearings and destruction; may drop one more outside reference
// from ClearContents, as a holder that points back at its owner does.
class CTestObject : public CTRefCount<ITestObject> {
public:
    // The counters belong to the caller and are held by reference, so they can be read after the
    // object has been destroyed.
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
    // No holder exists yet, so the pair is done by hand: 0 to 1 and back to 0, which destroys the
    // object. The pointer must not be used after that.
    object->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    object->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, LastOwnerClearsOnceWhileOrdinaryReferencesRemain) {
    CTestObject* object = Make();
    COwnerPtr<ITestObject> owner = object;
    CRefPtr<ITestObject> first = object;
    CRefPtr<ITestObject> second = object;
    // One owner counts 4096, or 1 << 12, and each ordinary reference adds 1, giving 4098.
    EXPECT_EQ(object->GetRefCountWord(), 4096u + 2u);

    owner.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->IsValid(), 0);
    // The owning field is back at 0 and the flag records that the contents are gone; the two
    // ordinary holders keep just the emptied object alive.
    EXPECT_EQ(object->GetRefCountWord(), REF_INVALID_FLAG | 2u);

    first.Reset();
    second.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, LoneOwnerDestroysWithoutClearing) {
    COwnerPtr<ITestObject> owner = Make();
    EXPECT_EQ(static_cast<CTestObject*>(owner.Get())->GetRefCountWord(), 4096u);
    // With no ordinary reference left, nobody could see a cleared object, so it is destroyed at
    // once and ClearContents is not called.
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
    // Resetting the owner calls ClearContents, which drops this last ordinary reference from
    // inside the object. That nested release and the owner's own must together destroy it exactly
    // once.
    object->selfReference = object;  // the only ordinary reference
    owner.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefCountTest, HoldersTakeBeforeTheyRelease) {
    CTestObject* object = Make();
    CRefPtr<ITestObject> holder = object;
    // Releasing first would take the count from 1 to 0 and destroy the object before it was taken
    // again.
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

struct SFillCase {
    const char* name;
    uint32_t held;  // the count word before the change
    int added;      // negative: given back without the release rule
    uint32_t after;
    // True just for the change that makes the field stick; a field already stuck gives false.
    bool stuck;
};

constexpr uint32_t FULL_ORDINARY = REF_FIELD_MAX;
constexpr uint32_t FULL_OWNING = REF_FIELD_MAX << REF_OWNING_SHIFT;

// A field holds up to 4095. In the row with many at once, 4000 + 200 = 4200 passes that, so the
// field stays at 4095 and its flag is set; plain addition would carry into the owning field, as
// 4200 is 4096 + 104.
const SFillCase FILL_CASES[] = {
    {"last ordinary reference fits", 4094, REF_ORDINARY, FULL_ORDINARY, false},
    {"ordinary past its field", FULL_ORDINARY, REF_ORDINARY, REF_STUCK_ORDINARY | FULL_ORDINARY, true},
    {"ordinary beside a full owning field", FULL_OWNING, REF_ORDINARY, FULL_OWNING | 1u, false},
    {"last owning reference fits", 4094u << REF_OWNING_SHIFT, REF_OWNING, FULL_OWNING, false},
    {"owning past its field", FULL_OWNING | 3u, REF_OWNING, REF_STUCK_OWNING | FULL_OWNING | 3u, true},
    {"owning beside a full ordinary field", FULL_ORDINARY, REF_OWNING, FULL_ORDINARY | 4096u, false},
    {"ordinary on an invalid object", REF_INVALID_FLAG | FULL_ORDINARY, REF_ORDINARY,
     REF_INVALID_FLAG | REF_STUCK_ORDINARY | FULL_ORDINARY, true},
    {"many at once past the ordinary field", 4000, 200, REF_STUCK_ORDINARY | FULL_ORDINARY, true},
    {"a stuck field takes no more", REF_STUCK_ORDINARY | FULL_ORDINARY, REF_ORDINARY,
     REF_STUCK_ORDINARY | FULL_ORDINARY, false},
    {"a stuck field gives nothing back", REF_STUCK_ORDINARY | FULL_ORDINARY | 4096u, -REF_ORDINARY,
     REF_STUCK_ORDINARY | FULL_ORDINARY | 4096u, false},
    {"the other field of a stuck one still counts", REF_STUCK_ORDINARY | FULL_ORDINARY | 4096u, -REF_OWNING,
     REF_STUCK_ORDINARY | FULL_ORDINARY, false},
    {"given back down to nothing", 4096u + 1u, -REF_ORDINARY, 4096u, false},
};

// A full field stays full and sticks: the object outlives every holder, the
// other field counts on, and the debugger line says so once.
TEST_F(RefCountTest, AFullFieldSticksInsteadOfCarrying) {
    for (const SFillCase& c : FILL_CASES) {
        SCOPED_TRACE(c.name);
        const SReferenceChange change = ChangeReferences(c.held, c.added);
        EXPECT_EQ(change.word, c.after);
        EXPECT_EQ(change.stuck, c.stuck);
        EXPECT_FALSE(change.fault);
    }

    CDebugOutputCapture output;
    CTestObject* object = Make();
    COwnerPtr<ITestObject> owner = object;
    // The 4097 holders and the temporary they are copied from ask for more than the 4095 that fit,
    // so the ordinary field sticks, while the owner's 4096 is unharmed.
    std::vector<CRefPtr<ITestObject>> holders(REF_FIELD_MAX + 2, CRefPtr<ITestObject>(object));
    EXPECT_EQ(object->GetRefCountWord(), REF_STUCK_ORDINARY | FULL_ORDINARY | 4096u);
    EXPECT_EQ(object->IsValid(), 1);
    EXPECT_FALSE(HasRoomToRead(object, REF_ORDINARY));
    EXPECT_TRUE(HasRoomToRead(object, REF_OWNING));
    const std::string& text = output.Text();
    EXPECT_NE(text.find("the object is kept for the rest of the run"), std::string::npos) << text;
    // Equal positions from both ends show that the line was not repeated, though two more
    // references came after the one that made the field stick.
    EXPECT_EQ(text.find("Reference count"), text.rfind("Reference count")) << text;

    // The last owner still clears it; the holders going leaves the shell.
    owner.Reset();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(object->IsValid(), 0);
    holders.clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->GetRefCountWord(), REF_INVALID_FLAG | REF_STUCK_ORDINARY | FULL_ORDINARY);

    // A stuck owning field is never cleared: the owners cannot all go.
    CTestObject* owned = Make();
    // 4096 owners and their temporary overfill this field too. Once stuck it no longer counts down
    // to 0, so the 1 in clears is still the one from the first object.
    std::vector<COwnerPtr<ITestObject>> owners(REF_FIELD_MAX + 1, COwnerPtr<ITestObject>(owned));
    owners.clear();
    EXPECT_EQ(owned->IsValid(), 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(deaths, 0);
}

// Only a fault of the program stops it: references given back that were
// never taken, or a change wider than both fields.
TEST_F(RefCountTest, GivingBackWhatIsNotHeldStops) {
    const struct {
        const char* name;
        uint32_t held;
        int released;
    } FAULTS[] = {
        {"ordinary below zero", 4096u, REF_ORDINARY},
        {"owning below zero", 5u, REF_OWNING},
        {"more than a field holds", 2u, 3},
        {"wider than both fields", 1u, 1 << 24},
    };
    for (const auto& c : FAULTS) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ChangeReferences(c.held, -c.released).fault);
        // The block runs in a child process, so its stop leaves this one alone. The raw value of
        // held is added to the word: 4096 gives one owner and no ordinary reference.
        EXPECT_DEATH(
            {
                CTestObject* object = Make();
                object->AddRef(static_cast<int>(c.held), REF_MASK_ORDINARY);
                object->Release(c.released, REF_MASK_ORDINARY);
            },
            "cannot change by -[0-9]+ - stopping");
    }
}

TEST_F(RefCountTest, ReadersLeaveTheProgramItsShareOfEachField) {
    constexpr uint32_t READABLE = REF_FIELD_MAX - REF_KEPT_FREE;
    CTestObject* object = Make();
    CRefPtr<ITestObject> holder = object;
    // The holder already uses one ordinary reference, so one fewer than READABLE may follow, while
    // the untouched owning field offers all of it.
    EXPECT_TRUE(HasRoomToRead(object, REF_ORDINARY, READABLE - 1));
    EXPECT_FALSE(HasRoomToRead(object, REF_ORDINARY, READABLE));
    EXPECT_TRUE(HasRoomToRead(object, REF_OWNING, READABLE));
    EXPECT_FALSE(HasRoomToRead(object, REF_OWNING, READABLE + 1));
    // Past the readers' share already: no room, and no wrap either.
    EXPECT_FALSE(HasRoomToRead(REF_FIELD_MAX, REF_ORDINARY, 1));
}

}  // namespace
