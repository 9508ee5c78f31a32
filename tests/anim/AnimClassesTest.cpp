// The classes the animation module's factory registers, in its order.
#include "anim/AnimClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <typeindex>
#include <vector>

namespace {

// The order of registration once every class of the module exists. The
// sprite kinds (0x10020009, 0x1002000A) come before the mesh kinds, out of
// numeric order.
constexpr int FULL_ORDER[] = {0x10020002, 0x10020003, 0x10020004, 0x10020009, 0x1002000A, 0x10020005,
                              0x10020006, 0x10020007, 0x10020008, 0x10020033, 0x10020034};

// Where `classID` stands in the full order; -1 for a class it does not know.
int PlaceOf(int classID) {
    const auto* found = std::find(std::begin(FULL_ORDER), std::end(FULL_ORDER), classID);
    return found == std::end(FULL_ORDER) ? -1 : static_cast<int>(found - std::begin(FULL_ORDER));
}

// Each row's place in the full order after the one before it: known
// classes only, each once, none ahead of its turn.
TEST(AnimClassesTest, RowsFollowTheOrderOfRegistrationEachOnce) {
    std::set<int> seen;
    int previous = -1;
    for (const SAnimClass& row : GetAnimClasses()) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.classID);
        EXPECT_TRUE(seen.insert(row.classID).second) << "listed twice";
        const int place = PlaceOf(row.classID);
        ASSERT_NE(place, -1) << "not a class of the module";
        EXPECT_GT(place, previous) << "out of order";
        previous = place;
    }
}

// Every class of the module, 0x10020009 and 0x1002000A before 0x10020005.
TEST(AnimClassesTest, ListsEveryClassInTheOrderOfRegistration) {
    std::vector<int> listed;
    for (const SAnimClass& row : GetAnimClasses())
        listed.push_back(row.classID);
    EXPECT_EQ(listed, std::vector<int>(std::begin(FULL_ORDER), std::end(FULL_ORDER)));
}

// A creator hands its object out unheld: the one reference taken here is the
// last, and dropping it frees the object (a leak otherwise, which the
// sanitized build reports). The factory tells classes apart by run-time
// type, so two rows making objects of one class would answer for each other.
TEST(AnimClassesTest, EachCreatorMakesAFreshObjectOfAClassOfItsOwn) {
    std::set<std::type_index> types;
    for (const SAnimClass& row : GetAnimClasses()) {
        SCOPED_TRACE(::testing::Message() << std::hex << row.classID);
        ASSERT_NE(row.creator, nullptr);
        CRefPtr<IRefCount> made = row.creator();
        ASSERT_NE(made.Get(), nullptr);
        EXPECT_EQ(made->IsValid(), 1);
        const IRefCount& object = *made.Get();
        EXPECT_TRUE(types.insert(typeid(object)).second);
    }
}

}  // namespace
