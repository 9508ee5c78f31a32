/*
 * Checks that a list of strings comes back from an XML tree as it was written, with order and
 * empty items kept, and that a missing container changes nothing.
 */
#include "game/database/TreeForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TreeTestSupport.h"

namespace {

using CStrings = std::vector<std::string>;

// The list passed in is what the reader finds already filled, so a caller can tell replaced
// content from kept content.
CStrings ReadList(const std::string& xml, CStrings list = {}) {
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeStringVector(tree, "Missions", list); });
    return list;
}

TEST(TreeStringVectorTest, AListReadsBackAsWritten) {
    const CStrings LISTS[] = {
        {},
        {"scenarios\\demo\\first.xml"},
        {"", "two words", "<&\"'>", "\xd0\x9a\xd1\x80\xd1\x8b\xd0\xbc"},
    };
    for (const CStrings& list : LISTS) {
        // The serializer takes a list it may change, so a copy is written and `list` stays the
        // expected value.
        CStrings written = list;
        const std::string xml =
            WriteTree([&](IDataTree* tree) { SerializeTreeStringVector(tree, "Missions", written); });
        EXPECT_EQ(ReadList(xml), list) << xml;
        // Reading replaces what the list held, whatever its length.
        EXPECT_EQ(ReadList(xml, CStrings(5, "old")), list) << xml;
    }
}

TEST(TreeStringVectorTest, ItemsAreTheContainersElementsInOrder) {
    // The empty item must hold its place as an empty string, and "x" must not be picked up from
    // the other container.
    const std::string xml =
        "<base><Missions><item>b.xml</item><item/><item>a.xml</item></Missions>"
        "<Other><item>x</item></Other></base>";
    EXPECT_EQ(ReadList(xml), (CStrings{"b.xml", "", "a.xml"}));
}

TEST(TreeStringVectorTest, AnAbsentContainerLeavesTheListAsItWas) {
    EXPECT_EQ(ReadList("<base><Other><item>x</item></Other></base>", {"kept"}), CStrings{"kept"});
}

}  // namespace
