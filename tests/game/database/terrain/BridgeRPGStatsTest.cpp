/*
 * Checks bridge records: reading segments, the three span layouts and the effect points, finding
 * segments through spans, converting to game units, the checksum and the round trip through text.
 * Spans refer to segments by number, and reading the record also marks each named segment as slab
 * or girder, before PostLoad is run. The shared text constants describe one bridge whose numbers
 * are reused in nearly every expectation, so a change to them moves many results. Lookups by span
 * use the intact layout, while picks and kinds can be asked of a given layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/database/terrain/BridgeRPGStats.h"
#include "tests/game/database/terrain/TerrainTestSupport.h"

namespace {

// Three segments with frame indices 4, 5 and 6, which later identify them in the checksum. The
// first carries a passability mask two wide and one high, whose hex text 0708 gives the bytes 7
// and 8. The other two leave their masks and points at the defaults.
const std::string BRIDGE_SEGMENTS =
    "<Segments><item FrameIndex=\"4\"><Passability><item size_x=\"2\" "
    "size_y=\"1\"/><item>0708</item></Passability>"
    "<Origin x=\"12\" y=\"2\"/><VisOrigin x=\"3\" y=\"-4\"/><Model>slab</Model><RelPos x=\"1\" y=\"2\" "
    "z=\"3\"/></item>"
    "<item FrameIndex=\"5\"><Model>g1</Model></item><item "
    "FrameIndex=\"6\"><Model>g2</Model></item></Segments>";

// The three numbers are indices into Segments; a negative one names no segment. Width and length
// are the same for every span built here.
std::string Span(const std::string& slab, const std::string& back, const std::string& front) {
    return "<item Slab=\"" + slab + "\" BackGirder=\"" + back + "\" FrontGirder=\"" + front +
           "\" Width=\"1.5\" Length=\"8\"/>";
}

// A layout of the spans given, the span numbers of its three lists apart by spaces.
std::string Layout(const std::string& spans, const std::string& begins, const std::string& lines,
                   const std::string& ends) {
    // The same four lists serve every layout. The intact one stands directly in the record, while
    // the caller wraps the other two in Damaged and Destroyed.
    return "<Spans>" + spans + "</Spans>" + NumberList("Begins", begins) + NumberList("Lines", lines) +
           NumberList("Ends", ends);
}

// Between the layouts the list numbers differ, 0 and 1 for intact, 5 to 9 for damaged and 10 for
// destroyed, so a picked number tells which layout it came from. The intact Ends and the destroyed
// Begins and Lines are empty on purpose for the cases with nothing to pick.
const std::string LAYOUTS = Layout(Span("0", "-1", "2") + Span("2", "-5", "-1"), "0", "1 0", "") +
                            "<Damaged>" + Layout(Span("1", "-1", "-1"), "5", "6 7 8", "9") +
                            "</Damaged><Destroyed>" + Layout("", "", "", "10") + "</Destroyed>";

// The first smoke point is an empty item and shows the defaults; the second sets a negative
// direction, used to check the sign in the conversion to radians.
const std::string EFFECTS =
    "<FirePoints><item Direction=\"180\" VerticalAngle=\"90\"><Position x=\"12\" y=\"1\" z=\"10\"/>"
    "<FireEffect>fire</FireEffect><PicturePosition x=\"3\" y=\"4\"/><WorldPosition x=\"5\" y=\"6\" z=\"7\"/>"
    "</item></FirePoints><SmokePoints><item/><item "
    "Direction=\"-90\"/></SmokePoints><SmokeEffect>smoke</SmokeEffect>"
    "<DirExplosionEffect>boom</DirExplosionEffect>";

SBridgeRPGStats ReadBridge(const std::string& children = BRIDGE_SEGMENTS + LAYOUTS + EFFECTS) {
    // Returns the record as read, without PostLoad. The direction is written as four bytes in hex,
    // lowest first, so 05 01 00 00 is 0x105.
    return ReadRPG<SBridgeRPGStats>("AIClasses=\"6\"", "<Direction>05010000</Direction>" + children);
}

TEST(BridgeRPGStatsTest, ReadsSegmentsLayoutsAndEffects) {
    const SBridgeRPGStats record = ReadBridge();
    EXPECT_STREQ(record.GetTypeName(), "Bridge");
    EXPECT_EQ(record.Direction, 0x105);
    ASSERT_EQ(record.Segments.size(), 3u);
    const SBridgeRPGStats::SSegment& slab = record.Segments[0];
    EXPECT_EQ(slab.Passability.Row(0)[1], 0x08);
    EXPECT_EQ(slab.Origin.x, 12.0f);
    EXPECT_EQ(slab.VisOrigin.y, -4.0f);
    EXPECT_EQ(slab.Model, "slab");
    EXPECT_EQ(slab.FrameIndex, 4);
    EXPECT_EQ(slab.RelPos.z, 3.0f);
    // The intact layout has no element of its own: its lists are read from the top level of the
    // record.
    const SBridgeRPGStats::SSpans& intact = record.layouts[BRIDGE_INTACT];
    ASSERT_EQ(intact.Spans.size(), 2u);
    EXPECT_EQ(intact.Spans[0].BackGirder, -1);
    EXPECT_EQ(intact.Spans[0].FrontGirder, 2);
    EXPECT_EQ(intact.Spans[1].Width, 1.5f);
    EXPECT_EQ(intact.Spans[1].Length, 8.0f);
    EXPECT_EQ(intact.Lines, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(record.layouts[BRIDGE_DAMAGED].Lines, (std::vector<int32_t>{6, 7, 8}));
    EXPECT_TRUE(record.layouts[BRIDGE_DESTROYED].Spans.empty());
    EXPECT_EQ(record.layouts[BRIDGE_DESTROYED].Ends, (std::vector<int32_t>{10}));
    ASSERT_EQ(record.FirePoints.size(), 1u);
    const SBridgeRPGStats::SFirePoint& fire = record.FirePoints[0];
    EXPECT_EQ(fire.Direction, 180.0f);
    EXPECT_EQ(fire.FireEffect, "fire");
    EXPECT_EQ(fire.PicturePosition.y, 4.0f);
    EXPECT_EQ(fire.WorldPosition.z, 7.0f);
    ASSERT_EQ(record.SmokePoints.size(), 2u);
    EXPECT_EQ(record.SmokePoints[0].VerticalAngle, 78.0f);
    EXPECT_EQ(record.SmokeEffect, "smoke");
    EXPECT_EQ(record.DirExplosionEffect, "boom");
}

// Spans are applied in order and a later one overwrites an earlier mark. Span {0, -1, 2} makes
// segment 2 a girder, then {2, -5, -1} names it as a slab. Negative girder numbers mark nothing.
TEST(BridgeRPGStatsTest, SpansMarkTheirSlabsAndGirders) {
    const SBridgeRPGStats record = ReadBridge();
    // Span {0, -1, 2} of the intact layout, then {2, -5, -1}; span {1, -1, -1} of the damaged layout.
    EXPECT_EQ(record.Segments[0].kind, BRIDGE_SLAB);
    EXPECT_EQ(record.Segments[1].kind, BRIDGE_SLAB);
    EXPECT_EQ(record.Segments[2].kind, BRIDGE_SLAB);  // the later span made it a slab again
    const SBridgeRPGStats girders = ReadBridge(BRIDGE_SEGMENTS + Layout(Span("0", "-1", "2"), "", "", ""));
    EXPECT_EQ(girders.Segments[0].kind, BRIDGE_SLAB);
    // A segment named by no span keeps the default kind, which is slab.
    EXPECT_EQ(girders.Segments[1].kind, BRIDGE_SLAB);  // named by no span
    EXPECT_EQ(girders.Segments[2].kind, BRIDGE_GIRDER);
}

// With three segments the valid numbers are 0 to 2. The slabs 3 and -1 and both int32 limits are
// skipped, while the valid girders 1 and 2 of the same spans are still marked.
TEST(BridgeRPGStatsTest, SegmentNumbersOutsideTheSegmentsMarkNothing) {
    const SBridgeRPGStats record = ReadBridge(
        BRIDGE_SEGMENTS + Layout(Span("3", "1", "-2147483648") + Span("-1", "2147483647", "2"), "", "", ""));
    EXPECT_EQ(record.Segments[0].kind, BRIDGE_SLAB);
    EXPECT_EQ(record.Segments[1].kind, BRIDGE_GIRDER);
    EXPECT_EQ(record.Segments[2].kind, BRIDGE_GIRDER);
    EXPECT_EQ(record.GetOrigin(0), nullptr);  // span 0's slab does not exist
    // Span 1 exists, but its slab number is -1, so there is no mask to point to.
    EXPECT_EQ(record.GetVisibility(1), nullptr);
}

TEST(BridgeRPGStatsTest, MasksOfASpanAreThoseOfItsSlab) {
    const SBridgeRPGStats record = ReadBridge();
    // Span 0 names slab 0 and span 1 names slab 2. The second pair shows that the span number is
    // not itself used as the segment number.
    const struct { int span, slab; } cases[] = {{0, 0}, {1, 2}};
    for (const auto& c : cases) {
        // Compares addresses: the getters return pointers into the record's own Segments, so they
        // hold only while the record lives and that list is unchanged.
        EXPECT_EQ(record.GetOrigin(c.span), &record.Segments[c.slab].Origin);
        EXPECT_EQ(record.GetPassability(c.span), &record.Segments[c.slab].Passability);
        EXPECT_EQ(record.GetVisOrigin(c.span), &record.Segments[c.slab].VisOrigin);
        EXPECT_EQ(record.GetVisibility(c.span), &record.Segments[c.slab].Visibility);
    }
    // The intact layout has two spans, so 2 is the first number past the end.
    for (int span : {2, -1}) {
        EXPECT_EQ(record.GetOrigin(span), nullptr);
        EXPECT_EQ(record.GetPassability(span), nullptr);
        EXPECT_EQ(record.GetVisOrigin(span), nullptr);
        EXPECT_EQ(record.GetVisibility(span), nullptr);
    }
}

TEST(BridgeRPGStatsTest, PicksAndKindsOfSpansByLayout) {
    const SBridgeRPGStats record = ReadBridge();
    // The index is wrapped by the length of the list and written back: 7 over the three damaged
    // lines is 1, which picks 7 from 6 7 8. An empty list, an unknown kind or a layout outside the
    // three gives NO_PART and leaves the index alone.
    const struct {
        int32_t kind, layout;
        unsigned index, indexAfter;
        int32_t picked;
    } picks[] = {
        {BRIDGE_BEGIN, BRIDGE_INTACT, 3, 0, 0},
        {BRIDGE_LINE, BRIDGE_INTACT, 3, 1, 0},
        {BRIDGE_LINE, BRIDGE_DAMAGED, 7, 1, 7},
        {BRIDGE_END, BRIDGE_DAMAGED, 2, 0, 9},
        {BRIDGE_END, BRIDGE_DESTROYED, 0, 0, 10},
        {BRIDGE_END, BRIDGE_INTACT, 2, 2, NO_PART},  // empty
        {BRIDGE_LINE, BRIDGE_DESTROYED, 2, 2, NO_PART},
        {3, BRIDGE_INTACT, 2, 2, NO_PART},
        {8, BRIDGE_INTACT, 2, 2, NO_PART},
        {BRIDGE_BEGIN, 3, 2, 2, NO_PART},
        {BRIDGE_BEGIN, -1, 2, 2, NO_PART},
    };
    for (const auto& c : picks) {
        unsigned index = c.index;
        EXPECT_EQ(record.PickSpanSegment(c.kind, c.layout, &index), c.picked) << c.kind << " " << c.layout;
        EXPECT_EQ(index, c.indexAfter) << c.kind << " " << c.layout;
    }
    unsigned index = 5;
    EXPECT_EQ(record.PickSpanSegment(BRIDGE_LINE, &index), 0);  // the intact layout
    EXPECT_EQ(index, 1u);
    // Without an index the next random number is used in the same way: 4 modulo 3 is 1, the second
    // damaged line.
    SeedNextRand(4);
    EXPECT_EQ(record.PickSpanSegment(BRIDGE_LINE, BRIDGE_DAMAGED), 7);
    // The kind is found by looking for the span number in the lists of that layout. In the intact
    // layout 0 stands in both Begins and Lines, and Begins wins. 9 is known in the damaged layout
    // but not in the intact one.
    const struct {
        int32_t value, layout, kind;
    } kinds[] = {
        {0, BRIDGE_INTACT, BRIDGE_BEGIN},
        {1, BRIDGE_INTACT, BRIDGE_LINE},
        {9, BRIDGE_DAMAGED, BRIDGE_END},
        {9, BRIDGE_INTACT, NO_PART},
        {10, BRIDGE_DESTROYED, BRIDGE_END},
        {0, 3, NO_PART},
        {0, -1, NO_PART},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(record.GetSpanKind(c.value, c.layout), c.kind) << c.value << " " << c.layout;
}

// As with other containers here, giving DirExplosions replaces the defaults instead of adding to
// them, so two items give two, not seven.
TEST(BridgeRPGStatsTest, DirectedExplosionsKeepFiveDefaultsUnlessTheFileGivesThem) {
    const SBridgeRPGStats defaults = ReadBridge();
    ASSERT_EQ(defaults.DirExplosions.size(), 5u);
    for (const SBridgeRPGStats::SDirExplosion& explosion : defaults.DirExplosions) {
        EXPECT_EQ(explosion.VerticalAngle, 78.0f);
        EXPECT_EQ(explosion.Direction, 0.0f);
        EXPECT_EQ(explosion.Position.x, 0.0f);
    }
    const SBridgeRPGStats given = ReadBridge(
        "<DirExplosions><item Direction=\"45\"><Position x=\"1\" y=\"1\" z=\"1\"/><FireEffect>no</FireEffect>"
        "</item><item/></DirExplosions>");
    ASSERT_EQ(given.DirExplosions.size(), 2u);
    EXPECT_EQ(given.DirExplosions[0].Direction, 45.0f);
    EXPECT_EQ(given.DirExplosions[0].Position.z, 1.0f);
    EXPECT_EQ(given.DirExplosions[1].VerticalAngle, 78.0f);
    SBridgeRPGStats written = given;
    // This record has no fire points, so a FireEffect in the text could come only from the
    // directed explosion whose item named one. It is neither kept nor written.
    EXPECT_EQ(WriteRecordText(written, "RPG").find("FireEffect"), std::string::npos);
}

// Ground points are multiplied by 1.4142135, raised by 0.3 and cut toward zero: 12 gives 17.27 and
// then 17, while -4 gives -5.36 and then -5. Heights are scaled without rounding, so 10 becomes
// 14.142136. Angles go from degrees to radians.
TEST(BridgeRPGStatsTest, ConversionTurnsDegreesAndPointsIntoGameUnits) {
    SBridgeRPGStats record = ReadBridge();
    record.PostLoad();
    // The text gave 6; conversion clears it for a bridge.
    EXPECT_EQ(record.AIClasses, 0);
    EXPECT_EQ(record.Segments[0].Origin.x, 17.0f);
    EXPECT_EQ(record.Segments[0].Origin.y, 3.0f);
    EXPECT_EQ(record.Segments[0].VisOrigin.y, -5.0f);
    EXPECT_EQ(record.Segments[0].RelPos.x, 1.0f);  // as read
    const SBridgeRPGStats::SFirePoint& fire = record.FirePoints[0];
    EXPECT_EQ(fire.VerticalAngle, 1.5707964f);
    EXPECT_EQ(fire.Direction, 3.1415927f);
    EXPECT_EQ(fire.Position.x, 17.0f);
    EXPECT_EQ(fire.Position.y, 1.0f);
    EXPECT_EQ(fire.Position.z, 14.142136f);
    EXPECT_EQ(fire.PicturePosition.x, 3.0f);  // as read
    EXPECT_EQ(fire.WorldPosition.x, 5.0f);
    EXPECT_EQ(record.SmokePoints[0].VerticalAngle, 1.3613569f);  // 78 degrees
    EXPECT_EQ(record.SmokePoints[1].Direction, -1.5707964f);
    // The last of the five default explosions, converted although the text named none.
    EXPECT_EQ(record.DirExplosions[4].VerticalAngle, 1.3613569f);
}

TEST(BridgeRPGStatsTest, CheckValueFoldsDirectionSegmentsAndTheStaticObject) {
    SBridgeRPGStats record = ReadBridge(BRIDGE_SEGMENTS + Layout(Span("0", "-1", "2"), "", "", ""));
    record.PostLoad();
    SImage slab;
    // The kind comes first, then the mask's two bytes, the converted origin and visibility origin,
    // and the frame index. The model name and RelPos, though set for this segment, are not part of
    // the image.
    slab.Int(BRIDGE_SLAB).Byte(7).Byte(8).Float(17).Float(3).Float(4).Float(-5).Int(4);
    SImage plain;
    plain.Int(BRIDGE_SLAB).Float(0).Float(0).Float(0).Float(0).Int(5);
    SImage girder;
    girder.Int(BRIDGE_GIRDER).Float(0).Float(0).Float(0).Float(0).Int(6);
    // The folding starts from the CRC of the direction alone, takes the segments in list order and
    // ends with the static object's value.
    uint32_t value = FoldOf(SImage().Int(0x105).Crc(0), slab.Crc(0));
    value = FoldOf(FoldOf(value, plain.Crc(0)), girder.Crc(0));
    const uint32_t expected = FoldOf(value, DefaultStaticObjectValue(0));
    EXPECT_EQ(static_cast<uint32_t>(record.CalcCheckSum()), expected);
    // Layouts and effects take no part.
    SBridgeRPGStats other =
        ReadBridge(BRIDGE_SEGMENTS + Layout(Span("0", "-1", "2"), "0", "0", "") + "<Damaged>" +
                   Layout(Span("0", "-1", "2"), "0", "", "") + "</Damaged>" + EFFECTS);
    // The added damaged span names the same slab and girder as the intact one. Another choice
    // could change the kind of a segment, and through it the checksum.
    other.PostLoad();
    EXPECT_EQ(static_cast<uint32_t>(other.CalcCheckSum()), expected);
}

TEST(BridgeRPGStatsTest, WrittenRecordsReadBackAlike) {
    // Both records stay unconverted, so the checksums compare the file's own numbers.
    SBridgeRPGStats written = ReadBridge();
    const std::string text = WriteRecordText(written, "RPG");
    SBridgeRPGStats read;
    ReadRecordText(read, text, "RPG");
    EXPECT_EQ(read.CalcCheckSum(), written.CalcCheckSum()) << text;
    // Layouts and effects are outside the checksum, so their survival is checked field by field.
    EXPECT_EQ(read.layouts[BRIDGE_DAMAGED].Ends, (std::vector<int32_t>{9}));
    EXPECT_EQ(read.layouts[BRIDGE_INTACT].Spans.size(), 2u);
    EXPECT_EQ(read.FirePoints[0].FireEffect, "fire");
    // The five explosions are written out and read back as five; they are not added to the five
    // that a new record starts with.
    EXPECT_EQ(read.DirExplosions.size(), 5u);
    EXPECT_NE(text.find("<Direction>05010000</Direction>"), std::string::npos) << text;
}

}  // namespace
