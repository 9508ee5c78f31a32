/*
 * Checks how ranges, rectangles and small integers are read from and written to record XML, how a
 * rectangle is converted to map coordinates, and how a bit array grows. The XML tests go through
 * one sample record whose serialize method names a key for each shape. They read text into it, or
 * write it out and read the text into a second record. The bit array tests need no XML and look at
 * the size, the bytes and the set bits directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/TreeForms.h"
#include "game/database/stats/BitArray.h"
#include "game/database/stats/ShapeForms.h"
#include "tests/game/database/RecordText.h"
#include "tests/game/database/stats/SetBits.h"

namespace {

// The forms of a record that holds one of each.
struct SShapes {
    SRange range;
    SRect rect;
    std::vector<SRect> rects;
    int16_t angle = 0;
    uint16_t direction = 0;
    uint8_t level = 0;

    void SerializeTree(IDataTree* tree) {
        SerializeElement(tree, "Range", range);
        SerializeElement(tree, "Rect", rect);
        SerializeItems(tree, "Rects", rects);
        SerializeChunk(tree, "Angle", angle);
        SerializeChunk(tree, "Direction", direction);
        SerializeChunk(tree, "Level", level);
    }
};

// The text starts inside the opening RPG tag, so the caller gives the attributes, if there are
// any, and then the closing bracket of the tag before any child elements.
SShapes ReadShapes(const std::string& text) {
    SShapes shapes;
    ReadRecordText(shapes, "<base><RPG " + text + "</RPG></base>", "RPG");
    return shapes;
}

TEST(ShapeFormsTest, RangesAndRectanglesAreElementsOfTheirNumbers) {
    const SShapes shapes = ReadShapes(
        "><Range Min=\"-1.5\" Max=\"2\"/><Rect><Center x=\"1\" y=\"2\"/><HalfSize x=\"3\" y=\"4.5\"/></Rect>"
        "<Rects><item><Center x=\"5\" y=\"6\"/></item><item><HalfSize x=\"7\" y=\"8\"/></item></Rects>");
    EXPECT_EQ(shapes.range.Min, -1.5f);
    EXPECT_EQ(shapes.range.Max, 2.0f);
    EXPECT_EQ(shapes.rect.Center.x, 1.0f);
    EXPECT_EQ(shapes.rect.Center.y, 2.0f);
    EXPECT_EQ(shapes.rect.HalfSize.x, 3.0f);
    EXPECT_EQ(shapes.rect.HalfSize.y, 4.5f);
    // The size is asserted, not just expected, because the lines below index the list and must not
    // run on a shorter one.
    ASSERT_EQ(shapes.rects.size(), 2u);
    EXPECT_EQ(shapes.rects[0].Center.y, 6.0f);
    EXPECT_EQ(shapes.rects[0].HalfSize.x, 0.0f);  // an absent point keeps its default
    EXPECT_EQ(shapes.rects[1].HalfSize.y, 8.0f);
}

TEST(ShapeFormsTest, AbsentElementsLeaveTheValues) {
    SShapes shapes;
    shapes.range = {3.0f, 4.0f};
    // An absent list is not the same as an empty one: the three rectangles set here must survive
    // the read.
    shapes.rects.resize(3);
    ReadRecordText(shapes, "<base><RPG/></base>", "RPG");
    EXPECT_EQ(shapes.range.Max, 4.0f);
    EXPECT_EQ(shapes.rects.size(), 3u);
}

TEST(ShapeFormsTest, SmallIntegersKeepTheLowBitsOfTheIntRead) {
    // 70000 is 65536 + 4464, so 16 bits keep 4464; that is 17 * 256 + 112, so 8 bits keep 112.
    // -32769 has the low bits 0x7FFF, which read as 32767 even in the signed field.
    const struct {
        const char* value;
        int16_t angle;
        uint16_t direction;
        uint8_t level;
    } cases[] = {
        {"5", 5, 5, 5},         {"65535", -1, 65535, 255},
        {"65536", 0, 0, 0},     {"70000", 4464, 4464, 112},
        {"-1", -1, 65535, 255}, {"-32769", 32767, 32767, 255},
        {"256", 256, 256, 0},
    };
    for (const auto& c : cases) {
        const std::string value = std::string("\"") + c.value + "\"";
        const SShapes shapes = ReadShapes("Angle=" + value + " Direction=" + value + " Level=" + value + ">");
        EXPECT_EQ(shapes.angle, c.angle) << c.value;
        EXPECT_EQ(shapes.direction, c.direction) << c.value;
        EXPECT_EQ(shapes.level, c.level) << c.value;
    }
}

TEST(ShapeFormsTest, WrittenShapesReadBackAlike) {
    SShapes written;
    written.range = {-2.0f, 8.25f};
    written.rect = {{1.0f, -2.0f}, {3.5f, 4.0f}};
    written.rects = {SRect{{9.0f, 8.0f}, {7.0f, 6.0f}}};
    // The three integers use the range of their own types: -300 needs the sign, 40000 is too big
    // for a signed 16-bit value and 200 for a signed 8-bit one.
    written.angle = -300;
    written.direction = 40000;
    written.level = 200;
    SShapes read;
    ReadRecordText(read, WriteRecordText(written, "RPG"), "RPG");
    EXPECT_EQ(read.range.Min, -2.0f);
    EXPECT_EQ(read.range.Max, 8.25f);
    EXPECT_EQ(read.rect.Center.y, -2.0f);
    EXPECT_EQ(read.rect.HalfSize.x, 3.5f);
    ASSERT_EQ(read.rects.size(), 1u);
    EXPECT_EQ(read.rects[0].HalfSize.y, 6.0f);
    EXPECT_EQ(read.angle, -300);
    EXPECT_EQ(read.direction, 40000);
    EXPECT_EQ(read.level, 200);
}

TEST(ShapeFormsTest, RectanglesConvertLikePoints) {
    SRect rect = {{12.0f, -12.0f}, {0.0f, 10000.0f}};
    ToMapRect(rect);
    EXPECT_EQ(rect.Center.x, 17.0f);
    EXPECT_EQ(rect.Center.y, -16.0f);
    EXPECT_EQ(rect.HalfSize.x, 0.0f);
    EXPECT_EQ(rect.HalfSize.y, 14142.0f);
}

TEST(ShapeFormsTest, SettingABitPastTheEndGrowsTheBitArray) {
    // The byte counts follow size / 8 + 1, not the size rounded up: 19 bits take 3 bytes, and 128
    // bits take 17 although 16 would hold them. A bit inside the array, such as 3 of 10, leaves
    // the size alone.
    const struct {
        int size;
        int bit;
        int grownSize;
        size_t bytes;
    } cases[] = {
        {10, 18, 19, 3}, {10, 10, 11, 2}, {10, 3, 10, 2}, {0, 0, 1, 1}, {16, 16, 17, 3}, {128, 41, 128, 17},
    };
    for (const auto& c : cases) {
        CBitArray bits(c.size);
        bits.Set(c.bit);
        EXPECT_EQ(bits.GetSize(), c.grownSize) << c.size << " " << c.bit;
        EXPECT_EQ(bits.GetBytes().size(), c.bytes) << c.size << " " << c.bit;
        EXPECT_EQ(SetBits(bits), std::vector<int>{c.bit}) << c.size << " " << c.bit;
    }
}

TEST(ShapeFormsTest, BitsOutsideTheArrayAreLeftAlone) {
    CBitArray bits(10);
    bits.Set(2);
    // Growth works upward only, so a negative index is ignored. Clearing bit 10 of 10, one past
    // the last, must not grow the array either.
    bits.Set(-1);
    bits.Clear(10);
    bits.Clear(-3);
    bits.Clear(400);
    EXPECT_EQ(bits.GetSize(), 10);
    EXPECT_EQ(SetBits(bits), std::vector<int>{2});
    bits.Clear(2);
    EXPECT_TRUE(SetBits(bits).empty());
}

}  // namespace
