/*
 * Checks how the start-up settings turn into the one action the program begins with, and where a
 * password is taken from. Both tests walk a table of cases, each starting from a fresh
 * SStartupInfo, so no setting leaks from one case to the next. The second test first lets
 * TakeStoredPassword settle the password, then passes the same settings to ChooseStartAction to
 * see it arrive in the parameter.
 */
#include "game/shell/startup/StartAction.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring choices are set together to pin their order: hosting beats joining, joining beats a
// saved game, and a saved game beats a map. The intro is what remains.
TEST(StartActionTest, TheFirstThatAppliesStarts) {
    const struct {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each row can carry
        // its own set-up.
        void (*set)(SStartupInfo& info);
        EStartAction kind;
        int classId;
        // Null means the expected text is built from the map's name in the loop.
        const char* parameter;
    } cases[] = {
        {"nothing", [](SStartupInfo&) {}, EStartAction::INTRO, 0x100E00C8, "movies\\intro;269353101"},
        {"host and join",
         [](SStartupInfo& info) {
             info.HostPort = 8889;
             // The address must leave no trace in the parameter, which holds just the port, a
             // quote mark and the password.
             info.ConnectAddress = "10.0.0.1";
             info.Password = "Secret";
         },
         EStartAction::HOST_GAME, 0x100E00DC, "8889\"Secret"},
        {"host on the default port", [](SStartupInfo& info) { info.HostPort = -1; }, EStartAction::HOST_GAME,
         0x100E00DC, "-1\""},
        {"join and a saved game",
         [](SStartupInfo& info) {
             info.ConnectAddress = "host.example";
             info.Password = "a b";
             info.SavedGame = "quick.sav";
         },
         EStartAction::JOIN_GAME, 0x100E00DD, "host.example\"a b"},
        {"a saved game and a map",
         [](SStartupInfo& info) {
             info.SavedGame = "Saves\\One.sav";
             info.MapFile = "map.xml";
         },
         EStartAction::LOAD_GAME, 0x10010015, "Saves\\One.sav"},
        {"a multiplayer map",
         [](SStartupInfo& info) {
             info.MapFile = "maps\\duel.xml";
             // With this flag the map alone starts nothing, so the intro is expected.
             info.MultiplayerMap = true;
         },
         EStartAction::INTRO, 0x100E00C8, "movies\\intro;269353101"},
        {"a map", [](SStartupInfo& info) { info.MapFile = "My Maps\\a.xml"; }, EStartAction::CUSTOM_MISSION,
         0x100E006F, "My Maps\\a.xml;0"},
        {"a cycled map",
         [](SStartupInfo& info) {
             info.MapFile = "a.cvm";
             info.Cycled = true;
         },
         EStartAction::CUSTOM_MISSION, 0x100E006F, "a.cvm;1"},
        {"a map past the formatter's length",
         [](SStartupInfo& info) { info.MapFile = std::string(3000, 'm') + ".xml"; },
         EStartAction::CUSTOM_MISSION, 0x100E006F, nullptr},
    };
    for (const auto& c : cases) {
        SStartupInfo info;
        c.set(info);
        const SStartAction action = ChooseStartAction(info);
        EXPECT_EQ(action.kind, c.kind) << c.what;
        EXPECT_EQ(action.classId, c.classId) << c.what;
        // For the long name this expects all 3004 characters plus ";0", so a parameter cut short
        // fails.
        EXPECT_EQ(action.parameter, c.parameter != nullptr ? c.parameter : info.MapFile + ";0") << c.what;
    }
}

// The password the command line would show to everybody on the machine may
// come from the environment or the player's options instead; the command
// line's comes first, then the environment's.
TEST(StartActionTest, APasswordComesFromTheCommandLineTheEnvironmentOrTheOptions) {
    struct SCase {
        const char* what;
        const char* commandLine;  // null: no "-password"
        // Null stands for a variable that is not set; an empty one counts the same, and the option
        // is used.
        const char* environment;
        const char* option;
        bool has;
        const char* password;
    };
    const SCase cases[] = {
        {"none anywhere", nullptr, nullptr, "", false, ""},
        {"the command line's", "typed", "environment", "option", true, "typed"},
        {"an empty one typed", "", "environment", "option", true, ""},
        {"the environment's", nullptr, "environment", "option", true, "environment"},
        {"an empty environment", nullptr, "", "option", true, "option"},
        {"the options'", nullptr, nullptr, "option", true, "option"},
    };
    for (const SCase& c : cases) {
        SStartupInfo info;
        // An empty typed password still sets HasPassword, which alone tells it from none given and
        // keeps the later sources out.
        if (c.commandLine != nullptr) {
            info.HasPassword = true;
            info.Password = c.commandLine;
        }
        TakeStoredPassword(info, c.environment, c.option);
        EXPECT_EQ(info.HasPassword, c.has) << c.what;
        EXPECT_EQ(info.Password, c.password) << c.what;
        // An address with no host port selects joining, whose parameter ends in the password; with
        // none, it ends at the quote mark.
        info.ConnectAddress = "10.0.0.1";
        EXPECT_EQ(ChooseStartAction(info).parameter, std::string("10.0.0.1\"") + c.password) << c.what;
    }
}

}  // namespace
