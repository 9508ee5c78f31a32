/*
 * Checks the two saved forms of the AI's map record, a binary chunk stream and an XML tree,
 * against each other and against bytes built by hand. TwoSides makes the sample, SaveInfo and
 * WriteInfo turn a record into either form, and the tests read those forms back through the same
 * serializing calls. Records are mostly compared by saving them again and comparing the bytes, so
 * a difference in any saved member shows. The last tests cover values too wide for their field,
 * and input that lacks the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/aigeneral/AIGeneralMapInfo.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Writing and reading must use the same id; a stream holding only chunk 3 counts as one without
// this record.
constexpr uint8_t AI_GENERAL_CHUNK = 21;

// Two sides, the first with one parcel of two reinforcement points, neither
// with mobile reinforcements.
SAIGeneralMapInfo TwoSides() {
    SAIGeneralParcelInfo parcel;
    parcel.Center = {640.0f, 1280.0f};
    // 49152 and the 65535 below lie above 32767, so a reader that took directions as signed 16-bit
    // numbers would give -16384 and -1 and fail the tests.
    parcel.Direction = 49152;
    parcel.Type = 2;
    parcel.Radius = 512.0f;
    parcel.ReinforcePoints.resize(2);
    parcel.ReinforcePoints[0].Center = {100.0f, 200.0f};
    parcel.ReinforcePoints[0].Direction = 16384;
    parcel.ReinforcePoints[1].Center = {300.0f, 400.0f};
    parcel.ReinforcePoints[1].Direction = 65535;
    SAIGeneralMapInfo info;
    // The second side stays as resize makes it, which puts a side with empty lists into the
    // expected bytes.
    info.Sides.resize(2);
    info.Sides[0].Parcels = {parcel};
    return info;
}

// The serializer needs an object it can change, because the same call also reads. Taking a copy
// lets callers pass a const record.
Bytes SaveInfo(SAIGeneralMapInfo info) {
    return Save([&](IStructureSaver* saver) { SerializeRecordAlt(saver, AI_GENERAL_CHUNK, info); });
}
std::string WriteInfo(SAIGeneralMapInfo info) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "AIGeneral", info); });
}

// An item of a list is a chunk 1. The direction takes two bytes, low byte first: 16384 is 0x4000
// and is stored as 00 40.
Bytes ReinforcePointBytes(float x, float y, uint16_t direction) {
    return Chunk(1, Concat({Chunk(1, Concat({Float(x), Float(y)})), Chunk(2, Int16(direction))}));
}

TEST(AIGeneralMapInfoTest, TwoSidesHaveTheseExactBytes) {
    // The outer chunk 1 marks the list item, the ids 1 to 5 inside it the parcel's members.
    const Bytes parcel = Chunk(1, Concat({
                                      Chunk(1, Concat({Float(640.0f), Float(1280.0f)})),
                                      Chunk(2, Int16(49152)),
                                      Chunk(3, Int32(2)),
                                      Chunk(4, Float(512.0f)),
                                      Chunk(5, Concat({ReinforcePointBytes(100.0f, 200.0f, 16384),
                                                       ReinforcePointBytes(300.0f, 400.0f, 65535)})),
                                  }));
    // An empty raw vector still writes its count of 0 but no block, while an empty list of parcels
    // is a chunk 2 without content, as in side1.
    const Bytes noNumbers = Chunk(1, Chunk(1, Int32(0)));
    const Bytes side0 = Chunk(1, Concat({noNumbers, Chunk(2, parcel)}));
    const Bytes side1 = Chunk(1, Concat({noNumbers, Chunk(2, {})}));
    const Bytes bytes = SaveInfo(TwoSides());
    // Both sides carry the id 1, so only their order tells them apart.
    EXPECT_EQ(bytes, SavedStream(Chunk(AI_GENERAL_CHUNK, Chunk(1, Concat({side0, side1})))));

    SAIGeneralMapInfo read;
    SerializeRecordAlt(Open(bytes).Get(), AI_GENERAL_CHUNK, read);
    EXPECT_EQ(SaveInfo(read), bytes);
}

// Both forms keep every member; the numbers of a side are a raw vector.
TEST(AIGeneralMapInfoTest, BothFormsKeepEverySide) {
    SAIGeneralMapInfo info = TwoSides();
    // -1 and 70000 do not fit an unsigned 16-bit number, so they show that these numbers keep
    // their full width.
    info.Sides[1].MobileReinforcement = {5, -1, 70000};
    // An empty side at the end must be kept too, since a side is known by its index.
    info.Sides.emplace_back();

    SAIGeneralMapInfo binary;
    SerializeRecordAlt(Open(SaveInfo(info)).Get(), AI_GENERAL_CHUNK, binary);
    SAIGeneralMapInfo xml;
    ReadTree(WriteInfo(info), [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "AIGeneral", xml); });
    for (const SAIGeneralMapInfo* read : {&binary, &xml}) {
        ASSERT_EQ(read->Sides.size(), 3u);
        EXPECT_EQ(read->Sides[1].MobileReinforcement, (std::vector<int>{5, -1, 70000}));
        ASSERT_EQ(read->Sides[0].Parcels.size(), 1u);
        const SAIGeneralParcelInfo& parcel = read->Sides[0].Parcels[0];
        EXPECT_EQ(parcel.Center.y, 1280.0f);
        EXPECT_EQ(parcel.Direction, 49152);
        EXPECT_EQ(parcel.Type, 2);
        EXPECT_EQ(parcel.Radius, 512.0f);
        ASSERT_EQ(parcel.ReinforcePoints.size(), 2u);
        EXPECT_EQ(parcel.ReinforcePoints[1].Center.x, 300.0f);
        EXPECT_EQ(parcel.ReinforcePoints[1].Direction, 65535);
        // Covers the members not named above, such as Center.x of the parcel.
        EXPECT_EQ(SaveInfo(*read), SaveInfo(info));
    }
}

// Directions keep 16 bits; a list read replaces the sides the map had.
TEST(AIGeneralMapInfoTest, XMLDirectionsKeepSixteenBitsAndListsReplaceSides) {
    SAIGeneralMapInfo info = TwoSides();
    // Five sides before the read and three in the text: the list has to shrink, and the empty
    // first item has to drop the parcel that side 0 held.
    info.Sides.resize(5);
    ReadTree(
        "<base><AIGeneral><Sides><item/><item><Parcels><item Direction=\"70000\">"
        "<ReinforcePoints><item Direction=\"-1\"/></ReinforcePoints></item></Parcels></item>"
        "<item/></Sides></AIGeneral></base>",
        [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "AIGeneral", info); });
    ASSERT_EQ(info.Sides.size(), 3u);
    EXPECT_TRUE(info.Sides[0].Parcels.empty());
    ASSERT_EQ(info.Sides[1].Parcels.size(), 1u);
    // 70000 - 65536 = 4464; below, -1 wraps to 65535 in the same way.
    EXPECT_EQ(info.Sides[1].Parcels[0].Direction, 4464);
    ASSERT_EQ(info.Sides[1].Parcels[0].ReinforcePoints.size(), 1u);
    EXPECT_EQ(info.Sides[1].Parcels[0].ReinforcePoints[0].Direction, 65535);
    // Side 1 had no parcels, so this one is new, and its missing Radius attribute leaves 0.
    EXPECT_EQ(info.Sides[1].Parcels[0].Radius, 0.0f);
}

// A missing element or chunk leaves the sides as they were.
TEST(AIGeneralMapInfoTest, AMissingRecordLeavesTheSides) {
    SAIGeneralMapInfo info = TwoSides();
    const Bytes kept = SaveInfo(info);
    // Four ways to be missing: no such chunk, a chunk without content, no such element, and an
    // element without children. None of them may empty the list.
    SerializeRecordAlt(Open(SavedStream(Chunk(3, {}))).Get(), AI_GENERAL_CHUNK, info);
    SerializeRecordAlt(Open(SavedStream(Chunk(AI_GENERAL_CHUNK, {}))).Get(), AI_GENERAL_CHUNK, info);
    ReadTree("<base><Other/></base>",
             [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "AIGeneral", info); });
    ReadTree("<base><AIGeneral/></base>",
             [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, "AIGeneral", info); });
    EXPECT_EQ(SaveInfo(info), kept);
}

}  // namespace
