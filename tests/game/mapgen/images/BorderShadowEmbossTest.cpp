#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "game/mapgen/images/BorderShadowEmboss.h"
#include "game/mapgen/images/ComposeImages.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"

namespace {

class BorderShadowEmbossTest : public CImageModuleTest {};

constexpr uint32_t IN = 0xFF112233;
constexpr uint32_t OUT = 0x00445566;
constexpr uint32_t LINE = 0xFFAA0000;
constexpr uint32_t FILL = 0x01020304;
constexpr uint32_t GREY = 0xFF7F7F7F;

// A picture of `width` columns from a map of '#' (inside) and '.' (outside).
std::vector<uint32_t> Drawn(const char* map) {
    std::vector<uint32_t> pixels;
    for (const char* c = map; *c != '\0'; ++c)
        pixels.push_back(*c == '#' ? IN : OUT);
    return pixels;
}

// The expected picture from a map of 'b' (drawn colour) and '.' (fill).
std::vector<uint32_t> Expected(const char* map) {
    std::vector<uint32_t> pixels;
    for (const char* c = map; *c != '\0'; ++c)
        pixels.push_back(*c == 'b' ? LINE : FILL);
    return pixels;
}

struct SOutlineCase {
    const char* name;
    const char* picture;  // 4 by 4
    const char* expected;
};

TEST_F(BorderShadowEmbossTest, BordersTheOutsideNeighboursOfInsidePixels) {
    const SOutlineCase cases[] = {
        {"round a single inside pixel, itself filled",
         "...."
         "...."
         "..#."
         "....",
         "...."
         ".bbb"
         ".b.b"
         ".bbb"},
        {"round a corner pixel, within the picture",
         "#..."
         "...."
         "...."
         "....",
         ".b.."
         "bb.."
         "...."
         "...."},
        {"between two inside pixels of a row",
         "...."
         "#.#."
         "...."
         "....",
         "bbbb"
         ".b.b"
         "bbbb"
         "...."},
    };
    for (const SOutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> border = CreateBorderImage(Picture(4, Drawn(c.picture)), LINE, FILL, 0x80);
        ASSERT_TRUE(border);
        EXPECT_EQ(PixelsOf(border), Expected(c.expected));
    }
}

// A picture of 70 by 40 pixels (blocks of 32 in three columns and two rows)
// with scattered pixels of several alphas, zero elsewhere, and the blocks
// that hold them.
struct SScattered {
    std::vector<uint32_t> pixels;
    CDrawnBlocks drawn;
};
constexpr int SCATTERED_WIDTH = 70;
constexpr int SCATTERED_HEIGHT = 40;
SScattered Scattered() {
    SScattered scattered{std::vector<uint32_t>(SCATTERED_WIDTH * SCATTERED_HEIGHT, 0),
                         CDrawnBlocks(SCATTERED_WIDTH, SCATTERED_HEIGHT)};
    const uint32_t alphas[] = {0xFF, 0x80, 0x7F, 0x10};
    // Next to block edges and the picture's edges too; the top right
    // block keeps nothing.
    const std::pair<int, int> spots[] = {{0, 0},   {31, 5},  {32, 6},  {5, 31},  {6, 32},  {33, 33},
                                         {69, 39}, {40, 39}, {10, 20}, {11, 21}, {12, 20}, {63, 35}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        const auto [x, y] = spots[i];
        scattered.pixels[static_cast<size_t>(y * SCATTERED_WIDTH + x)] =
            alphas[i % std::size(alphas)] << 24 | static_cast<uint32_t>(i + 1);
        scattered.drawn.Mark(x, y);
    }
    return scattered;
}

// In place and over the drawn blocks only, the outline comes out as the
// border composed over the layer does, at any threshold and for a border
// colour below it too.
TEST_F(BorderShadowEmbossTest, AnOutlineInPlaceIsTheBorderComposedOverThePicture) {
    for (const uint32_t threshold : {0x00u, 0x10u, 0x80u, 0xFFu}) {
        for (const uint32_t colour : {LINE, 0x40AA0000u}) {
            SCOPED_TRACE(testing::Message() << std::hex << threshold << " " << colour);
            SScattered scattered = Scattered();
            CRefPtr<IImage> image = Picture(SCATTERED_WIDTH, scattered.pixels);
            const CRefPtr<IImage> border = CreateBorderImage(image, colour, 0, threshold);
            const CRefPtr<IImage> composed = ComposeImages({border.Get(), image.Get()}, threshold);
            ASSERT_TRUE(OutlineImage(image, colour, threshold, scattered.drawn));
            EXPECT_EQ(PixelsOf(image), PixelsOf(composed));
            // What the outline leaves stays marked.
            for (int y = 0; y < SCATTERED_HEIGHT; ++y)
                for (int x = 0; x < SCATTERED_WIDTH; ++x)
                    if (image->GetPixels()[y * SCATTERED_WIDTH + x] != 0) {
                        EXPECT_TRUE(scattered.drawn.IsDrawn(x / CDrawnBlocks::BLOCK_SIDE,
                                                            y / CDrawnBlocks::BLOCK_SIDE))
                            << x << ", " << y;
                    }
        }
    }
}

// A block that is not marked is taken as 0 unread: a pixel planted there
// unmarked is neither outlined nor cleared.
TEST_F(BorderShadowEmbossTest, AnOutlinePassesOverBlocksThatAreNotDrawn) {
    SScattered scattered = Scattered();
    const size_t planted = 10 * SCATTERED_WIDTH + 66;  // the top right block
    scattered.pixels[planted] = IN;
    CRefPtr<IImage> image = Picture(SCATTERED_WIDTH, scattered.pixels);
    ASSERT_TRUE(OutlineImage(image, LINE, 0x80, scattered.drawn));
    EXPECT_EQ(image->GetPixels()[planted], IN);
    EXPECT_EQ(image->GetPixels()[planted + 1], 0u);
    EXPECT_FALSE(scattered.drawn.IsDrawn(2, 0));
    // Blocks of another size count as drawn all over.
    CDrawnBlocks other(4, 4);
    ASSERT_TRUE(OutlineImage(image, LINE, 0x80, other));
    EXPECT_EQ(image->GetPixels()[planted + 1], LINE);
}

TEST_F(BorderShadowEmbossTest, CastsShadowsOnlyOnOutsidePixelsWithinThePicture) {
    const struct {
        const char* name;
        int dx;
        int dy;
        const char* picture;
        const char* expected;
    } cases[] = {
        {"offset onto an outside pixel", 2, 2,
         "#..."
         "...."
         "...."
         "....",
         "...."
         "...."
         "..b."
         "...."},
        {"from the last column the target lies outside", 2, 2,
         "...#"
         "...."
         "...."
         "....",
         "...."
         "...."
         "...."
         "...."},
        {"onto an inside pixel nothing is drawn", 1, 0,
         "##.."
         "...."
         "...."
         "....",
         "..b."
         "...."
         "...."
         "...."},
        {"a negative offset casts up and left", -1, -1,
         "...."
         "...."
         "..#."
         "....",
         "...."
         ".b.."
         "...."
         "...."},
        {"offsets far beyond the picture draw nothing", 0x7FFFFFFF, -0x7FFFFFFF - 1,
         "####"
         "####"
         "####"
         "####",
         "...."
         "...."
         "...."
         "...."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> shadow =
            CreateShadowImage(Picture(4, Drawn(c.picture)), c.dx, c.dy, LINE, FILL, 0x80);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(PixelsOf(shadow), Expected(c.expected));
    }
}

TEST_F(BorderShadowEmbossTest, EmbossStepsHalveTheOffsetRoundingForwardAwayFromZero) {
    const struct {
        int offset;
        int forward;
        int backward;
    } cases[] = {{3, 2, -1}, {-3, -2, 1}, {2, 1, -1}, {-2, -1, 1}, {1, 1, 0}, {-1, -1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const SEmbossSteps steps = GetEmbossSteps(c.offset);
        EXPECT_EQ(steps.forward, c.forward);
        EXPECT_EQ(steps.backward, c.backward);
    }
}

TEST_F(BorderShadowEmbossTest, AnEvenlyCoveredPictureEmbossesToGrey) {
    for (const uint32_t colour : {IN, OUT}) {
        SCOPED_TRACE(colour);
        CRefPtr<IImage> emboss = CreateEmbossImage(Filled(5, 4, colour), 3, -2, 3, 0x80);
        ASSERT_TRUE(emboss);
        EXPECT_EQ(PixelsOf(emboss), std::vector<uint32_t>(20, GREY));
    }
}

// The widest filter minimap.xml may ask for, over a layer of a large map:
// its blur runs in time that does not grow with the filter's size.
TEST_F(BorderShadowEmbossTest, TheWidestFilterOverALargeLayerStillEmbosses) {
    constexpr int WIDTH = 1024;
    constexpr int HEIGHT = 768;
    CRefPtr<IImage> emboss = CreateEmbossImage(Filled(WIDTH, HEIGHT, IN), 5, 7, 255, 0x80);
    ASSERT_TRUE(emboss);
    EXPECT_EQ(PixelsOf(emboss), std::vector<uint32_t>(static_cast<size_t>(WIDTH * HEIGHT), GREY));
}

TEST_F(BorderShadowEmbossTest, AnEdgeFacingTheOffsetIsLitAndTheOtherShaded) {
    // With a filter of 1 the mask is not blurred: inside 0, outside 255.
    const struct {
        const char* name;
        int dx;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"forward over the edge", 1, {Opaque(191, 191, 191), GREY, GREY}},
        {"backward over the edge", -1, {GREY, Opaque(64, 64, 64), GREY}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> emboss = CreateEmbossImage(Picture(3, {IN, OUT, OUT}), c.dx, 0, 1, 0x80);
        ASSERT_TRUE(emboss);
        EXPECT_EQ(PixelsOf(emboss), c.expected);
    }
}

TEST_F(BorderShadowEmbossTest, AnEvenFilterSizeIsTakenAsTheNextOddOne) {
    CRefPtr<IImage> picture = Picture(4, Drawn("#..."
                                               "##.."
                                               "###."
                                               "####"));
    CRefPtr<IImage> even = CreateEmbossImage(picture, 2, 1, 2, 0x80);
    CRefPtr<IImage> odd = CreateEmbossImage(picture, 2, 1, 3, 0x80);
    CRefPtr<IImage> unblurred = CreateEmbossImage(picture, 2, 1, 1, 0x80);
    ASSERT_TRUE(even && odd && unblurred);
    EXPECT_EQ(PixelsOf(even), PixelsOf(odd));
    EXPECT_NE(PixelsOf(even), PixelsOf(unblurred));
}

TEST_F(BorderShadowEmbossTest, AFilterSizeBelowOneGivesNoImage) {
    for (const int size : {0, -1, -0x7FFFFFFF - 1}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(CreateEmbossImage(Filled(2, 2, IN), 1, 1, size, 0x80));
    }
}

}  // namespace
