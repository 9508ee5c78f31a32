/*
 * Checks how layers are stacked into one picture: the first layer sets the size, and each pixel
 * comes from the first layer whose alpha there reaches the threshold. Lists with a missing or too
 * small layer, or none at all, give no image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/mapgen/images/ComposeImages.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"

namespace {

class ComposeImagesTest : public CImageModuleTest {};

TEST_F(ComposeImagesTest, TakesEachPixelFromTheFirstLayerInsideThere) {
    CRefPtr<IImage> top = Picture(3, {0x7F000001, 0x80000002, 0x00000003});
    // Larger than the first: only its part under the first counts.
    CRefPtr<IImage> bottom = Picture(4, {0xFF000011, 0xFF000012, 0x10000013, 0xFF000014});
    CRefPtr<IImage> composed = ComposeImages({top, bottom}, 0x80);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->GetWidth(), 3);
    // Alpha 0x7F is below 0x80, so the bottom layer shows; 0x80 itself counts as inside; in the
    // third column neither 0x00 nor 0x10 does, which leaves 0.
    EXPECT_EQ(PixelsOf(composed), (std::vector<uint32_t>{0xFF000011, 0x80000002, 0}));
}

TEST_F(ComposeImagesTest, LayersThatCannotCoverTheFirstGiveNoImage) {
    CRefPtr<IImage> first = Filled(2, 2, 0xFFFFFFFF);
    CRefPtr<IImage> narrow = Filled(1, 2, 0xFFFFFFFF);
    CRefPtr<IImage> low = Filled(2, 1, 0xFFFFFFFF);
    const struct {
        const char* name;
        std::vector<IImage*> layers;
    } cases[] = {
        {"no layers", {}},
        {"a narrower layer", {first, narrow}},
        {"a lower layer", {first, first, low}},
        {"a missing layer", {first, nullptr}},
        {"a missing first layer", {nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At threshold 0 any alpha counts as inside, so transparency cannot be the reason for a
        // refusal.
        EXPECT_FALSE(ComposeImages(c.layers, 0));
    }
}

}  // namespace
