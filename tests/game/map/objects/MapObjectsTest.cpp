/*
 * Puts map object records, entrenchments, bridge lists and script areas through two stored forms,
 * a binary stream of numbered chunks and an XML tree. A record is filled, written with Save or
 * WriteTree, often compared with bytes built by hand from Chunk, Concat and Int32, then read back
 * through Open or ReadTree. The same Serialize or SerializeTree member both reads and writes, so
 * the saver or tree passed in decides the direction. Other cases feed hand-made input to pin down
 * what absent, short or unknown values do, which differs between the two forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/map/objects/EntrenchmentInfo.h"
#include "game/map/objects/MapObjectInfo.h"
#include "game/map/objects/ScriptArea.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Copies the bit pattern instead of converting the number, so 1.0f becomes the word 0x3F800000 and
// not the integer 1.
Bytes Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return Int32(static_cast<int32_t>(bits));
}

// A string is a chunk holding two more: its length in chunk 1 and its characters, without a
// terminator, in chunk 2. An empty string still gets both, the second with no bytes.
Bytes StringForm(uint8_t id, const std::string& text) {
    return Chunk(id, Concat({Chunk(1, Int32(static_cast<int32_t>(text.size()))),
                             Chunk(2, Bytes(text.begin(), text.end()))}));
}

// Exact comparison is enough because the samples are values a float holds exactly.
// Argument-dependent lookup from inside the gtest templates does not search this unnamed
// namespace, so the vectors are compared within EXPECT_TRUE.
bool operator==(const CVec3& a, const CVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool operator==(const CVec2& a, const CVec2& b) { return a.x == b.x && a.y == b.y; }

// Uses EXPECT throughout, so one run reports every field that differs. A field added to the record
// needs a line here, or the round trips would not notice its loss.
void ExpectSame(const SMapObjectInfo& read, const SMapObjectInfo& written) {
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_TRUE(read.Position == written.Position);
    EXPECT_EQ(read.Direction, written.Direction);
    EXPECT_EQ(read.Player, written.Player);
    EXPECT_EQ(read.ScriptID, written.ScriptID);
    EXPECT_EQ(read.HP, written.HP);
    EXPECT_EQ(read.FrameIndex, written.FrameIndex);
    EXPECT_EQ(read.Link, written.Link);
}

// Every field differs from its default, so one that is skipped in writing or reading shows up in a
// comparison.
SMapObjectInfo Tank() {
    SMapObjectInfo object;
    object.Name = "T-34";
    object.Position = {64.5f, 128.25f, 2.0f};
    object.Direction = 16384;
    object.Player = 1;
    object.ScriptID = 12;
    object.HP = 0.75f;
    object.FrameIndex = 3;
    // The third value is the one the XML form names LinkWith.
    object.Link = {7, true, 5};
    return object;
}

// A new object has -1 for player, script ID and frame, and full HP. These are not the values the
// binary reader gives for absent chunks, which are zeros.
TEST(MapObjectInfoTest, DefaultsPlaceNothingForAnyPlayer) {
    const SMapObjectInfo object;
    EXPECT_EQ(object.Name, "");
    EXPECT_EQ(object.Direction, 0);
    EXPECT_EQ(object.Player, -1);
    EXPECT_EQ(object.ScriptID, -1);
    EXPECT_EQ(object.HP, 1.0f);
    EXPECT_EQ(object.FrameIndex, -1);
    EXPECT_EQ(object.Link, (SMapObjectLink{0, false, 0}));
}

TEST(MapObjectInfoTest, AnObjectListHasTheseExactBytes) {
    std::vector<SMapObjectInfo> objects = {Tank(), SMapObjectInfo{}};
    // The list becomes chunk 3 and each element a chunk 1 inside it, in list order.
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, 3, objects); });
    // The link is one block of 12 bytes: four for the first number, one for the flag, three zero
    // bytes of padding and four for the last number. {7, true, 5} therefore needs the padding
    // zeros written, or equal objects would not give equal bytes.
    const Bytes tank = Concat({
        StringForm(1, "T-34"),
        Chunk(2, Concat({Float(64.5f), Float(128.25f), Float(2.0f)})),
        Chunk(3, Int32(16384)),
        Chunk(4, Int32(1)),
        Chunk(5, Int32(12)),
        Chunk(6, Float(0.75f)),
        Chunk(7, Int32(3)),
        Chunk(8, {7, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}),
    });
    // Values equal to the defaults are written too, so an untouched object still has all eight
    // chunks.
    const Bytes empty = Concat({
        StringForm(1, ""),
        Chunk(2, Bytes(12, 0)),
        Chunk(3, Int32(0)),
        Chunk(4, Int32(-1)),
        Chunk(5, Int32(-1)),
        Chunk(6, Float(1.0f)),
        Chunk(7, Int32(-1)),
        Chunk(8, Bytes(12, 0)),
    });
    EXPECT_EQ(bytes, SavedStream(Chunk(3, Concat({Chunk(1, tank), Chunk(1, empty)}))));

    // Starts longer than the stored list, so the size of 2 proves that reading replaces the
    // elements and does not append.
    std::vector<SMapObjectInfo> read(5);
    SerializeRecordVector(Open(bytes).Get(), 3, read);
    ASSERT_EQ(read.size(), 2u);
    ExpectSame(read[0], objects[0]);
    ExpectSame(read[1], objects[1]);
}

TEST(MapObjectInfoTest, TheLinkBlockIgnoresItsUnusedBytesAndReadsIntentionAsABool) {
    struct SCase {
        Bytes block;
        SMapObjectLink expected;
    };
    // Bytes 0 to 3 are the first number, byte 4 the flag, 5 to 7 are ignored and 8 to 11 are the
    // last number, lowest byte first. In the third row 0x7F reads as true and 00 00 00 80 as
    // INT32_MIN.
    const SCase cases[] = {
        {{1, 0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 2, 0, 0, 0}, {1, false, 2}},
        {{1, 0, 0, 0, 1, 0xAA, 0xBB, 0xCC, 2, 0, 0, 0}, {1, true, 2}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0, 0x80}, {-1, true, INT32_MIN}},
        // A short block gives what it holds, the rest zero.
        {{9, 0, 0, 0, 1}, {9, true, 0}},
        {{}, {0, false, 0}},
    };
    for (const SCase& test : cases) {
        // The object starts with the link {7, true, 5}, so the zeros expected from short blocks
        // must come from the read itself.
        SMapObjectInfo object = Tank();
        object.Serialize(Open(SavedStream(Chunk(8, test.block))).Get());
        EXPECT_EQ(object.Link, test.expected);
    }
    // Missing chunks of scalars read as zeros, a missing name stays.
    SMapObjectInfo object = Tank();
    // Player goes from 1 to 0 and HP from 0.75 to 0: absent scalars take neither the old value nor
    // the default.
    object.Serialize(Open(SavedStream({})).Get());
    EXPECT_EQ(object.Name, "T-34");
    EXPECT_EQ(object.Player, 0);
    EXPECT_EQ(object.HP, 0.0f);
    EXPECT_EQ(object.Link, (SMapObjectLink{0, false, 0}));
}

TEST(MapObjectInfoTest, XMLRoundTripKeepsEveryFieldAndMissingKeysKeepThem) {
    std::vector<SMapObjectInfo> objects = {Tank(), SMapObjectInfo{}};
    const std::string xml =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecordVector(tree, "Objects", objects); });
    std::vector<SMapObjectInfo> read;
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecordVector(tree, "Objects", read); });
    ASSERT_EQ(read.size(), 2u);
    ExpectSame(read[0], objects[0]);
    ExpectSame(read[1], objects[1]);

    // Keys in the table's order.
    EXPECT_LT(xml.find("<Name"), xml.find("<Position"));
    EXPECT_LT(xml.find("<Position"), xml.find("<Link"));

    SMapObjectInfo kept = Tank();
    // Only LinkWith is present, so 5 becomes 9 while 7 and true stay. The XML form leaves absent
    // keys alone, where the binary form zeroes them.
    ReadTree(R"(<base><Link LinkWith="9"/></base>)", [&](IDataTree* tree) { kept.SerializeTree(tree); });
    EXPECT_EQ(kept.Player, 1);
    EXPECT_EQ(kept.Link, (SMapObjectLink{7, true, 9}));
}

TEST(EntrenchmentInfoTest, SectionsRoundTripInBothFormsAndEmptyOnesStayWritten) {
    // The first sample has three sections with an empty one in the middle, which must keep its
    // place. The second has no sections at all.
    const std::vector<SEntrenchmentInfo> samples = {
        {{{1, 2, 3}, {}, {40}}},
        {},
    };
    for (const SEntrenchmentInfo& sample : samples) {
        // A copy is needed because the serializing members are not const: the same call could also
        // fill the record.
        SEntrenchmentInfo written = sample;
        const Bytes bytes = Save([&](IStructureSaver* saver) { written.Serialize(saver); });
        // Begins with a section holding 9, so a read that left old sections behind would fail,
        // above all for the empty sample.
        SEntrenchmentInfo read{{{9}}};
        read.Serialize(Open(bytes).Get());
        EXPECT_EQ(read, sample);

        const std::string xml = WriteTree([&](IDataTree* tree) { written.SerializeTree(tree); });
        SEntrenchmentInfo readTree{{{9}}};
        ReadTree(xml, [&](IDataTree* tree) { readTree.SerializeTree(tree); });
        EXPECT_EQ(readTree, sample);
        EXPECT_NE(xml.find("Sections"), std::string::npos) << xml;
    }
    SEntrenchmentInfo empty;
    // No sections still give chunk 1 with an empty body, which tells an empty list from an absent
    // one.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { empty.Serialize(saver); }), SavedStream(Chunk(1, {})));
    // From outside in: the list chunk, one element chunk, then the section's count of 1 and its
    // block with the value 5.
    EXPECT_EQ(Save([&](IStructureSaver* saver) {
                  SEntrenchmentInfo one{{{5}}};
                  one.Serialize(saver);
              }),
              SavedStream(Chunk(1, Chunk(1, Concat({Chunk(1, Int32(1)), Chunk(2, Int32(5))})))));
}

// The elements are plain integer vectors with no Serialize member, yet they pass through the same
// list functions as records.
TEST(BridgesTest, ABridgeListIsAListOfLinkIDLists) {
    std::vector<std::vector<int>> bridges = {{10, 11}, {12}};
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, 1, bridges); });
    std::vector<std::vector<int>> read;
    SerializeRecordVector(Open(bytes).Get(), 1, read);
    EXPECT_EQ(read, bridges);
    const std::string xml =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecordVector(tree, "Bridges", bridges); });
    // Emptied so that the XML comparison cannot pass on what the binary read left behind.
    read.clear();
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecordVector(tree, "Bridges", read); });
    EXPECT_EQ(read, bridges);
}

void ExpectSame(const SScriptArea& read, const SScriptArea& written) {
    EXPECT_EQ(read.AreaType, written.AreaType);
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_TRUE(read.Center == written.Center);
    EXPECT_TRUE(read.AABBHalfSize == written.AABBHalfSize);
    EXPECT_EQ(read.Radius, written.Radius);
}

// RECTANGLE is not the type a new area has, so its survival is visible. Both the half size and the
// radius are set because both are stored whatever the type.
SScriptArea Area() {
    SScriptArea area;
    area.AreaType = SScriptArea::RECTANGLE;
    area.Name = "Village";
    area.Center = {100, 200};
    area.AABBHalfSize = {30, 40};
    area.Radius = 12.5f;
    return area;
}

TEST(ScriptAreaTest, BothFormsRoundTripWithTheNameLast) {
    SScriptArea area = Area();
    const Bytes bytes = Save([&](IStructureSaver* saver) { area.Serialize(saver); });
    // The type is stored as the number 0 here, while the XML form writes it as the word Rectangle.
    EXPECT_EQ(bytes, SavedStream(Concat({Chunk(1, Int32(0)), Chunk(2, Concat({Float(100), Float(200)})),
                                         Chunk(3, Concat({Float(30), Float(40)})), Chunk(4, Float(12.5f)),
                                         StringForm(5, "Village")})));
    SScriptArea read;
    read.Serialize(Open(bytes).Get());
    ExpectSame(read, area);

    const std::string xml = WriteTree([&](IDataTree* tree) { area.SerializeTree(tree); });
    EXPECT_NE(xml.find("Rectangle"), std::string::npos) << xml;
    EXPECT_LT(xml.find("<Center"), xml.find("<AABBHalfSize"));
    EXPECT_LT(xml.find("<AABBHalfSize"), xml.find("<Name"));
    SScriptArea readTree;
    ReadTree(xml, [&](IDataTree* tree) { readTree.SerializeTree(tree); });
    ExpectSame(readTree, area);
}

TEST(ScriptAreaTest, OnlyTheExactTypeNamesAndStoredTypesChangeTheType) {
    struct SCase {
        const char* xml;
        int expected;
    };
    // A new area is a CIRCLE, so only the first row can show a change. Matching is case-sensitive:
    // "rectangle" is not recognised and the held type stays.
    const SCase cases[] = {
        {R"(<base><AreaType>Rectangle</AreaType></base>)", SScriptArea::RECTANGLE},
        {R"(<base><AreaType>Circle</AreaType></base>)", SScriptArea::CIRCLE},
        {R"(<base><AreaType>circle</AreaType></base>)", SScriptArea::CIRCLE},
        {R"(<base><AreaType>rectangle</AreaType></base>)", SScriptArea::CIRCLE},
        {R"(<base/>)", SScriptArea::CIRCLE},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.xml);
        std::vector<SScriptArea> areas(1);
        ReadTree(test.xml, [&](IDataTree* tree) { areas[0].SerializeTree(tree); });
        EXPECT_EQ(areas[0].AreaType, test.expected);
    }
    // A stored type outside the two leaves the one held; a missing one is 0.
    const struct {
        Bytes body;
        int expected;
    } stored[] = {{Chunk(1, Int32(1)), 1}, {Chunk(1, Int32(2)), 1}, {Chunk(1, Int32(-1)), 1}, {{}, 0}};
    // A new area holds 1, which the stored 2 and -1 leave in place. With no chunk the value reads
    // as 0, which is a valid type and so replaces the 1.
    for (const auto& test : stored) {
        SScriptArea area;
        area.Serialize(Open(SavedStream(test.body)).Get());
        EXPECT_EQ(area.AreaType, test.expected);
    }
}

}  // namespace
