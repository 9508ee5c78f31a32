// Height profiles: a picture's dark curve read as one height per column.
#include "game/mapgen/creation/FieldSetLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/images/ImageWriters.h"
#include "tests/game/mapgen/images/ImageTestSupport.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/TGAClaims.h"

namespace {

class FieldSetLoadingTest : public CImageModuleTest {
protected:
    CMainStorageFolder oStorage;
};

TEST_F(FieldSetLoadingTest, AProfileGivesAHeightPerColumn) {
    constexpr uint32_t DARK = 0xFF000000;
    constexpr uint32_t LIGHT = 0xFFFFFFFF;
    // The first column's curve on the top row, the second's on the bottom.
    ASSERT_TRUE(SaveImageTGA(Picture(2, {DARK, LIGHT, LIGHT, DARK}), "profiles\\slope"));
    SVAGradient gradient;
    LoadProfileGradient("profiles\\slope", {0.0f, 4.0f}, gradient);
    EXPECT_EQ(gradient.Heights, (std::vector<float>{4.0f, 0.0f}));
}

// A profile wider or taller than the largest map's 4096 tiles is refused
// before it is decoded, however few bytes claim it.
TEST_F(FieldSetLoadingTest, AProfilePastTheLargestMapIsRefusedUndecoded) {
    ExpectClaimsRefusedUndecoded(
        4096, 0, 0x10000, [&](const Bytes& file) { oStorage.Write("data/profiles/huge.tga", file); },
        [] {
            SVAGradient gradient;
            LoadProfileGradient("profiles\\huge", {0.0f, 4.0f}, gradient);
            EXPECT_TRUE(gradient.Heights.empty());
        });
}

}  // namespace
