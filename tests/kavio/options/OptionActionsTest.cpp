#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "kavio/options/OptionSystem.h"
#include "tests/kavio/options/RecordingServices.h"
#include "tests/support/TreeTestSupport.h"

namespace {

struct OptionActionsTest : ::testing::Test {
    CRefPtr<COptionSystem> options = new COptionSystem;
    IGlobalVars* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);

    OptionActionsTest() { vars->RemoveVarsByPrefix(""); }
    ~OptionActionsTest() override { vars->RemoveVarsByPrefix(""); }

    // Gives the option its action (replacing its record), then sets it.
    void Run(const char* name, const char* action, const _variant_t& value) {
        const std::string xml = std::string("<base><Options><Vars><item><Action>") + action +
                                "</Action><ActionFill>" + action + "</ActionFill><KeyName>" + name +
                                "</KeyName></item></Vars></Options></base>";
        ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, true); });
        options->SetValue(name, &value);
    }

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
        vars->RemoveVarsByPrefix("");
    }
}

TEST_F(OptionActionsTest, GameSpeedActsOnlyInAMultiplayerGame) {
    CRegisteredDouble<CRecordingGameTimer> timer(SINGLETON_GAME_TIMER);
    Run("GamePlay.Speed", "SetGameSpeed", _variant_t(L"Fast"));
    vars->SetVar("MultiplayerGame", "0");
    Run("GamePlay.Speed", "SetGameSpeed", _variant_t(L"Fast"));
    EXPECT_TRUE(timer->speeds.empty());
    EXPECT_EQ(Var("Options.GamePlay.Speed"), "<absent>");

    vars->SetVar("MultiplayerGame", "1");
    for (const wchar_t* speed : {L"VeryFast", L"Fast", L"Normal", L"Slow", L"VerySlow", L"fast"})
        Run("GamePlay.Speed", "SetGameSpeed", _variant_t(speed));
    EXPECT_EQ(timer->speeds, (std::vector<int>{4, 2, 0, -2, -4, 0}));
    EXPECT_EQ(Var("Options.GamePlay.Speed"), "<absent>");
}

TEST_F(OptionActionsTest, OnRemovesTheFlagAgain) {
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
    const SCase cases[] = {
        {nullptr, nullptr, {"Low", "Compressed", "High"}},
        {"0", nullptr, {"Low"}},
        {"1", nullptr, {"Low", "Compressed"}},
        {"-1", nullptr, {}},
        {nullptr, "GFX.Caps.Texture.Format.ARGB1555", {"Compressed", "High"}},
        {nullptr, "GFX.Caps.Texture.Format.DXT", {"Low", "High"}},
    };
    for (const SCase& c : cases) {
        vars->RemoveVarsByPrefix("");
        for (const char* cap : caps)
            vars->SetVar(cap, c.missingCap && std::string(cap) == c.missingCap ? "0" : "1");
        if (c.limit)
            vars->SetVar("GFX.Limit.TextureQuality", c.limit);
        const std::string xml =
            "<base><Options><Vars><item EditorType=\"3\"><ActionFill>GetTextureQuality</ActionFill>"
            "<KeyName>GFX.Quality</KeyName></item></Vars></Options></base>";
        ReadTree(xml, [&](IDataTree* tree) { options->LoadTree(tree, false); });
        EXPECT_EQ(*options->GetFillValues("GFX.Quality"), c.offered) << (c.limit ? c.limit : "no limit");
    }
}

}  // namespace
