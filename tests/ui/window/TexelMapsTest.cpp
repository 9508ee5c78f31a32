// Texel maps and the single-texture helpers of controls.
#include "ui/window/TexelMaps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

using CTexelMapsTest = CWindowFixture;

// Checks the conversion between texel maps, given as position and size in whole texels, and
// texture coordinates as fractions of the texture, and the loading and saving of one texture with
// its map. A coordinate is the texel number plus one half, divided by the texture's size, and the
// way back truncates, which undoes the half. Loading and saving build on this and need a texture
// with a size; without one they fall back to fixed maps.
TEST_F(CTexelMapsTest, MapsPointAtTexelCentresAndTruncateBack) {
    // The far edge comes from position plus width: (0 + 64 + 0.5) / 128.
    const CTRect<float> coords = TexelMapCoords({0, 0, 64, 32}, {128, 64});
    EXPECT_FLOAT_EQ(coords.x1, 0.5f / 128);
    EXPECT_FLOAT_EQ(coords.y1, 0.5f / 64);
    EXPECT_FLOAT_EQ(coords.x2, 64.5f / 128);
    EXPECT_FLOAT_EQ(coords.y2, 32.5f / 64);
    const STexelMap back = CoordsTexelMap(coords, {128, 64});
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
    EXPECT_EQ(back.width, 64);
    EXPECT_EQ(back.height, 32);
    // Below half a texel the truncation goes toward zero, not down.
    const STexelMap nearZero = CoordsTexelMap({0.0f, 0.0f, 0.25f / 128, 1.0f}, {128, 64});
    EXPECT_EQ(nearZero.x, 0);
    EXPECT_EQ(nearZero.width, 0);
}

TEST_F(CTexelMapsTest, DamagedMapsStayWithinRange) {
    // 2e9 + 2e9 is beyond int, so the sum has to be formed as a float.
    const CTRect<float> far = TexelMapCoords({2000000000, 0, 2000000000, INT_MAX}, {128, 64});
    EXPECT_FLOAT_EQ(far.x2, 4e9f / 128);
    EXPECT_FLOAT_EQ(far.y2, (static_cast<float>(INT_MAX) + 0.5f) / 64);
    struct SCase {
        CTRect<float> coords;
        STexelMap expected;
    };
    // Values beyond int are held at its limits and NaN becomes 0. In the first case the height
    // runs from -1e20 up to 0, which is a large positive distance and so INT_MAX.
    const SCase cases[] = {
        {{1e20f, -1e20f, 1e30f, 0}, {INT_MAX, INT_MIN, INT_MAX, INT_MAX}},
        {{-1e20f, 0, 1e20f, NAN}, {INT_MIN, 0, INT_MAX, 0}},
    };
    for (const SCase& tested : cases) {
        const STexelMap map = CoordsTexelMap(tested.coords, {128, 64});
        EXPECT_EQ(map.x, tested.expected.x);
        EXPECT_EQ(map.y, tested.expected.y);
        EXPECT_EQ(map.width, tested.expected.width);
        EXPECT_EQ(map.height, tested.expected.height);
    }
}

// An empty result tells callers that there is nothing to divide by.
TEST_F(CTexelMapsTest, ATextureOfNoSizeCountsAsNone) {
    EXPECT_FALSE(TexelSize(nullptr));
    EXPECT_FALSE(TexelSize(Texture("ui\\empty")));
    ASSERT_TRUE(TexelSize(Texture("ui\\window")));
    EXPECT_EQ(TexelSize(Texture("ui\\window"))->width, 128);
}

TEST_F(CTexelMapsTest, NamesLoseEverythingFromTheirLastDot) {
    EXPECT_EQ(NameWithoutExtension("textures\\ui\\window.dds"), "textures\\ui\\window");
    EXPECT_EQ(NameWithoutExtension("a.b\\c.d.tga"), "a.b\\c.d");
    EXPECT_EQ(NameWithoutExtension("tiles"), "tiles");
    EXPECT_EQ(NameWithoutExtension(""), "");
}

struct SLoadCase {
    const char* xml;
    const char* texture;
    CTRect<float> coords;
};

TEST_F(CTexelMapsTest, LoadTextureAndMapTakesTheMapOfAKnownTexture) {
    // A texture without a Map element counts as having a map of zeros and gives the single point
    // 0.5 / 128, 0.5 / 64. With no usable size the map in the file is ignored and the coordinates
    // span 0 to 1, though the sizeless texture itself is kept.
    const SLoadCase cases[] = {
        {R"(<base><Tex>ui\window</Tex><Map x1="0" y1="0" x2="64" y2="32"/></base>)",
         "ui\\window",
         {0.5f / 128, 0.5f / 64, 64.5f / 128, 32.5f / 64}},
        // Absent attributes count as 0.
        {R"(<base><Tex>ui\window</Tex><Map x2="127"/></base>)",
         "ui\\window",
         {0.5f / 128, 0.5f / 64, 127.5f / 128, 0.5f / 64}},
        {R"(<base><Tex>ui\window</Tex></base>)",
         "ui\\window",
         {0.5f / 128, 0.5f / 64, 0.5f / 128, 0.5f / 64}},
        {R"(<base><Map x1="5" y1="5" x2="5" y2="5"/></base>)", nullptr, {0, 0, 1, 1}},
        {R"(<base><Tex>unknown</Tex><Map x1="5" y1="5" x2="5" y2="5"/></base>)", nullptr, {0, 0, 1, 1}},
        {R"(<base><Tex>ui\empty</Tex><Map x1="5" y1="5" x2="5" y2="5"/></base>)", "ui\\empty", {0, 0, 1, 1}},
    };
    for (const SLoadCase& tested : cases) {
        SCOPED_TRACE(tested.xml);
        // Both outputs start with other values, so a case also shows that a missing or unknown
        // texture clears the old one.
        CRefPtr<IGFXTexture> texture = Texture("ui\\tiles");
        CTRect<float> coords = {-1, -1, -1, -1};
        ReadTree(tested.xml,
                 [&](IDataTree* tree) { LoadTextureAndMap(tree, texture, "Tex", &coords, "Map"); });
        EXPECT_EQ(texture.Get(), tested.texture != nullptr ? Texture(tested.texture) : nullptr);
        EXPECT_FLOAT_EQ(coords.x1, tested.coords.x1);
        EXPECT_FLOAT_EQ(coords.y1, tested.coords.y1);
        EXPECT_FLOAT_EQ(coords.x2, tested.coords.x2);
        EXPECT_FLOAT_EQ(coords.y2, tested.coords.y2);
    }
}

TEST_F(CTexelMapsTest, SaveTextureAndMapWritesTheNameWithoutExtensionAndTheMap) {
    const CTRect<float> coords = TexelMapCoords({3, 4, 60, 20}, {128, 64});
    const std::string written = WriteTree(
        [&](IDataTree* tree) { SaveTextureAndMap(tree, Texture("ui\\window"), "Tex", coords, "Map"); });
    EXPECT_NE(written.find(R"(<Tex>textures\ui\window</Tex>)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(<Map x1="3" y1="4" x2="60" y2="20"/>)"), std::string::npos) << written;

    // With no texture the coords passed in go unused: a fixed map of 128 by 128 is written and the
    // texture element is left out.
    const std::string untextured =
        WriteTree([&](IDataTree* tree) { SaveTextureAndMap(tree, nullptr, "Tex", coords, "Map"); });
    EXPECT_EQ(untextured.find("Tex"), std::string::npos) << untextured;
    EXPECT_NE(untextured.find(R"(<Map x1="0" y1="0" x2="128" y2="128"/>)"), std::string::npos) << untextured;
}

}  // namespace
