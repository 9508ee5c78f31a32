// Lights and the material reach the device with their colours red first.
#include <string>

#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

// Alpha first, as the callers give colours.
constexpr SGFXColor LIGHT_DIFFUSE = {0.25f, 1, 2, 3};
// Each colour has numbers of its own, so a swapped channel or colour shows in the log. Here alpha
// 0.5 stands first and must arrive last, as "4 5 6 0.5".
constexpr SGFXColor LIGHT_SPECULAR = {0.5f, 4, 5, 6};
constexpr SGFXColor LIGHT_AMBIENT = {0.75f, 7, 8, 9};
constexpr SGFXColor LIGHT_EMISSIVE = {0.125f, 10, 11, 12};
const std::string COLOURS = "diffuse 1 2 3 0.25 specular 4 5 6 0.5 ambient 7 8 9 0.75";

using LightsTest = CBufferEngineFixture;

// Checks whole log lines, so a member that a kind of light does not use must arrive as 0. The
// directional light, for one, has no position, range or attenuation.
TEST_F(LightsTest, EachKindOfLightFillsItsMembersAndLeavesTheOthersZero) {
    const SDirectionalLight directional = {LIGHT_DIFFUSE, LIGHT_SPECULAR, LIGHT_AMBIENT, {0, -1, 0.5f}};
    const SPointLight point = {LIGHT_DIFFUSE, LIGHT_SPECULAR, LIGHT_AMBIENT, {10, 20, 30}, 100, 1,
                               0.5f,          0.25f};
    // A spot light is a point light plus a direction, falloff 2, theta 0.5 and phi 1.5, so its
    // line repeats the point light's position, range and attenuation.
    const SSpotLight spot = {point, {0, 0, 1}, 2, 0.5f, 1.5f};
    EXPECT_TRUE(engine->SetDirectionalLight(0, directional));
    EXPECT_TRUE(engine->SetPointLight(1, point));
    EXPECT_TRUE(engine->SetSpotLight(7, spot));
    EXPECT_EQ(
        d3d->Lines("SetLight"),
        (std::vector<std::string>{
            "SetLight 0 type 3 " + COLOURS +
                " position 0 0 0 direction 0 -1 0.5 range 0 falloff 0 attenuation 0 0 0 theta 0 phi 0",
            "SetLight 1 type 1 " + COLOURS +
                " position 10 20 30 direction 0 0 0 range 100 falloff 0 attenuation 1 0.5 0.25 theta 0 phi 0",
            "SetLight 7 type 2 " + COLOURS +
                " position 10 20 30 direction 0 0 1 range 100 falloff 2 attenuation 1 0.5 0.25 theta 0.5 "
                "phi 1.5"}));
}

// The material takes ambient before specular, while the lights take specular first. Comparing the
// whole log also shows that nothing else was sent.
TEST_F(LightsTest, EnableLightAndTheMaterialGiveTheDevicesResult) {
    EXPECT_EQ(engine->EnableLight(3, true), D3D_OK);
    EXPECT_EQ(engine->EnableLight(0, false), D3D_OK);
    EXPECT_EQ(engine->SetMaterial({LIGHT_DIFFUSE, LIGHT_AMBIENT, LIGHT_SPECULAR, LIGHT_EMISSIVE, 20}),
              D3D_OK);
    EXPECT_EQ(d3d->log,
              (std::vector<std::string>{"LightEnable 3 1", "LightEnable 0 0",
                                        "SetMaterial diffuse 1 2 3 0.25 ambient 7 8 9 0.75 specular 4 5 "
                                        "6 0.5 emissive 10 11 12 0.125 power 20"}));
}

TEST_F(LightsTest, WithoutADeviceNothingIsSet) {
    // The new engine replaces the fixture's and is never given a device.
    engine = NewEngine();
    EXPECT_FALSE(engine->SetPointLight(0, {}));
    EXPECT_EQ(engine->EnableLight(0, true), D3DERR_INVALIDCALL);
    EXPECT_EQ(engine->SetMaterial({}), D3DERR_INVALIDCALL);
}

}  // namespace
