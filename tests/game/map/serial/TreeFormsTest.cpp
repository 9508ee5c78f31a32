/*
 * Exercises the tree form of map records by passing values through an XML tree and back, mostly
 * with one serialize call used in both directions: the tree it is given decides whether members
 * are stored or filled. WriteTree turns such a callback into XML text, and ReadTree runs one
 * against that text. Handwritten XML supplies what a plain round trip would not show, such as
 * missing keys, numbers too wide for their member and items without keys. The small structs are
 * the records being passed, from plain members to a virtual pair.
 */
#include "game/map/serial/TreeForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TreeTestSupport.h"

namespace {

struct SScalars {
    int number = 0;
    float real = 0;
    bool flag = false;
    uint8_t byte = 0;
    uint16_t word = 0;
    std::string text;
    CVec2 point{};
    CVec3 vector{};
    std::vector<int> ints;

    void SerializeTree(IDataTree* tree) {
        SerializeTreeInt(tree, "Number", number);
        SerializeTreeFloat(tree, "Real", real);
        SerializeTreeBool(tree, "Flag", flag);
        SerializeTreeByte(tree, "Byte", byte);
        SerializeTreeShort(tree, "Word", word);
        SerializeTreeString(tree, "Text", text);
        SerializeTreeVec2(tree, "Point", point);
        SerializeTreeVec3(tree, "Vector", vector);
        SerializeTreeIntVector(tree, "Ints", ints);
    }
};

TEST(MapTreeFormsTest, ScalarsRoundTripUnderTheirKeys) {
    SScalars written;
    written.number = -7;
    written.real = 0.5f;
    written.flag = true;
    // 200 and 60000 lie above the signed limits 127 and 32767, so the upper half of each unsigned
    // range is covered.
    written.byte = 200;
    written.word = 60000;
    written.text = "Hill 203";
    written.point = {1.5f, 2.5f};
    written.vector = {3, 4, 5};
    // Unsorted on purpose of the check below: the order has to survive, not just the set of
    // numbers.
    written.ints = {3, 1, 2};
    const std::string xml = WriteTree([&](IDataTree* tree) { written.SerializeTree(tree); });

    SScalars read;
    ReadTree(xml, [&](IDataTree* tree) { read.SerializeTree(tree); });
    EXPECT_EQ(read.number, -7);
    EXPECT_EQ(read.real, 0.5f);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.byte, 200);
    EXPECT_EQ(read.word, 60000);
    EXPECT_EQ(read.text, "Hill 203");
    EXPECT_EQ(read.point.y, 2.5f);
    EXPECT_EQ(read.vector.z, 5);
    EXPECT_EQ(read.ints, (std::vector<int>{3, 1, 2}));

    // Keys a file leaves out keep the values.
    SScalars kept = written;
    // The root has neither attributes nor children, so a missing list must also leave its three
    // numbers in place instead of being emptied.
    ReadTree("<base/>", [&](IDataTree* tree) { kept.SerializeTree(tree); });
    EXPECT_EQ(kept.number, -7);
    EXPECT_EQ(kept.text, "Hill 203");
    EXPECT_EQ(kept.ints.size(), 3u);
}

TEST(MapTreeFormsTest, NarrowIntegersKeepTheirLowBitsAndBoolsAnyNonZero) {
    SScalars read;
    // -5 is not zero, so the flag is true; 300 is 256 + 44 and leaves 44 in a byte; 65537 is 65536
    // + 1 and leaves 1 in a word.
    ReadTree(R"(<base Flag="-5" Byte="300" Word="65537"/>)",
             [&](IDataTree* tree) { read.SerializeTree(tree); });
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.byte, 300 & 0xFF);
    EXPECT_EQ(read.word, 1);
}

TEST(MapTreeFormsTest, TheEmptyKeyIsTheAttributeData) {
    int number = 4;
    float real = 0.25f;
    const std::string xml = WriteTree([&](IDataTree* tree) {
        SerializeTreeInt(tree, "", number);
        SerializeTreeFloat(tree, "Real", real);
    });
    EXPECT_NE(xml.find("data=\"4\""), std::string::npos) << xml;
}

struct SEntry {
    // A default other than 0 lets the tests tell a freshly made element from one that was merely
    // zeroed.
    int value = -1;
    std::string name;
    void SerializeTree(IDataTree* tree) {
        SerializeTreeInt(tree, "Value", value);
        SerializeTreeString(tree, "Name", name);
    }
};

TEST(MapTreeFormsTest, ListsHoldOneItemPerElementAndReadingReplacesThem) {
    std::vector<SEntry> entries = {{1, "a"}, {2, "b"}};
    // The second section is empty and must still be written as an item, or the list would come
    // back with one section.
    std::vector<std::vector<int>> sections = {{4, 5}, {}};
    const std::string xml = WriteTree([&](IDataTree* tree) {
        SerializeTreeRecordVector(tree, "Entries", entries);
        SerializeTreeRecordVector(tree, "Sections", sections);
    });

    // Both lists start with three elements while the XML holds two, so reading has to shrink them
    // as well as overwrite.
    std::vector<SEntry> readEntries = {{7, "x"}, {8, "y"}, {9, "z"}};
    std::vector<std::vector<int>> readSections = {{1}, {2}, {3}};
    std::vector<SEntry> missing = {{7, "x"}};
    ReadTree(xml, [&](IDataTree* tree) {
        SerializeTreeRecordVector(tree, "Entries", readEntries);
        SerializeTreeRecordVector(tree, "Sections", readSections);
        SerializeTreeRecordVector(tree, "Missing", missing);
    });
    ASSERT_EQ(readEntries.size(), 2u);
    EXPECT_EQ(readEntries[0].value, 1);
    EXPECT_EQ(readEntries[1].name, "b");
    EXPECT_EQ(readSections, sections);
    EXPECT_EQ(missing.size(), 1u);

    // An item without keys is a default element, not what the list held.
    std::vector<SEntry> partial = {{7, "x"}, {8, "y"}};
    // The first item must give -1 and an empty name, not the 7 and "x" at that index before; the
    // second takes only its value from the XML.
    ReadTree(R"(<base><Entries><item/><item Value="3"/></Entries></base>)",
             [&](IDataTree* tree) { SerializeTreeRecordVector(tree, "Entries", partial); });
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[0].value, -1);
    EXPECT_EQ(partial[0].name, "");
    EXPECT_EQ(partial[1].value, 3);
}

struct SVirtualEntry {
    int value = 0;
    virtual ~SVirtualEntry() = default;
    virtual void Serialize(IStructureSaver* /*saver*/) {}
    virtual void SerializeTree(IDataTree* tree) { SerializeTreeInt(tree, "Value", value); }
};
struct SDerivedEntry : SVirtualEntry {
    int extra = 0;
    void SerializeTree(IDataTree* tree) override {
        // Puts Value in the same element as Extra; without this call the base member would be
        // neither written nor read.
        SVirtualEntry::SerializeTree(tree);
        SerializeTreeInt(tree, "Extra", extra);
    }
};

TEST(MapTreeFormsTest, AltRecordsAreElementsThroughTheirOwnSerializeTree) {
    SDerivedEntry entry;
    entry.value = 3;
    entry.extra = 4;
    // The static type knows nothing of Extra, so the 4 comes back only if both directions call
    // SerializeTree virtually.
    SVirtualEntry& base = entry;
    const std::string xml =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "Entry", base); });

    SDerivedEntry read;
    SVirtualEntry& readBase = read;
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "Entry", readBase); });
    EXPECT_EQ(read.value, 3);
    EXPECT_EQ(read.extra, 4);

    // A missing element leaves the record; the empty key reads the current one.
    SDerivedEntry kept;
    kept.value = 9;
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "Other", kept); });
    EXPECT_EQ(kept.value, 9);
    ReadTree(R"(<base Value="6"/>)", [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "", kept); });
    EXPECT_EQ(kept.value, 6);
}

}  // namespace
