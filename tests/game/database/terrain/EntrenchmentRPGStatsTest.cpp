/*
 * Checks entrenchment records: reading, the lists that sort segments into kinds, picking from
 * those lists, conversion and the checksum. Each list holds segment numbers and acts in two ways:
 * reading uses it to set the type of the segments it names, and later lookups search or pick from
 * it directly. Type and kind can therefore differ for one segment. Numbers outside the segments
 * set no type, yet remain in the lists and can still be found and picked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

// Segment i has the model "m<i>"; segment 1 carries every key.
const std::string TRENCH_SEGMENTS =
    "<Segments><item><Model>m0</Model></item>"
    "<item Coverage=\"0.5\"><Model>m1</Model><FirePlace x=\"1\" y=\"2\"/><AABBCenter x=\"3\" y=\"-4\"/>"
    "<AABBHalfSize x=\"12\" y=\"-12\" z=\"10\"/><SegmentType>03000000</SegmentType>"
    "<FirePlaces><item x=\"5\" y=\"6\"/><item x=\"7\" y=\"8\"/></FirePlaces></item>"
    "<item><Model>m2</Model><SegmentType>02000000</SegmentType></item>"
    "<item><Model>m3</Model></item></Segments>";

// Returns the record as read, with the four segments above and whichever lists the test adds. The
// types from the lists are already applied at this point.
SEntrenchmentRPGStats ReadTrench(const std::string& lists) {
    return ReadRPG<SEntrenchmentRPGStats>("MaxHP=\"500\"", TRENCH_SEGMENTS + lists);
}

TEST(EntrenchmentRPGStatsTest, DefaultsLeaveTheFourthSideOpen) {
    const SEntrenchmentRPGStats record;
    EXPECT_STREQ(record.GetTypeName(), "Entrenchment");
    EXPECT_EQ(record.MaxHP, 1000.0f);
    for (int side = 0; side < ARMOR_SIDES; ++side) {
        // Side index 4 is the one without armor; the others start with 300 as both minimum and
        // maximum.
        const int32_t armor = side == 4 ? 0 : 300;
        EXPECT_EQ(record.defences[side].MinArmor, armor) << side;
        EXPECT_EQ(record.defences[side].MaxArmor, armor) << side;
        EXPECT_EQ(record.defences[side].Silhouette, 1.0f) << side;
    }
    // A default record offers no mask, and callers have to expect null.
    EXPECT_EQ(record.GetActionMask(0), nullptr);
}

TEST(EntrenchmentRPGStatsTest, ReadsSegmentsAndTypesThemFromTheLists) {
    const SEntrenchmentRPGStats record =
        ReadTrench(NumberList("Lines", "0 1") + NumberList("FirePlaces", "3") + NumberList("Arcs", "1") +
                   NumberList("Terminators", ""));
    EXPECT_EQ(record.MaxHP, 500.0f);
    ASSERT_EQ(record.Segments.size(), 4u);
    const SEntrenchmentRPGStats::SSegment& segment = record.Segments[1];
    EXPECT_EQ(segment.Model, "m1");
    EXPECT_EQ(segment.FirePlace.x, 1.0f);
    EXPECT_EQ(segment.FirePlace.y, 2.0f);
    EXPECT_EQ(segment.AABBCenter.y, -4.0f);
    EXPECT_EQ(segment.AABBHalfSize.z, 10.0f);
    EXPECT_EQ(segment.Coverage, 0.5f);
    ASSERT_EQ(segment.FirePlaces.size(), 2u);
    EXPECT_EQ(segment.FirePlaces[1].x, 7.0f);
    EXPECT_EQ(record.Lines, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(record.FirePlaces, (std::vector<int32_t>{3}));
    EXPECT_TRUE(record.Terminators.empty());
    // Named in "Lines" and "Arcs": the arc type, the line kind.
    EXPECT_EQ(segment.SegmentType, 3);
    // The kind comes from searching the lists, with Lines ahead of Arcs, while the type is set by
    // the list applied last. That is why segment 1, named in both, is a line with the arc type.
    EXPECT_EQ(record.GetSegmentKind(1), ENTRENCHMENT_LINE);
    // Segment 2 is named by no list: it keeps the type 2 from its own text, but has no kind.
    // Segment 3 gave no type and gets 1 from the FirePlaces list.
    const struct {
        int32_t segment, type, kind;
    } cases[] = {{0, 0, ENTRENCHMENT_LINE}, {2, 2, NO_PART}, {3, 1, ENTRENCHMENT_FIRE_PLACE}};
    for (const auto& c : cases) {
        EXPECT_EQ(record.Segments[c.segment].SegmentType, c.type) << c.segment;  // 2: as the file gives it
        EXPECT_EQ(record.GetSegmentKind(c.segment), c.kind) << c.segment;
    }
}

// The list numbers lie far beyond the four segments on purpose. Picking returns them as they
// stand, so a caller must check the number before using it as an index.
TEST(EntrenchmentRPGStatsTest, PicksFromTheListOfTheKind) {
    const SEntrenchmentRPGStats record =
        ReadTrench(NumberList("Lines", "10 11 12") + NumberList("FirePlaces", "20") +
                   NumberList("Terminators", "30 31") + NumberList("Arcs", "40"));
    // The index is wrapped by the list's length and stored back: 7 over three lines is 1 and picks
    // 11, and 3 over two terminators is 1 and picks 31. A value that is none of the kinds gives
    // NO_PART and leaves the index at 7.
    const struct {
        int32_t kind;
        unsigned index, indexAfter;
        int32_t picked;
    } cases[] = {
        {ENTRENCHMENT_LINE, 7, 1, 11},
        {ENTRENCHMENT_LINE, 2, 2, 12},
        {ENTRENCHMENT_FIRE_PLACE, 5, 0, 20},
        {ENTRENCHMENT_TERMINATOR, 3, 1, 31},
        {ENTRENCHMENT_ARC, 0, 0, 40},
        {3, 7, 7, NO_PART},
        {0, 7, 7, NO_PART},
        {16, 7, 7, NO_PART},
    };
    for (const auto& c : cases) {
        unsigned index = c.index;
        EXPECT_EQ(record.PickSegment(c.kind, &index), c.picked) << c.kind << " " << c.index;
        EXPECT_EQ(index, c.indexAfter) << c.kind << " " << c.index;
    }
    // A null index asks for a random pick. The seeded number is wrapped by the length, so 32767
    // modulo 3 is 1 and gives 11.
    for (int r : {0, 1, 2, 32767}) {
        SeedNextRand(r);
        EXPECT_EQ(record.PickSegment(ENTRENCHMENT_LINE, nullptr), 10 + r % 3) << r;
    }
}

// An empty list has no length to wrap by, so nothing is picked and the index stays as it was. A
// list that the text leaves out behaves like one given empty.
TEST(EntrenchmentRPGStatsTest, EmptyListsGiveNothingToPick) {
    const SEntrenchmentRPGStats record = ReadTrench(NumberList("Lines", ""));
    unsigned index = 5;
    EXPECT_EQ(record.PickSegment(ENTRENCHMENT_LINE, &index), NO_PART);
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(record.PickSegment(ENTRENCHMENT_ARC, nullptr), NO_PART);
}

TEST(EntrenchmentRPGStatsTest, SegmentNumbersOutsideTheSegmentsTypeNothing) {
    // With four segments, 4 is the first number past the end. The 0 that follows the bad number in
    // Arcs still takes effect, so one bad entry does not stop the rest of the list.
    const SEntrenchmentRPGStats record =
        ReadTrench(NumberList("Lines", "-1 4 2147483647") + NumberList("Arcs", "-2147483648 0"));
    EXPECT_EQ(record.Segments[0].SegmentType, 3);
    EXPECT_EQ(record.Segments[1].SegmentType, 3);  // as the file gives it
    EXPECT_EQ(record.Segments[3].SegmentType, 0);
    // The kind is a search by value and does not ask whether such a segment exists.
    EXPECT_EQ(record.GetSegmentKind(4), ENTRENCHMENT_LINE);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as one negated int literal.
    EXPECT_EQ(record.GetSegmentKind(-2147483647 - 1), ENTRENCHMENT_ARC);
}

// Plane coordinates are multiplied by 1.4142135, raised by 0.3 and cut toward zero. The offset
// makes the signs uneven: 12 becomes 17, but -12 gives -16.67 and becomes -16. The height is
// scaled without rounding, and Coverage is left alone.
TEST(EntrenchmentRPGStatsTest, ConversionScalesEveryPointAndTheHeight) {
    SEntrenchmentRPGStats record = ReadTrench("");
    record.PostLoad();
    const SEntrenchmentRPGStats::SSegment& segment = record.Segments[1];
    EXPECT_EQ(segment.FirePlace.x, 1.0f);  // 1.71
    EXPECT_EQ(segment.FirePlace.y, 3.0f);  // 3.13
    EXPECT_EQ(segment.AABBCenter.x, 4.0f);
    EXPECT_EQ(segment.AABBCenter.y, -5.0f);  // -5.36 toward zero
    EXPECT_EQ(segment.AABBHalfSize.x, 17.0f);
    EXPECT_EQ(segment.AABBHalfSize.y, -16.0f);
    EXPECT_EQ(segment.AABBHalfSize.z, 14.142136f);  // 10 * 1.4142135, to float
    EXPECT_EQ(segment.FirePlaces[0].x, 7.0f);
    EXPECT_EQ(segment.FirePlaces[1].y, 11.0f);
    EXPECT_EQ(segment.Coverage, 0.5f);
}

// A segment with no points: its type alone.
uint32_t BareSegmentValue(int32_t type) {
    // Eight zero floats stand for the fire place, the box center, the three half sizes and the
    // coverage. With no further fire places, the type follows at once.
    SImage image;
    for (int i = 0; i < 8; ++i)
        image.Float(0);
    return image.Int(type).Crc(0);
}

TEST(EntrenchmentRPGStatsTest, CheckValueFoldsListsSegmentsAndHitPoints) {
    SEntrenchmentRPGStats record = ReadTrench(NumberList("Lines", "1 0") + NumberList("Arcs", "2"));
    record.PostLoad();
    SImage lists;
    // The numbers of the lists run on without lengths or separators, Lines before Arcs, and in the
    // order of the text, 1 before 0.
    lists.Int(1).Int(0).Int(2);
    SImage second;  // converted points, the line type
    second.Float(1).Float(3).Float(4).Float(-5).Float(17).Float(-16).Float(14.142136f).Float(0.5f);
    // The two extra fire places (5, 6) and (7, 8) after conversion, placed between the coverage
    // and the type. The type is 0 although the text gave 3, because the Lines list names this
    // segment.
    second.Float(7).Float(8).Float(10).Float(11).Int(0);
    // Twelve floats and one int of four bytes each.
    EXPECT_EQ(second.bytes.size(), 52u);
    SImage hitPoints;
    hitPoints.Float(500).Float(1);
    for (int side = 0; side < ARMOR_SIDES; ++side)
        hitPoints.Int(side == 4 ? 0 : 300).Int(side == 4 ? 0 : 300).Float(1);
    uint32_t value = FoldOf(lists.Crc(0), BareSegmentValue(0));
    value = FoldOf(value, second.Crc(0));
    // Segment 2 gave type 2 in its text, but the Arcs list turns it into 3.
    value = FoldOf(value, BareSegmentValue(3));
    value = FoldOf(value, BareSegmentValue(0));
    const uint32_t expected = FoldOf(value, hitPoints.Crc(0));
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), expected);
    // UpdateCheckSum returns the same value as CalcCheckSum.
    EXPECT_EQ(static_cast<uint32_t>(record.UpdateCheckSum()), expected);
}

TEST(EntrenchmentRPGStatsTest, WrittenRecordsReadBackAlike) {
    SEntrenchmentRPGStats written = ReadTrench(NumberList("Lines", "2") + NumberList("Terminators", "0"));
    const std::string text = WriteRecordText(written, "RPG");
    SEntrenchmentRPGStats read;
    ReadRecordText(read, text, "RPG");
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum()) << text;
    // The model names are not in the checksum image, so one is checked on its own.
    EXPECT_EQ(read.Segments[1].Model, "m1");
    EXPECT_EQ(read.Segments[2].SegmentType, 0);
    // This 2 belongs to segment 0, which the Terminators list names. Segment 2 had it in the
    // source text, but the Lines list set that one to 0 before writing.
    EXPECT_NE(text.find("<SegmentType>02000000</SegmentType>"), std::string::npos) << text;
}

}  // namespace
