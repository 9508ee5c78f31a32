/*
 * Checks how a season's sunlight is put together from global variables: each colour part and
 * direction axis is looked up by season name, a missing variable falls back to a default, and the
 * direction is scaled to length 1. The tests set real global variables, which outlive a single
 * lookup, so a guard object removes them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/KavioBinding.h"
#include "game/map/info/MapInfo.h"
#include "kavio/IGlobalVars.h"

namespace {

TEST(SeasonLightTest, NormalizingLeavesUnitAndTooShortVectors) {
    struct SCase {
        CVec3 given;
        bool result;
        CVec3 expected;
    };
    // A vector too short to scale, such as 1e-13, gives false and stays unchanged, which avoids
    // dividing by almost nothing. For (3, 0, 4) the length is 5, giving (0.6, 0, 0.8).
    const SCase cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, {0.0f, 0.0f, 0.0f}},  {{1e-13f, 0.0f, 0.0f}, false, {1e-13f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 1.0f}, true, {0.0f, 0.0f, 1.0f}},   {{3.0f, 0.0f, 4.0f}, true, {0.6f, 0.0f, 0.8f}},
        {{0.0f, -0.5f, 0.0f}, true, {0.0f, -1.0f, 0.0f}},
    };
    for (const SCase& test : cases) {
        CVec3 v = test.given;
        EXPECT_EQ(NormalizeVec3(v.x, v.y, v.z), test.result);
        EXPECT_FLOAT_EQ(v.x, test.expected.x);
        EXPECT_FLOAT_EQ(v.y, test.expected.y);
        EXPECT_FLOAT_EQ(v.z, test.expected.z);
    }
}

// The light variables of the test, removed again at its end.
class CLightVariables {
public:
    // The variables are shared by the whole process. Left behind, they would change the defaults
    // that other tests here expect.
    ~CLightVariables() {
        for (const std::string& name : vNames)
            Vars()->RemoveVar(name.c_str());
    }
    void Set(const std::string& name, const char* value) {
        Vars()->SetVar(name.c_str(), value);
        vNames.push_back(name);
    }

private:
    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }
    std::vector<std::string> vNames;
};

TEST(SeasonLightTest, WithoutVariablesTheLightIsWhiteFromAboveAtAnAngle) {
    const SSeasonLight light = GetSeasonSunLight(0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(light.Diffuse[i], 1.0f);
        EXPECT_EQ(light.Ambient[i], 1.0f);
    }
    // The default direction is (1, 1, -2) scaled to length 1; its length is the root of 1 + 1 + 4
    // = 6.
    const float root6 = std::sqrt(6.0f);
    EXPECT_FLOAT_EQ(light.Direction.x, 1.0f / root6);
    EXPECT_FLOAT_EQ(light.Direction.y, 1.0f / root6);
    EXPECT_FLOAT_EQ(light.Direction.z, -2.0f / root6);
}

TEST(SeasonLightTest, EachValueComesFromTheSeasonsVariable) {
    CLightVariables vars;
    vars.Set("Scene.SunLight.Winter.Diffuse.R", "0.5");
    vars.Set("Scene.SunLight.Winter.Ambient.B", "0.25");
    vars.Set("Scene.SunLight.Winter.Direction.X", "0");
    vars.Set("Scene.SunLight.Winter.Direction.Y", "0");
    vars.Set("Scene.SunLight.Winter.Direction.Z", "-3");
    vars.Set("Scene.SunLight.Summer.Diffuse.A", "0.75");
    const SSeasonLight winter = GetSeasonSunLight(1);
    // Colours are stored alpha first: index 0 is A, 1 is R and 3 is B. Winter's alpha was not set,
    // so it stays 1; the 0.75 belongs to summer.
    EXPECT_EQ(winter.Diffuse[0], 1.0f);
    EXPECT_EQ(winter.Diffuse[1], 0.5f);
    EXPECT_EQ(winter.Ambient[3], 0.25f);
    EXPECT_EQ(winter.Direction.x, 0.0f);
    // The direction (0, 0, -3) has length 3 and is scaled to (0, 0, -1).
    EXPECT_EQ(winter.Direction.z, -1.0f);
    EXPECT_EQ(GetSeasonSunLight(0).Diffuse[0], 0.75f);
    // A season the tables do not have lights as the first one.
    EXPECT_EQ(GetSeasonSunLight(4).Diffuse[0], 0.75f);
    EXPECT_EQ(GetSeasonSunLight(-1).Diffuse[0], 0.75f);
}

TEST(SeasonLightTest, AGlobalVariableReadsAsAFloatOrItsDefault) {
    CLightVariables vars;
    vars.Set("Test.Light.Value", "2.5");
    vars.Set("Test.Light.Text", "bright");
    EXPECT_EQ(GetGlobalVarFloat("Test.Light.Value", 1.0f), 2.5f);
    // The default stands in only for a variable that does not exist. One whose text is not a
    // number reads as 0.
    EXPECT_EQ(GetGlobalVarFloat("Test.Light.Text", 1.0f), 0.0f);
    EXPECT_EQ(GetGlobalVarFloat("Test.Light.Missing", 1.5f), 1.5f);
}

}  // namespace
