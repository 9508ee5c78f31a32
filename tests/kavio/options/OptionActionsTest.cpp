/*
 * Checks what an option's named action does outside the option table. Run loads a one-item tree
 * that ties an action to an option and then sets a value, which makes the action run. The tests
 * then look at the global variables left behind and at the calls caught by recording doubles
 * registered in place of the engine services. Global variables outlive a test, so the fixture
 * empties them before and after it, and some tests also do so between cases. The functions that
 * fill list editors are checked through GetFillValues.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "kavio/options/OptionSystem.h"
#include "tests/kavio/options/RecordingServices.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// The option system is new for each test, whereas the global variables belong to a singleton that
// the tests share.
struct OptionActionsTest : ::testing::Test {
    CRefPtr<COptionSystem> options = new COptionSystem;
    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);

    // The empty prefix matches every name, so nothing an earlier test set can be mistaken for a
    // result.
    OptionActionsTest() { vars->RemoveVarsByPrefix(""); }
    ~OptionActionsTest() override { vars->RemoveVarsByPrefix(""); }

    // Gives the option its action (replacing its record), then sets it.
    void Run(const char* name, const char* action, const _variant_t& value) {
        // The same name goes in as action and as fill function. Names are pasted into the XML
        // unescaped, so they must not contain markup characters.
        const std::string xml = std::string("<base><Options><Vars><item><Action>") + action +
                                "</Action><ActionFill>" + action + "</ActionFill><KeyName>" + name +
                                "</KeyName></item></Vars></Options></base>";
        // Passing true replaces a record that already exists. With false a second Run on the same
        // name would keep the former action.
        ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, true); });
        options->SetValue(name, &value);
    }

    // The marker tells a variable that does not exist from one that holds an empty text.
    std::string Var(const char* name) {
        const char* value = vars->GetVar(name);
        return value ? value : "<absent>";
    }
};

TEST_F(OptionActionsTest, GlobalVariableActions) {
    struct SCase {
        const char* action;
        const wchar_t* value;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // Values are matched by case: "ON" sets blood to 1 and "on" to 0. A video mode needs three
    // numbers, and neither a mode with zeros nor one without the colour depth sets the mission
    // size. Weather and markers work the other way round: OFF sets a "No" variable to 1, and
    // lower-case "off" does so for markers as well.
    const SCase cases[] = {
        {"SetBlood", L"ON", {{"Options.Opt", "1"}}},
        {"SetBlood", L"on", {{"Options.Opt", "0"}}},
        {"SetVideoMode",
         L"1024x768x32",
         {{"GFX.Mode.Mission.SizeX", "1024"},
          {"GFX.Mode.Mission.SizeY", "768"},
          {"GFX.Mode.Mission.BPP", "32"}}},
        {"SetVideoMode", L"0x400x0x10", {{"GFX.Mode.Mission.SizeX", "<absent>"}}},
        {"SetVideoMode", L"1024x768", {{"GFX.Mode.Mission.SizeX", "<absent>"}, {"Options.Opt", "<absent>"}}},
        {"SetWeather", L"OFF", {{"Options.NoWeather", "1"}, {"Options.Opt", "<absent>"}}},
        {"SetMultipleMarkers", L"off", {{"Options.NoMultipleMarkers", "1"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << _bstr_t(c.value).narrow());
        Run("Opt", c.action, _variant_t(c.value));
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(Var(name), value) << name;
        // Without this, a variable left by one case could hide that the next case did not set it,
        // or break an expected "<absent>".
        vars->RemoveVarsByPrefix("");
    }
}

TEST_F(OptionActionsTest, GameSpeedActsOnlyInAMultiplayerGame) {
    CRegisteredDouble<CRecordingGameTimer> timer(SINGLETON_GAME_TIMER);
    Run("GamePlay.Speed", "SetGameSpeed", _variant_t(L"Fast"));
    vars->SetVar("MultiplayerGame", "0");
    Run("GamePlay.Speed", "SetGameSpeed", _variant_t(L"Fast"));
    // Neither a missing "MultiplayerGame" variable nor the value "0" lets a speed through to the
    // timer.
    EXPECT_TRUE(timer->speeds.empty());
    EXPECT_EQ(Var("Options.GamePlay.Speed"), "<absent>");

    vars->SetVar("MultiplayerGame", "1");
    for (const wchar_t* speed : {L"VeryFast", L"Fast", L"Normal", L"Slow", L"VerySlow", L"fast"})
        Run("GamePlay.Speed", "SetGameSpeed", _variant_t(speed));
    // The five names map to steps of two from 4 down to -4. Lower-case "fast" is not recognised
    // and gives 0, the same as Normal.
    EXPECT_EQ(timer->speeds, (std::vector<int>{4, 2, 0, -2, -4, 0}));
    EXPECT_EQ(Var("Options.GamePlay.Speed"), "<absent>");
}

TEST_F(OptionActionsTest, VolumesAreScaledByTheirMasterSettings) {
    CRegisteredDouble<CRecordingSFX> sfx(SINGLETON_SFX);
    CRegisteredDouble<CRecordingScene> scene(SINGLETON_SCENE);
    // No master volume is set yet, so it counts as 1 and 80 becomes 0.8. With a master of 0.5 the
    // same setting becomes 0.4.
    Run("Sound.Music", "SetMusicVolume", _variant_t(80));
    vars->SetVar("Sound.StreamMasterVolume", "0.5");
    Run("Sound.Music", "SetMusicVolume", _variant_t(80));
    EXPECT_EQ(sfx->musicVolumes, (std::vector<float>{0.8f, 0.4f}));
    // The mirrored variable keeps the setting as chosen, not the scaled volume.
    EXPECT_EQ(Var("Options.Sound.Music"), "80");
    EXPECT_TRUE(scene->sounds.empty());

    vars->SetVar("Sound.SFXMasterVolume", "0.25");
    Run("Sound.Effects", "SetSFXVolume", _variant_t(L"50"));
    // 50 scaled by 0.25 is 12.5 percent, yet 0.12 arrives and not 0.125: the percentage is brought
    // to a whole number before it becomes a fraction. The setting may also come as text.
    EXPECT_EQ(sfx->effectVolumes, (std::vector<float>{0.12f}));
    EXPECT_EQ(Var("Options.Sound.Effects"), "50");
    // Changing the effects volume plays a sample sound through the scene, which the music volume
    // above does not.
    EXPECT_EQ(scene->sounds, (std::vector<std::string>{"Sounds\\Settings\\soundsample (0 0 0) 3 2 0 0 0 0"}));
}

TEST_F(OptionActionsTest, DifficultyGoesToTheAILogicAndIronmanDisablesSaves) {
    CRegisteredDouble<CRecordingAILogic> ai(SINGLETON_AI_LOGIC);
    Run("GamePlay.Difficulty", "SetDifficulty", _variant_t(L"Ironman"));
    EXPECT_EQ(Var("Options.MissionSave.Disabled"), "1");
    // Ironman gives the AI the same level as Hard, 2, and differs only by the variable that
    // disables saving. Choosing another level must remove that variable again.
    Run("GamePlay.Difficulty", "SetDifficulty", _variant_t(L"Hard"));
    EXPECT_EQ(Var("Options.MissionSave.Disabled"), "<absent>");
    Run("GamePlay.Difficulty", "SetDifficulty", _variant_t(L"Easy"));
    Run("GamePlay.Difficulty", "SetDifficulty", _variant_t(L"Normal"));
    Run("GamePlay.Difficulty", "SetDifficulty", _variant_t(L"Brutal"));
    // Five runs give four calls: "Brutal" is no known level, so nothing goes to the AI logic,
    // though the value is still mirrored.
    EXPECT_EQ(ai->difficulties, (std::vector<int>{2, 2, 0, 1}));
    EXPECT_EQ(Var("Options.GamePlay.Difficulty"), "Brutal");
}

TEST_F(OptionActionsTest, CursorAndInputSettings) {
    CRegisteredDouble<CRecordingCursor> cursor(SINGLETON_CURSOR);
    CRegisteredDouble<CRecordingInput> input(SINGLETON_INPUT);
    Run("Input.HWCursor", "SetHWCursor", _variant_t(L"OFF"));
    EXPECT_EQ(Var("Options.Input.HWCursor"), "0");
    // Only the exact text "OFF" turns the hardware cursor off, so lower-case "off" turns it on.
    Run("Input.HWCursor", "SetHWCursor", _variant_t(L"off"));
    EXPECT_EQ(Var("Options.Input.HWCursor"), "1");
    EXPECT_EQ(input->deviceModes, (std::vector<std::pair<int, bool>>{{2, false}, {2, true}}));
    EXPECT_EQ(cursor->modes, (std::vector<int>{2, 1}));

    Run("Input.Sensitivity", "SetMouseSensitivity", _variant_t(25));
    Run("Input.Sensitivity", "SetMouseSensitivity", _variant_t(L"0"));
    // The setting 25 gives a factor of 1 and 0 gives 0.5, so the lowest setting does not stop the
    // cursor.
    EXPECT_EQ(cursor->sensitivities, (std::vector<float>{1.0f, 0.5f}));
    EXPECT_EQ(Var("Options.Input.Sensitivity"), "<absent>");
}

TEST_F(OptionActionsTest, GraphicsSettings) {
    CRegisteredDouble<CRecordingGFX> gfx(SINGLETON_GFX);
    CRegisteredDouble<CRecordingTextureManager> textures(SINGLETON_TEXTURE_MANAGER);
    for (const wchar_t* quality : {L"High", L"Compressed", L"Low", L"high"})
        Run("GFX.TextureQuality", "SetTextureQuality", _variant_t(quality));
    // Three calls for four values: lower-case "high" matches no quality and is skipped.
    EXPECT_EQ(textures->qualities, (std::vector<int>{3, 1, 2}));
    Run("GFX.OptBuffers", "SetOptBuffers", _variant_t(L"OFF"));
    Run("GFX.OptBuffers", "SetOptBuffers", _variant_t(L"ON"));
    EXPECT_EQ(gfx->optBuffers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Var("Options.GFX.TextureQuality"), "<absent>");
    EXPECT_EQ(Var("Options.GFX.OptBuffers"), "<absent>");

    // The entry of zeros ends the list, so the 640x480x16 behind it is not offered.
    gfx->modes = {{800, 600, 16}, {1024, 768, 32}, {0, 0, 0}, {640, 480, 16}};
    const std::string xml =
        "<base><Options><Vars><item EditorType=\"3\"><ActionFill>GetVideoModes</ActionFill>"
        "<KeyName>GFX.Mode</KeyName></item></Vars></Options></base>";
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
    EXPECT_EQ(*options->GetFillValues("GFX.Mode"), (std::vector<std::string>{"800x600x16", "1024x768x32"}));
}

TEST_F(OptionActionsTest, GammaComesFromTheThreeGammaOptions) {
    CRegisteredDouble<CRecordingGFX> gfx(SINGLETON_GFX);
    // Missing options count as the neutral 50: a straight ramp.
    Run("GFX.Gamma.Apply", "SetGammaCorrection", _variant_t(L"ignored"));
    ASSERT_EQ(gfx->ramps.size(), 1u);
    EXPECT_EQ(gfx->gammas[0], (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(gfx->ramps[0].red[255], 65280);
    EXPECT_EQ(gfx->ramps[0].blue[0], 0);
    EXPECT_FALSE(gfx->calibrated[0]);

    vars->SetVar("GFX.Caps.Gamma.Calibrate", "1");
    // Settings run from 0 to 100 around the neutral 50 and end up between -0.5 and 0.5, so
    // contrast 0 gives -0.5 and brightness 100 gives 0.5.
    Run("GFX.Gamma.Contrast", "SetGammaCorrection", _variant_t(0));
    Run("GFX.Gamma.Brightness", "SetGammaCorrection", _variant_t(100));
    // One ramp came from the first run and one from each of the two settings, so index 2 shows
    // both settings combined.
    ASSERT_EQ(gfx->ramps.size(), 3u);
    EXPECT_EQ(gfx->gammas[2], (std::array<float, 3>{0.5f, -0.5f, 0}));
    // The lowest contrast lifts the first entry to 21760 and full brightness adds half the scale,
    // 32640. The sum, 54400, stays below the top value 65280.
    EXPECT_EQ(gfx->ramps[2].green[0], 32640 + 21760);
    EXPECT_EQ(gfx->ramps[2].red[0], gfx->ramps[2].blue[0]);
    EXPECT_TRUE(gfx->calibrated[2]);
}

TEST_F(OptionActionsTest, ParticleDensityReachesBothSceneServices) {
    CRegisteredDouble<CRecordingScene> scene(SINGLETON_SCENE);
    CRegisteredDouble<CRecordingSceneResources> resources(SINGLETON_SCENE_RESOURCES);
    // The percentage becomes a fraction, 50 / 100 = 0.5, and the same fraction has to reach both
    // services.
    Run("GFX.Particles", "SetParticlesDensity", _variant_t(L"50"));
    EXPECT_EQ(resources->densities, (std::vector<float>{0.5f}));
    EXPECT_EQ(scene->densities, (std::vector<float>{0.5f}));
    EXPECT_EQ(Var("Options.GFX.Particles"), "50");
}

TEST_F(OptionActionsTest, AbsentModulesAreSkipped) {
    const char* const actions[] = {"SetGameSpeed",       "SetMusicVolume",      "SetSFXVolume",
                                   "SetDifficulty",      "SetMouseSensitivity", "SetHWCursor",
                                   "SetGammaCorrection", "SetTextureQuality",   "SetParticlesDensity",
                                   "SetOptBuffers"};
    // Without this SetGameSpeed would stop at its multiplayer check and never get as far as the
    // missing timer.
    vars->SetVar("MultiplayerGame", "1");
    for (const char* action : actions)
        Run("Opt", action, _variant_t(L"50"));
    const std::string xml =
        "<base><Options><Vars><item EditorType=\"3\"><ActionFill>GetVideoModes</ActionFill>"
        "<KeyName>GFX.Mode</KeyName></item></Vars></Options></base>";
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
    EXPECT_TRUE(options->GetFillValues("GFX.Mode")->empty());
}

// A configuration may hold a value its action cannot take: that action is
// skipped and said, the options after it still apply.
TEST_F(OptionActionsTest, AValueTheActionCannotTakeSkipsOnlyThatAction) {
    CRegisteredDouble<CRecordingSFX> sfx(SINGLETON_SFX);
    CRegisteredDouble<CRecordingSceneResources> resources(SINGLETON_SCENE_RESOURCES);
    // Type 8 is the variant type for text. The two unusable values come first by Order, so the
    // blood variable shows that ApplyAll went on after them.
    const std::string xml =
        "<base><Options><Vars>"
        "<item Type=\"8\" Order=\"1\"><Var>loud</Var><Action>SetMusicVolume</Action>"
        "<KeyName>Sound.Music</KeyName></item>"
        "<item Type=\"8\" Order=\"2\"><Var>many</Var><Action>SetParticlesDensity</Action>"
        "<KeyName>GFX.Particles</KeyName></item>"
        "<item Type=\"8\" Order=\"3\"><Var>ON</Var><Action>SetBlood</Action>"
        "<KeyName>GamePlay.Blood</KeyName></item>"
        "</Vars></Options></base>";
    ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, true); });
    // Capturing starts after the load, so the messages found below come from applying the options.
    CDebugOutputCapture debugger;
    options->ApplyAll();
    EXPECT_TRUE(sfx->musicVolumes.empty());
    EXPECT_TRUE(resources->densities.empty());
    // A skipped action leaves no mirrored variable either.
    EXPECT_EQ(Var("Options.Sound.Music"), "<absent>");
    EXPECT_EQ(Var("Options.GamePlay.Blood"), "1");
    for (const char* name : {"Sound.Music", "GFX.Particles"}) {
        EXPECT_NE(debugger.Text().find(std::string("the value of \"") + name + "\" does not suit its action"),
                  std::string::npos)
            << debugger.Text();
    }
    const _variant_t loud(L"louder");
    // Setting still reports success, although the action is skipped and no volume is sent.
    EXPECT_TRUE(options->SetValue("Sound.Music", &loud));
    EXPECT_TRUE(sfx->musicVolumes.empty());
}

TEST_F(OptionActionsTest, OnRemovesTheFlagAgain) {
    // The flags are first set by OFF, since their absence after ON would otherwise prove nothing.
    Run("Weather", "SetWeather", _variant_t(L"OFF"));
    Run("Markers", "SetMultipleMarkers", _variant_t(L"OFF"));
    ASSERT_EQ(Var("Options.NoWeather"), "1");
    Run("Weather", "SetWeather", _variant_t(L"ON"));
    Run("Markers", "SetMultipleMarkers", _variant_t(L"ON"));
    EXPECT_EQ(Var("Options.NoWeather"), "<absent>");
    EXPECT_EQ(Var("Options.NoMultipleMarkers"), "<absent>");
}

TEST_F(OptionActionsTest, TextureQualitiesFollowTheCapsAndTheLimit) {
    const char* const caps[] = {"GFX.Caps.Texture.Format.ARGB0565", "GFX.Caps.Texture.Format.ARGB1555",
                                "GFX.Caps.Texture.Format.ARGB4444", "GFX.Caps.Texture.Format.DXT",
                                "GFX.Caps.Texture.Format.ARGB8888"};
    struct SCase {
        const char* limit;  // null: absent
        const char* missingCap;
        std::vector<std::string> offered;
    };
    // The limit is the highest quality offered, counted from 0: "0" leaves Low, "1" adds
    // Compressed, "-1" leaves nothing, and no limit offers the three. Low needs the ARGB1555
    // format and Compressed needs DXT.
    const SCase cases[] = {
        {nullptr, nullptr, {"Low", "Compressed", "High"}},
        {"0", nullptr, {"Low"}},
        {"1", nullptr, {"Low", "Compressed"}},
        {"-1", nullptr, {}},
        {nullptr, "GFX.Caps.Texture.Format.ARGB1555", {"Compressed", "High"}},
        {nullptr, "GFX.Caps.Texture.Format.DXT", {"Low", "High"}},
    };
    for (const SCase& c : cases) {
        // This also removes the limit of the previous case, which a case with a null limit relies
        // on.
        vars->RemoveVarsByPrefix("");
        for (const char* cap : caps)
            vars->SetVar(cap, c.missingCap && std::string(cap) == c.missingCap ? "0" : "1");
        if (c.limit)
            vars->SetVar("GFX.Limit.TextureQuality", c.limit);
        const std::string xml =
            "<base><Options><Vars><item EditorType=\"3\"><ActionFill>GetTextureQuality</ActionFill>"
            "<KeyName>GFX.Quality</KeyName></item></Vars></Options></base>";
        // From the second case on the option already exists, and merging keeps its record. The
        // choices must follow the current variables all the same, so a list kept from the first
        // case would fail.
        ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
        EXPECT_EQ(*options->GetFillValues("GFX.Quality"), c.offered) << (c.limit ? c.limit : "no limit");
    }
}

}  // namespace
