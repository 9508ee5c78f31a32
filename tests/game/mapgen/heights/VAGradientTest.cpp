/*
 * Checks a height profile: samples spread evenly over Range, with HRange giving the heights they
 * span. A profile can be built from a picture, one sample per column, and is then normalised so
 * that its lowest sample is 0 and its highest is the width of HRange; GetValue reads it back by
 * interpolation. The storage tests pin the exact XML and binary forms, then read them into other
 * objects. Bad sample counts and flat or empty profiles must lead to defined results.
 */
#include "game/mapgen/heights/VAGradient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/mapgen/RecordForms.h"
#include "outside/image/Image.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;

// The values have exact binary and short decimal forms, so they can be compared without tolerance
// after a trip through text. HRange matches the lowest and highest sample.
SVAGradient ThreeSamples() {
    SVAGradient gradient;
    gradient.Heights = {0.0f, 0.5f, 2.0f};
    gradient.Range = {0, 1};
    gradient.HRange = {0, 2};
    return gradient;
}

void ExpectSameGradient(const SVAGradient& actual, const SVAGradient& expected) {
    EXPECT_EQ(actual.Heights, expected.Heights);
    EXPECT_EQ(actual.Range.x, expected.Range.x);
    EXPECT_EQ(actual.Range.y, expected.Range.y);
    EXPECT_EQ(actual.HRange.x, expected.HRange.x);
    EXPECT_EQ(actual.HRange.y, expected.HRange.y);
}

// A picture of the given rows, row 0 first, each pixel 0xAARRGGBB.
CRefPtr<CImage> Picture(const std::vector<std::vector<uint32_t>>& rows) {
    // The width is taken from the first row, so there must be at least one row and all must be
    // equally long; the copy below would otherwise shift pixels or run past the buffer.
    CRefPtr<CImage> image = new CImage(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    uint32_t* pixel = image->GetPixels();
    for (const auto& row : rows)
        for (uint32_t colour : row)
            *pixel++ = colour;
    return image;
}

TEST(VAGradientTest, ThreeSamplesHaveTheirGoldenForms) {
    SVAGradient gradient = ThreeSamples();
    const std::string xml = WriteTree([&](IDataTree* tree) { gradient.SerializeTree(tree); });
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\"?>\n"
              "<base><Heights><item data=\"0\"/><item data=\"0.5\"/><item data=\"2\"/></Heights>"
              "<Range x=\"0\" y=\"1\"/><HRange x=\"0\" y=\"2\"/></base>\n");
    // The record holds three chunks: 1 for the counted samples, 2 for Range and 3 for HRange, the
    // last two as a pair of floats.
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, gradient); });
    EXPECT_EQ(bytes,
              SavedStream(Chunk(1, Concat({CountedForm(1, 3, FloatBytes({0.0f, 0.5f, 2.0f})),
                                           Chunk(2, FloatBytes({0, 1})), Chunk(3, FloatBytes({0, 2}))}))));

    SVAGradient fromXML;
    ReadTree(xml, [&](IDataTree* tree) { fromXML.SerializeTree(tree); });
    ExpectSameGradient(fromXML, gradient);
    SVAGradient fromBinary;
    // Four samples are already there and three are stored, so reading has to shrink the list as
    // well as fill it.
    fromBinary.Heights = {9, 9, 9, 9};
    SerializeRecord(Open(bytes).Get(), 1, fromBinary);
    ExpectSameGradient(fromBinary, gradient);
}

TEST(VAGradientTest, NoSamplesStoreOnlyTheirCount) {
    SVAGradient empty;
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, empty); });
    // The samples' chunk contains just the count of 0 and no data block, while both ranges are
    // still written.
    EXPECT_EQ(bytes, SavedStream(Chunk(1, Concat({Chunk(1, Chunk(1, Int32(0))), Chunk(2, FloatBytes({0, 0})),
                                                  Chunk(3, FloatBytes({0, 0}))}))));
    // Starting from three samples shows that a stored count of 0 clears the list and does not
    // leave it untouched.
    SVAGradient read = ThreeSamples();
    SerializeRecord(Open(bytes).Get(), 1, read);
    EXPECT_TRUE(read.Heights.empty());
}

TEST(VAGradientTest, SampleCountsTheStoredBlockCannotHoldReadAsEmpty) {
    struct SCase {
        const char* what;
        Bytes heights;
    };
    // Three floats need 12 bytes, but the first row stores 8. In the second, 0x40000000 samples of
    // 4 bytes make 2^32, which wraps to 0 in 32 bits, so a check done in that width would let the
    // count through. The last row claims two samples without any block.
    const SCase cases[] = {
        {"one float short", CountedForm(1, 3, FloatBytes({1, 2}))},
        {"a count past any memory", CountedForm(1, 0x40000000, FloatBytes({1, 2, 3}))},
        {"a negative count", CountedForm(1, -1, FloatBytes({1, 2, 3}))},
        {"no block at all", Chunk(1, Chunk(1, Int32(2)))},
    };
    for (const SCase& test : cases) {
        SVAGradient read = ThreeSamples();
        // The stream has no chunks for the two ranges, so the list of samples is the sole thing
        // checked after reading.
        SerializeRecord(Open(SavedStream(Chunk(1, test.heights))).Get(), 1, read);
        EXPECT_TRUE(read.Heights.empty()) << test.what;
    }
}

// Darkness is judged by red alone: 0xFF800000 has no green or blue but is not dark, and 0xFFFF7F7F
// has full red and is not dark either. Red 127 in column 1 is the highest value that counts.
TEST(VAGradientTest, ProfileColumnsGiveTheHeightOfTheirFirstDarkPixel) {
    // Column 0 has no dark pixel: red 128 is not below the threshold. Column 1
    // is dark in row 0, whatever its alpha. Column 2 is dark from row 2 on.
    const CRefPtr<CImage> image = Picture({
        {WHITE, 0x007F7F7F, WHITE},
        {0xFF800000, WHITE, 0xFFFF7F7F},
        {WHITE, WHITE, BLACK},
        {WHITE, WHITE, BLACK},
    });
    SVAGradient gradient;
    // The old sample must be replaced by one for each of the three columns.
    gradient.Heights = {5};
    EXPECT_TRUE(gradient.CreateFromImage(image, {0, 1}, {1, 4}));
    // Before normalising: 1 (HRange.x), 4 (HRange.y) and 1 × 3 / 3 + 1 = 2;
    // normalising takes the lowest, 1, off each and keeps the width 3.
    EXPECT_EQ(gradient.Heights, (std::vector<float>{0, 3, 1}));
    EXPECT_EQ(gradient.HRange.x, 0);
    EXPECT_EQ(gradient.HRange.y, 3);
    EXPECT_EQ(gradient.Range.y, 1);
}

TEST(VAGradientTest, PicturesOfOneRowOrWithoutDarkPixels) {
    struct SCase {
        const char* what;
        std::vector<std::vector<uint32_t>> rows;
        std::vector<float> heights;
        float top;
    };
    // With one row there is no height difference to divide by, so dark and light take the ends of
    // HRange: 5, 2, 5 becomes 3, 0, 3. In the other rows all columns are equally high, and a flat
    // profile also loses its height width, so the top is 0 and not 3.
    const SCase cases[] = {
        {"one row: dark gives HRange.y, light HRange.x", {{BLACK, WHITE, BLACK}}, {3, 0, 3}, 3},
        {"no dark pixel: a flat profile", {{WHITE, WHITE}, {WHITE, WHITE}}, {0, 0}, 0},
        {"every column dark in the same row: flat", {{WHITE, WHITE}, {BLACK, BLACK}}, {0, 0}, 0},
    };
    for (const SCase& test : cases) {
        SVAGradient gradient;
        gradient.CreateFromImage(Picture(test.rows), {0, 1}, {2, 5});
        EXPECT_EQ(gradient.Heights, test.heights) << test.what;
        EXPECT_EQ(gradient.HRange.x, 0) << test.what;
        EXPECT_EQ(gradient.HRange.y, test.top) << test.what;
    }
}

TEST(VAGradientTest, APictureWithoutRowsGivesAFlatSamplePerColumn) {
    SVAGradient gradient;
    // The image is made directly because Picture reads the width from its first row, and here
    // there is none. The three columns still give three samples.
    gradient.CreateFromImage(CRefPtr<CImage>(new CImage(3, 0)), {0, 1}, {2, 5});
    EXPECT_EQ(gradient.Heights, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(gradient.HRange.x, 0);
    EXPECT_EQ(gradient.HRange.y, 0);
}

TEST(VAGradientTest, NormalizeMovesTheLowestToZeroAndKeepsTheWidth) {
    struct SCase {
        const char* what;
        std::vector<float> samples;
        CVec2 hRange;
        std::vector<float> normalized;
        float top;
    };
    // In the first row the samples span 1 to 5, a width of 4, and HRange is 8 wide, so each is
    // lowered by 1 and doubled: 5 becomes 8. Falling samples are halved: 6 becomes (6 - 2) / 2 =
    // 2. Equal samples have no span to divide by and become 0, with the width of HRange dropped
    // too.
    const SCase cases[] = {
        {"lowest in the middle", {2, 1, 5, 3}, {-4, 4}, {2, 0, 8, 4}, 8},
        {"falling samples", {6, 4, 2}, {0, 2}, {2, 1, 0}, 2},
        {"all equal", {7, 7, 7}, {0, 1}, {0, 0, 0}, 0},
        {"no samples", {}, {1, 3}, {}, 0},
    };
    for (const SCase& test : cases) {
        SVAGradient gradient;
        gradient.Heights = test.samples;
        gradient.HRange = test.hRange;
        gradient.Normalize();
        EXPECT_EQ(gradient.Heights, test.normalized) << test.what;
        EXPECT_EQ(gradient.HRange.x, 0) << test.what;
        EXPECT_EQ(gradient.HRange.y, test.top) << test.what;
    }
}

TEST(VAGradientTest, GetValueInterpolatesBetweenTheSamplesRoundThePosition) {
    struct SCase {
        const char* what;
        std::vector<float> samples;
        CVec2 range;
        float x;
        float value;
    };
    // The position is the share of Range covered times the number of gaps between samples. With
    // three samples, 0.625 gives 1.25, a quarter of the way from 2 to 6, so 3. With Range 2 to 5
    // and four samples, 4.5 gives 2.5, halfway from 5 to 9, so 7. At or past the end there is no
    // next sample and the last one is returned; a single sample holds everywhere, and none give 0.
    const SCase cases[] = {
        {"first sample", {0, 2, 6}, {0, 1}, 0.0f, 0},
        {"middle sample", {0, 2, 6}, {0, 1}, 0.5f, 2},
        {"halfway between the first two", {0, 2, 6}, {0, 1}, 0.25f, 1},
        {"halfway between the last two", {0, 2, 6}, {0, 1}, 0.75f, 4},
        {"a quarter into the last pair", {0, 2, 6}, {0, 1}, 0.625f, 3},
        {"the last sample", {0, 2, 6}, {0, 1}, 1.0f, 6},
        {"past the range", {0, 2, 6}, {0, 1}, 1.5f, 6},
        {"a range away from 0", {1, 3, 5, 9}, {2, 5}, 4.5f, 7},
        {"one sample", {7}, {0, 1}, 0.3f, 7},
        {"no samples", {}, {0, 1}, 0.3f, 0},
        {"a flat profile", {0, 0, 0}, {0, 1}, 0.3f, 0},
    };
    for (const SCase& test : cases) {
        SVAGradient gradient;
        gradient.Heights = test.samples;
        gradient.Range = test.range;
        EXPECT_EQ(gradient.GetValue(test.x), test.value) << test.what;
    }
}

}  // namespace
