/*
 * Calls the map image routines while the registry holds no image processor and checks that each
 * call reports failure. A table of lambdas brings routines that return an image and routines that
 * return a bool down to one yes-or-no question. The cases share one picture, whose pixels are
 * compared after each call, so a change is reported under the case that made it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/mapgen/images/BorderShadowEmboss.h"
#include "game/mapgen/images/ComposeImages.h"
#include "game/mapgen/images/Filters.h"
#include "game/mapgen/images/ImageWriters.h"
#include "game/mapgen/images/ShadeImage.h"
#include "outside/image/IImageProcessor.h"
#include "outside/image/Image.h"
#include "tests/support/RegistrySlot.h"

namespace {

// Every routine fails at once without the image module, and leaves the
// pictures it was given as they were.
TEST(NoImageModuleTest, EveryRoutineFailsAndChangesNothing) {
    CRegistrySlot absent(GetKavioBinding().pSingleton, SINGLETON_IMAGE_PROCESSOR);
    GetKavioBinding().pSingleton->Remove(SINGLETON_IMAGE_PROCESSOR);
    CRefPtr<CImage> image = new CImage(2, 2);
    image->Fill(0xFF123456);
    CRefPtr<CImage> other = new CImage(2, 2);
    // Differs from image in its pixels, so anything copied or blended in from here would show in
    // the comparison.
    other->Fill(0xFFABCDEF);
    CTArray2D<SAltitude> grid;
    // Trimmed, 3 × 3 cells still leave 2 × 2 pixels, so the grid itself gives no reason to fail.
    grid.SetSizes(3, 3);
    CTArray2D<int32_t> box;
    box.SetSizes(3, 3, 1);
    const struct {
        const char* name;
        // The lambdas capture by reference, so they must run while the pictures and arrays above
        // are alive.
        std::function<bool()> succeeds;
    } cases[] = {
        {"shade", [&] { return CreateShadeImage(grid, 1.0f, true).Get() != nullptr; }},
        {"filter", [&] { return ApplyFilter(image, box); }},
        {"modulate", [&] { return ModulateImage(image, other, 0); }},
        {"copy", [&] { return CopyOpaquePixels(image, other, 0); }},
        {"border", [&] { return CreateBorderImage(image, 1, 2, 0).Get() != nullptr; }},
        {"shadow", [&] { return CreateShadowImage(image, 1, 1, 1, 2, 0).Get() != nullptr; }},
        {"emboss", [&] { return CreateEmbossImage(image, 1, 1, 3, 0).Get() != nullptr; }},
        {"compose",
         [&] {
             return ComposeImages({other, image}, 0).Get() != nullptr;
         }},
        {"TGA", [&] { return SaveImageTGA(image, "maps\\nothing"); }},
        {"DDS", [&] { return SaveImageDDS(image, "maps\\nothing", 1, 9, 6); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.succeeds());
        EXPECT_EQ(std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + 4),
                  std::vector<uint32_t>(4, 0xFF123456));
    }
}

}  // namespace
