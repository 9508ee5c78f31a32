/*
 * Sends command codes through a main loop and checks which service each one reaches. The services
 * write their calls into one shared log. Handle() lets a screen pass commands on during a single
 * frame and returns the log without the steps that belong to any frame, so what remains is the
 * effect of the commands. Interface commands are logged instead of being created, and the key that
 * runs the crash commands is tried in a child process. The last test compares the table of command
 * names with its codes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "game/shell/mainloop/MainLoop.h"
#include "platform/crash/CrashHandler.h"
#include "tests/game/shell/mainloop/MainLoopCommandsTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace NMainLoopTest {

namespace {

// A main loop that logs the interface commands it is asked to create
// instead of creating them, so no command class needs to exist.
class CCommandLoggingLoop : public CClockedMainLoop {
public:
    // The log is kept by reference and has to outlive the loop.
    explicit CCommandLoggingLoop(CCallLog& log) : oLog(log) {}
    void Command(int classId, const char* param) override {
        // A command without a parameter is logged as "(none)", which keeps a null apart from an
        // empty string.
        oLog.push_back(FormatString("Command 0x%X %s", classId, param != nullptr ? param : "(none)"));
    }

private:
    CCallLog& oLog;
};

class MainLoopCommandsTest : public ::testing::Test {
protected:
    // Log() reaches into oServices, which is declared before the loop and the screen and is
    // therefore ready when they are built.
    MainLoopCommandsTest()
        : pLoop(new CCommandLoggingLoop(Log())), pScreen(new CRecordingScreen(Log(), "screen")) {
        pLoop->PushInterface(pScreen);
        // The screen passes on what it is given at the end of the frame's
        // input, as a screen does with the keys it has no use for.
        pScreen->pfnOnCommand = [](SMainLoopCommand& command) { return command.id == -1; };
    }

    CCallLog& Log() { return oServices.vLog; }

    // Runs one frame in which the screen passes the commands on, and gives
    // back what the main loop did with them: the log less the frame's own
    // steps.
    CCallLog Handle(const std::vector<SMainLoopCommand>& commands) {
        pScreen->vPassedOn.assign(commands.begin(), commands.end());
        // Drops what the setup and earlier frames logged, so the result belongs to this frame
        // alone.
        Log().clear();
        // None of the commands given here may end the run, so Step() has to report that the game
        // goes on.
        EXPECT_TRUE(pLoop->Step(false));
        CCallLog effects;
        for (const std::string& line : Log()) {
            // The prefix "screen." covers the calls of the fixture's screen, while the other two
            // lines are matched whole. A new step in the frame would have to be added here or it
            // would count as an effect.
            const bool frame =
                line.rfind("screen.", 0) == 0 || line == "timer.Update" || line == "transceiver.Segment";
            if (!frame)
                effects.push_back(line);
        }
        return effects;
    }

    CMainLoopCommandServices oServices;
    CRefPtr<CCommandLoggingLoop> pLoop;
    CRefPtr<CRecordingScreen> pScreen;
};

}  // namespace

TEST_F(MainLoopCommandsTest, EachCommandReachesItsService) {
    struct SCase {
        const char* name;
        std::vector<SMainLoopCommand> commands;
        CCallLog effects;
    };
    // The cases share one loop and run in turn. The first toggles the wire-frame twice and so
    // leaves it off for the rest.
    const SCase cases[] = {
        {"wire-frame toggled on and off",
         {{0x100000, 0}, {0x100000, 0}},
         {"gfx.SetWireframe 1", "gfx.SetWireframe 0"}},
        {"quick save", {{0x100001, 0}}, {"Command 0x10010014 quick.sav"}},
        {"quick load", {{0x100002, 0}}, {"Command 0x10010015 quick.sav"}},
        {"exit game", {{0x100003, 0}}, {"Command 0x10010019 (none)"}},
        {"game pause", {{0x100010, 0}}, {"transceiver.TogglePause"}},
        {"screen changed", {{0x100013, 0}}, {"scene.OnScreenChanged", "cursor.SetScreenRect 0 0 4 3"}},
        {"multiplayer notice", {{0x110007, 0x0203}}, {"input.PostMessage 2098185 2"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Handle(c.commands), c.effects);
        // In particular "game pause" goes to the transceiver and must not set the user's pause,
        // which has a code of its own.
        EXPECT_FALSE(pLoop->IsUserPaused());
    }
}

// Game speed, mouse buttons, actions and unknown codes are the screens'
// business.
TEST_F(MainLoopCommandsTest, CodesOfTheScreensChangeNothingOfTheLoop) {
    const std::vector<SMainLoopCommand> codes = {{0x100008, 1}, {0x100009, 1}, {0x100020, 0},  {0x100021, 0},
                                                 {0x110001, 0}, {0x11000a, 0}, {0x7FFFFFFF, 0}};
    EXPECT_EQ(Handle(codes), CCallLog{});
    EXPECT_FALSE(pLoop->IsUserPaused());
    // The wire-frame flag is untouched: the next toggle still turns it on.
    EXPECT_EQ(Handle({{0x100000, 0}}), CCallLog{"gfx.SetWireframe 1"});
}

TEST_F(MainLoopCommandsTest, UserPauseTogglesAndPausesTheSoundWithReasonZero) {
    // The 1 and 0 after PauseAll are the switch for pausing, while the number after PauseStream
    // stays 0 both times.
    EXPECT_EQ(Handle({{0x100014, 0}}), (CCallLog{"sfx.PauseAll 1", "sfx.PauseStream 0"}));
    EXPECT_TRUE(pLoop->IsUserPaused());
    // The timer has to be paused under the same reason, 0, and let go by the second toggle.
    EXPECT_TRUE(oServices.pTimer->IsPausedBy(0));
    EXPECT_EQ(Handle({{0x100014, 0}}), (CCallLog{"sfx.PauseAll 0", "sfx.PauseStream 0"}));
    EXPECT_FALSE(pLoop->IsUserPaused());
    EXPECT_FALSE(oServices.pTimer->IsPausedBy(0));
}

TEST_F(MainLoopCommandsTest, SwitchInputAlternatesTheMouseModeAndTheCursorFromTheStartState) {
    // The first switch turns the mode to 1 and the cursor to 1, the second turns them to 0 and 2.
    // The two always change in the same frame.
    EXPECT_EQ(Handle({{0x11000b, 0}}), (CCallLog{"input.SetDeviceMode 2 1", "cursor.SetCursorMode 1"}));
    EXPECT_EQ(Handle({{0x11000b, 0}}), (CCallLog{"input.SetDeviceMode 2 0", "cursor.SetCursorMode 2"}));
}

TEST_F(MainLoopCommandsTest, ScreenshotKeySavesIntoTheGameFoldersScreenshots) {
    CTempFolder game;
    const CWorkingFolder working(game.Path());
    // The fixture's loop was built before the working folder changed, so the test builds another
    // with a screen of its own.
    CRefPtr<CCommandLoggingLoop> loop = new CCommandLoggingLoop(Log());
    CRefPtr<CRecordingScreen> screen = new CRecordingScreen(Log(), "screen");
    loop->PushInterface(screen);
    screen->vPassedOn = {{0x100004, 0}};
    screen->pfnOnCommand = [](SMainLoopCommand& command) { return command.id == -1; };

    ASSERT_TRUE(loop->Step(false));

    // The run's counter may stand anywhere; one numbered shot is written.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(game.Path() / "screenshots"))
        shots.push_back(entry.path().filename().string());
    // Stops the test here if there is no shot, because the checks below read the first element.
    ASSERT_EQ(shots.size(), 1U);
    EXPECT_EQ(shots[0].substr(0, 4), "shot");
    // Four letters, four digits and the extension make twelve characters, whatever number the
    // counter has reached.
    EXPECT_EQ(shots[0].size(), std::strlen("shot0000.tga"));
    // The content names the size of the test's screen, 4 by 3, the same that the cursor gets when
    // the screen changes.
    EXPECT_EQ(game.Read("screenshots/" + shots[0]), "TGA 4x3");
}

TEST_F(MainLoopCommandsTest, CrashCommandsKeyRunsTheRegisteredCommandsAndTheGameGoesOn) {
    const SChildEnd end = RunInChild([&](int pipeEnd) {
        // The registered command is a plain function pointer, which a lambda with captures cannot
        // become, so it finds the pipe through a static variable.
        static int writeEnd = -1;
        writeEnd = pipeEnd;
        CrashHandlerRegisterCommand([](void*) { (void)!write(writeEnd, "saved;", 6); }, nullptr, nullptr);
        // The key runs the registered command inside this frame. If it ended the process, the
        // second text would never be written.
        Handle({{0x100007, 0}});
        (void)!write(writeEnd, "went on;", 8);
    });
    ASSERT_FALSE(end.timedOut);
    EXPECT_EQ(end.written, "saved;went on;");
    // The child came to its end by exiting, not by a signal.
    EXPECT_TRUE(end.exited);
}

TEST_F(MainLoopCommandsTest, ConsoleCommandsAreReadEveryFrame) {
    oServices.pConsole->Write(0, "version", 0xFFFFFFFF, false);
    oServices.pConsole->Write(0, "say hello", 0xFFFFFFFF, false);
    // No command is passed on: the frame itself reads the console, answers "version" on channel 4
    // and puts the other line back on channel 0.
    Handle({});
    EXPECT_EQ(oServices.ConsoleLines(4), std::vector<std::string>{"Main Module Version: \"UNKNOWN\""});
    EXPECT_EQ(oServices.ConsoleLines(0), std::vector<std::string>{"say hello"});
}

TEST(MainLoopCommandNames, TheTableNamesTheKeyCommandsInOrderAndEndsWithANullName) {
    // The codes are in hexadecimal without a prefix, as the %x below prints them.
    const std::string expected =
        "save 100001, load 100002, screenshot 100004, game_speed_inc 100008, game_speed_dec 100009, "
        "game_pause 100010, mouse0_dblclk 100020, begin_action1 100021, end_action1 100022, "
        "begin_action2 100023, end_action2 100024, mouse_button0_down 110001, mouse_button0_up 110002, "
        "mouse_button1_down 110003, mouse_button1_up 110004, mouse_button2_down 110005, "
        "mouse_button2_up 110006, numpad_enter 11000a, switch_input 11000b, ";
    std::string table;
    const SCommandName* entry = MAIN_LOOP_COMMAND_NAMES;
    // Bounded, so that a table that lost its end fails instead of running on.
    for (int i = 0; i < 19 && entry->name != nullptr; ++i, ++entry)
        table += FormatString("%s %x, ", entry->name, entry->code);
    EXPECT_EQ(table, expected);
    // After 19 names the loop stops whether or not the table does, so a twentieth entry would fail
    // here although the text above still matched.
    EXPECT_EQ(entry->name, nullptr);
}

}  // namespace NMainLoopTest
