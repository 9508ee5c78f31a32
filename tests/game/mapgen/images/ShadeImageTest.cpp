/*
 * Builds small grids of shade bytes, turns them into grey images and compares width and pixels
 * with values worked out by hand. The cases cover the stretch of the shade range, the ratio that
 * scales it, the trimming of the grid and grids that leave no pixel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/mapgen/images/ShadeImage.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"

namespace {

class ShadeImageTest : public CImageModuleTest {};

constexpr uint32_t Grey(uint32_t level) { return Opaque(level, level, level); }

// The number of shades must be a multiple of sizeX, as the row count comes from the division: four
// shades at sizeX 2 make two rows.
CTArray2D<SAltitude> Grid(int sizeX, const std::vector<uint8_t>& shades) {
    CTArray2D<SAltitude> grid;
    grid.SetSizes(sizeX, static_cast<int>(shades.size()) / sizeX);
    for (size_t i = 0; i < shades.size(); ++i)
        grid.Data()[i].Shade = shades[i];
    return grid;
}

struct SShadeCase {
    const char* name;
    int sizeX;
    std::vector<uint8_t> shades;
    float ratio;
    bool trim;
    int width;
    std::vector<uint32_t> expected;
};

TEST_F(ShadeImageTest, StretchesTheShadeRangeOverTheGreyLevels) {
    // The stretched greys fit 127 + (t - 0.5) × ratio × 254, cut to a whole number and held within
    // 0 to 255, where t is the shade's place in the range: ratio 0.5 gives 63.5 and 190.5, so 63
    // and 190. In the last case only the cell of 10 becomes a pixel, yet it is black because the
    // range still reaches 50; alone it would count as flat and give 0x80.
    const SShadeCase cases[] = {
        {"a flat grid is grey at the trimmed size", 3, std::vector<uint8_t>(9, 90), 1.0f, true, 2,
         std::vector<uint32_t>(4, 0xFF808080)},
        {"ratio 1 runs from 0 to 254", 3, {10, 20, 15}, 1.0f, false, 3, {Grey(0), Grey(254), Grey(127)}},
        {"ratio one half keeps to the middle", 2, {10, 20}, 0.5f, false, 2, {Grey(63), Grey(190)}},
        {"a ratio above 1 is limited to the byte", 2, {10, 20}, 2.0f, false, 2, {Grey(0), Grey(255)}},
        {"the range counts the trimmed cells", 2, {10, 50, 50, 30}, 1.0f, true, 1, {Grey(0)}},
    };
    for (const SShadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<IImage> image = CreateShadeImage(Grid(c.sizeX, c.shades), c.ratio, c.trim);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(PixelsOf(image), c.expected);
    }
}

TEST_F(ShadeImageTest, AGridThatLeavesNoPixelGivesNoImage) {
    // Trimming takes off one column and one row: 1 × 1 becomes 0 × 0, and 3 × 1 becomes 2 × 0.
    EXPECT_FALSE(CreateShadeImage(Grid(1, {7}), 1.0f, true));
    EXPECT_FALSE(CreateShadeImage(Grid(3, {1, 2, 3}), 1.0f, true));
    EXPECT_FALSE(CreateShadeImage(CTArray2D<SAltitude>(), 1.0f, false));
}

}  // namespace
