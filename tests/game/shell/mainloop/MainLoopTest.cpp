/*
 * Drives the main loop one Step at a time against recording doubles and compares the lines they
 * wrote, in order, with an expected list. The fixture registers the doubles before a test body
 * starts, and each test creates its own loop afterwards, because a loop already talks to the input
 * service while it is constructed and destroyed. Pushing a screen writes lines too, so tests
 * arrange their screens, commands and input first, clear the log, and only then make the call they
 * examine. Time comes from a number the test sets, so due times are exact.
 */
#include "game/shell/mainloop/MainLoop.h"

#include <gtest/gtest.h>

#include "game/scenario/IScenarioTracker.h"
#include "tests/game/shell/mainloop/MainLoopTestSupport.h"
#include "tests/support/TempFolder.h"

namespace NMainLoopTest {

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    // The screen keeps a reference to the fixture's log, so it must not outlive the fixture. Tests
    // hold it in a local pointer, or hand it straight to the loop.
    CRefPtr<CRecordingScreen> Screen(const std::string& name) {
        return new CRecordingScreen(oServices.vLog, name);
    }
    // The time is compared with the loop's clock, which starts at 1000 in these tests: 0 is due at
    // once, while 5000 stays queued until the test moves the clock.
    CRefPtr<CRecordingCommand> Cmd(const std::string& name, uint32_t time) {
        return new CRecordingCommand(&oServices.vLog, name, time);
    }
    CCallLog& Log() { return oServices.vLog; }

    // Built before the test body and destroyed after it, so a loop local to the test finds the
    // services registered for its whole life, including its destructor.
    CMainLoopServices oServices;
};

// A command class of the common factory, for Command.
constexpr int CLASS_ID_TEST_COMMAND = 0x7E570001;

// Must be set before a command is created through the factory, as the constructor copies it once.
// Null makes such a command run without logging.
CCallLog* factoryCommandLog = nullptr;

// A command made by the factory, logging where the running test says.
class CFactoryCommand : public CRecordingCommand {
public:
    // The factory creates objects without arguments, so the log has to come from a global; the
    // name arrives later through Configure.
    CFactoryCommand() { pLog = factoryCommandLog; }
};

class CTestCommandClasses : public CBasicObjectFactory {
public:
    CTestCommandClasses() { RegisterType<CFactoryCommand>(CLASS_ID_TEST_COMMAND); }
};

}  // namespace

TEST_F(MainLoopTest, AStepRunsCommandsTimeTransceiverInputAndScreensInThatOrder) {
    // Declared before the loop, so the variable outlives it and is removed only after the loop is
    // gone.
    CGlobalVarSlot fixedFrames("GuaranteeFPS", "40");
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<CRecordingScreen> bottom = Screen("bottom");
    CRefPtr<CRecordingScreen> top = Screen("top");
    loop->PushInterface(bottom);
    loop->PushInterface(top);
    loop->AddCommand(Cmd("due", 0));
    oServices.pInput->vMessages = {{11, 0, 0, 0}, {12, 0, 0, 0}};
    oServices.pInput->vCommands = {{21, 0}, {22, 0}};
    // Command 31 is fetched right after command 21 was processed. It is not handed back to the
    // screen: the expected log has no ProcessCommand for 31.
    top->vPassedOn = {{31, 0}};
    // The screen passes a command on after its first command only.
    Log().clear();

    ASSERT_TRUE(loop->Step(true));

    // Messages go before commands, and input reaches the top screen only. Once the input commands
    // run out, the top screen gets one more command with id -1. Stepping then goes from the top of
    // the stack down, each screen receiving the flag given to Step.
    const CCallLog expected = {
        "exec due",
        "timer.Update",
        "transceiver.Segment",
        "top.ProcessMessage 11",
        "top.ProcessMessage 12",
        "top.ProcessCommand 21",
        "top.GetCommand 31",
        "top.ProcessCommand 22",
        "top.ProcessCommand -1",
        "top.Step 1",
        "bottom.Step 1",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(MainLoopTest, AScreenPushedByInputReceivesTheInputThatFollows) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<CRecordingScreen> first = Screen("first");
    CRefPtr<CRecordingScreen> pushed = Screen("pushed");
    // The stack changes between two messages of one frame. Message 11 goes to the first screen and
    // 12 to the pushed one, so the loop has to look up the top again for each message instead of
    // keeping a pointer.
    first->pfnOnMessage = [&](SInputMessage&) { loop->PushInterface(pushed); };
    // Answers true for the closing command -1 only, which is the case in which the loop still asks
    // for passed-on commands afterwards.
    pushed->pfnOnCommand = [](SMainLoopCommand& command) { return command.id == -1; };
    pushed->vPassedOn = {{41, 0}};
    loop->PushInterface(first);
    oServices.pInput->vMessages = {{11, 0, 0, 0}, {12, 0, 0, 0}};
    Log().clear();

    // A Step with false still reads input and updates the timer; the flag shows only in the "Step
    // 0" lines of the screens.
    ASSERT_TRUE(loop->Step(false));

    // The last ProcessCommand answered true, so what the screen passes on
    // after it is drained too.
    const CCallLog expected = {
        "timer.Update",
        "transceiver.Segment",
        "first.ProcessMessage 11",
        "first.Activate 0",
        "pushed.Activate 1",
        "pushed.ProcessMessage 12",
        "pushed.ProcessCommand -1",
        "pushed.GetCommand 41",
        "pushed.Step 0",
        "first.Step 0",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(MainLoopTest, DelayedCommandsRunWhenDueAndTheOthersKeepTheirPlace) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(Screen("screen"));
    loop->nNow = 1000;
    // A command is due when its time equals the clock: 1000 runs at clock 1000, whereas 1001 has
    // to wait for the next Step.
    CRefPtr<CRecordingCommand> dueNow = Cmd("due now", 1000);
    CRefPtr<CRecordingCommand> oneLater = Cmd("1 ms later", 1001);
    dueNow->pfnOnExec = [&](IMainLoop* mainLoop) {
        // Queued during the pass: one not yet due, one due at once.
        mainLoop->AddCommand(Cmd("queued later", 2000));
        // Runs within the same pass although it was added while that pass was under way. Had it
        // waited for the second Step, "1 ms later", which stands ahead of it in the queue, would
        // have been executed first.
        mainLoop->AddCommand(Cmd("queued due", 0));
    };
    loop->AddCommand(dueNow);
    loop->AddCommand(oneLater);
    Log().clear();

    ASSERT_TRUE(loop->Step(true));
    loop->nNow = 1001;
    ASSERT_TRUE(loop->Step(true));
    loop->nNow = 2000;
    ASSERT_TRUE(loop->Step(true));
    // A further Step at an unchanged clock shows that an executed command has left the queue and
    // does not run twice.
    ASSERT_TRUE(loop->Step(true));

    CCallLog executed;
    for (const std::string& line : Log()) {
        // Searching backwards from position 0 can match at the start only, so this is a prefix
        // test. It drops the timer, transceiver and screen lines of the four frames.
        if (line.rfind("exec ", 0) == 0)
            executed.push_back(line);
    }
    const CCallLog expected = {"exec due now", "exec queued due", "exec 1 ms later", "exec queued later"};
    EXPECT_EQ(executed, expected);
}

TEST_F(MainLoopTest, ANullOrInvalidCommandEndsTheRunEvenWithScreensPresent) {
    for (const bool invalid : {false, true}) {
        SCOPED_TRACE(invalid ? "invalid command" : "null command");
        CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
        loop->PushInterface(Screen("screen"));
        // Not due at clock 1000, and queued ahead of the command that ends the run. It shows that
        // a waiting command neither blocks the end nor gets executed by it.
        CRefPtr<CRecordingCommand> later = Cmd("later", 5000);
        loop->AddCommand(later);
        if (invalid) {
            CRefPtr<CRecordingCommand> broken = Cmd("broken", 0);
            broken->bInvalid = true;
            loop->AddCommand(broken);
        } else {
            // The class number -1 queues a null command instead of creating one, and the parameter
            // has no effect.
            loop->Command(-1, "ignored");
        }
        // Due at once but behind the ending command, so it must not appear in the log: the pass
        // stops there.
        loop->AddCommand(Cmd("after", 0));
        Log().clear();

        EXPECT_FALSE(loop->Step(true));

        // The run ends before the timer and the transceiver get their turn. The screen is
        // deactivated and closed first, and the scene and the cursor are told afterwards.
        const CCallLog expected = {"screen.Activate 0", "screen.Close", "scene.OnInterfacesCleared",
                                   "cursor.OnInterfacesCleared"};
        EXPECT_EQ(Log(), expected);
        EXPECT_EQ(loop->GetTopInterface(), nullptr);
    }
}

TEST_F(MainLoopTest, AFrameThatFindsNoScreenEndsTheRunWithoutClearing) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(Screen("only"));
    // Empties the stack before the frame. In contrast to a null command, the frame then returns
    // false without telling the scene or the cursor and without updating the timer.
    loop->PopInterface();
    EXPECT_EQ(loop->GetTopInterface(), nullptr);
    Log().clear();

    EXPECT_FALSE(loop->Step(true));
    EXPECT_TRUE(Log().empty());
}

TEST_F(MainLoopTest, CommandCreatesConfiguresAndQueuesAKnownClassOnly) {
    // Static because the factory is registered by address and this test does not take it out
    // again, so the object has to outlive the test.
    static CTestCommandClasses classes;
    GetKavioBinding().pSLS->AddFactory(&classes);
    factoryCommandLog = &Log();
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(Screen("screen"));
    // An unknown class must queue nothing at all. A null entry in its place would end the run, and
    // the Step below would return false.
    loop->Command(0x7E57FFFF, "unknown class");
    loop->Command(CLASS_ID_TEST_COMMAND, "configured");
    loop->AddCommand(Cmd("marker", 0));
    Log().clear();

    EXPECT_TRUE(loop->Step(true));
    // Commands run first in a frame, so their lines lead the log. The marker in second place
    // proves that nothing else was queued with them.
    EXPECT_EQ(Log()[0], "exec configured");
    EXPECT_EQ(Log()[1], "exec marker");
    // The log dies with the fixture, so later commands from the factory must not pick up its
    // address.
    factoryCommandLog = nullptr;
}

TEST_F(MainLoopTest, WhileMessageProcessingIsDisabledInputIsLostButScreensStillStep) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<CRecordingScreen> screen = Screen("screen");
    loop->PushInterface(screen);
    Log().clear();
    // Switching in either direction posts the same message with the same parameter; only the two
    // cursor calls tell on from off.
    loop->EnableMessageProcessing(false);
    const CCallLog switched = {"cursor.SetInputDisabled 1", "cursor.SetCursorCode 222",
                               "input.PostMessage 31417 0"};
    EXPECT_EQ(Log(), switched);
    oServices.pInput->vMessages = {{11, 0, 0, 0}};
    oServices.pInput->vCommands = {{21, 0}};
    Log().clear();

    ASSERT_TRUE(loop->Step(true));

    // Even the closing command -1 is withheld from the screen. The queues are emptied all the
    // same, so old input cannot arrive late once processing is enabled again.
    const CCallLog expected = {"timer.Update", "transceiver.Segment", "screen.Step 1"};
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(oServices.pInput->vMessages.empty());
    EXPECT_TRUE(oServices.pInput->vCommands.empty());

    Log().clear();
    loop->EnableMessageProcessing(true);
    const CCallLog enabled = {"cursor.SetInputDisabled 0", "cursor.SetCursorCode 0",
                              "input.PostMessage 31417 0"};
    EXPECT_EQ(Log(), enabled);
}

TEST_F(MainLoopTest, TheInterfaceStackActivatesOnlyItsTop) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<CRecordingScreen> a = Screen("a");
    CRefPtr<CRecordingScreen> b = Screen("b");
    CRefPtr<CRecordingScreen> c = Screen("c");
    Log().clear();

    loop->PushInterface(a);
    loop->PushInterface(b);
    EXPECT_EQ(loop->GetTopInterface(), b.Get());
    loop->PopInterface();
    EXPECT_EQ(loop->GetTopInterface(), a.Get());
    // Puts two screens on the stack again, so SetInterface has more than one to remove. The same
    // object may be pushed again after it was closed.
    loop->PushInterface(b);
    loop->SetInterface(c);
    EXPECT_EQ(loop->GetTopInterface(), c.Get());

    // SetInterface deactivates and closes from the top down: b, then a. Screen a gets a second
    // "Activate 0" although it was inactive already. Only when the stack is empty are the scene
    // and the cursor told, and c is activated last.
    const CCallLog expected = {
        "a.Activate 1",
        "a.Activate 0",
        "b.Activate 1",
        "b.Activate 0",
        "b.Close",
        "a.Activate 1",
        "a.Activate 0",
        "b.Activate 1",
        "b.Activate 0",
        "b.Close",
        "a.Activate 0",
        "a.Close",
        "scene.OnInterfacesCleared",
        "cursor.OnInterfacesCleared",
        "c.Activate 1",
    };
    EXPECT_EQ(Log(), expected);

    Log().clear();
    // Drops the only reference and so destroys the loop. The remaining screen is closed without
    // being deactivated, and neither the scene nor the cursor is told.
    loop.Reset();
    const CCallLog destroyed = {"c.Close"};
    CCallLog closes;
    for (const std::string& line : Log()) {
        // The destructor also unregisters the command names, which another test checks; those
        // lines are left out here.
        if (line.rfind("input.", 0) != 0)
            closes.push_back(line);
    }
    EXPECT_EQ(closes, destroyed);
}

TEST_F(MainLoopTest, CommandNamesAreRegisteredInTableOrderAndUnregisteredAtTheEnd) {
    // Cleared before the loop exists, because the names are registered by its constructor.
    Log().clear();
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CCallLog expectedRegistered;
    CCallLog expectedUnregistered;
    // The table has no length of its own; an entry with a null name ends it.
    for (const SCommandName* entry = MAIN_LOOP_COMMAND_NAMES; entry->name != nullptr; ++entry) {
        expectedRegistered.push_back(std::string("input.Register ") + entry->name + " " +
                                     std::to_string(entry->code));
        expectedUnregistered.push_back(std::string("input.Unregister ") + entry->name);
    }
    EXPECT_EQ(Log(), expectedRegistered);
    // The expected lists come from the same table the loop reads, so they would follow any change
    // to it. The count and the first and last entries are therefore fixed by hand. Codes are
    // printed in decimal: 1048577 is 0x100001 and 1114123 is 0x11000B.
    EXPECT_EQ(expectedRegistered.size(), 19u);
    EXPECT_EQ(expectedRegistered.front(), "input.Register save 1048577");
    EXPECT_EQ(expectedRegistered.back(), "input.Register switch_input 1114123");

    Log().clear();
    loop.Reset();
    // Unregistering walks the table forwards as well, not in reverse.
    EXPECT_EQ(Log(), expectedUnregistered);
}

TEST_F(MainLoopTest, PauseReasonsDecideWhatTheSoundEngineStops) {
    struct SCase {
        int reason;
        const char* all;
        const char* stream;
    };
    // Reason 2 stops neither effects nor stream, reason 1 stops both, and the other reasons listed
    // stop the effects only. The timer is paused in each case.
    const SCase cases[] = {
        {2, "sfx.PauseAll 0", "sfx.PauseStream 0"},   {1, "sfx.PauseAll 1", "sfx.PauseStream 1"},
        {0, "sfx.PauseAll 1", "sfx.PauseStream 0"},   {3, "sfx.PauseAll 1", "sfx.PauseStream 0"},
        {102, "sfx.PauseAll 1", "sfx.PauseStream 0"},
    };
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.reason);
        Log().clear();
        loop->Pause(true, c.reason);
        EXPECT_TRUE(oServices.pTimer->IsPausedBy(c.reason));
        EXPECT_EQ(Log(), (CCallLog{c.all, c.stream}));
        Log().clear();
        // Releasing the reason brings the timer and the sound back to the start, so the cases can
        // share one loop.
        loop->Pause(false, c.reason);
        EXPECT_FALSE(oServices.pTimer->IsPausedBy(c.reason));
        EXPECT_EQ(Log(), (CCallLog{"sfx.PauseAll 0", "sfx.PauseStream 0"}));
    }
    // Reason 1 released while reason 0 holds: effects stay paused, the melody plays.
    loop->Pause(true, 0);
    loop->Pause(true, 1);
    Log().clear();
    // Both sound calls are made again from the reasons still held. Reason 0 remains, so effects
    // get 1 and the stream gets 0.
    loop->Pause(false, 1);
    EXPECT_EQ(Log(), (CCallLog{"sfx.PauseAll 1", "sfx.PauseStream 0"}));
    loop->Pause(false, 0);
}

TEST_F(MainLoopTest, AFixedFrameTimeAdvancesTheGameByExactlyThatMuchPerFrame) {
    // The value acts as the length of a frame in milliseconds, not as a rate: 40 gives 25 frames
    // per second of game time.
    CGlobalVarSlot fixedFrames("GuaranteeFPS", "40");
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(Screen("screen"));
    std::vector<Milliseconds> gameTimes;
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE(loop->Step(true));
        gameTimes.push_back(oServices.pTimer->GetGameTime());
    }
    // The test never moves the clock it controls from 1000, yet the timer receives 40, 80, 120 and
    // 160. With a fixed frame time the loop counts from zero and ignores ReadClock here.
    EXPECT_EQ(oServices.pTimer->vClocks, (std::vector<Milliseconds>{40, 80, 120, 160}));
    for (size_t i = 1; i < gameTimes.size(); ++i)
        EXPECT_EQ(gameTimes[i] - gameTimes[i - 1], 40u);
}

TEST_F(MainLoopTest, ClearResourcesEmptiesTheManagersInOrder) {
    using CManager = CTRecordingManager<ISharedManager>;
    CRefPtr<CManager> sceneResources = new CManager(Log(), "sceneResources");
    CRefPtr<CManager> animations = new CManager(Log(), "animations");
    CRefPtr<CManager> sounds = new CManager(Log(), "sounds");
    CRefPtr<CRecordingFontManager> fonts = new CRecordingFontManager(Log(), "fonts");
    CRefPtr<CManager> meshes = new CManager(Log(), "meshes");
    CRefPtr<CManager> textures = new CManager(Log(), "textures");
    CRefPtr<CRecordingTextManager> texts = new CRecordingTextManager(Log(), "texts");
    // Each slot puts its manager in the registry under the number that the loop looks up. The
    // array is declared before the loop and so outlives it.
    CRegistrySlot slots[] = {
        {0x1006001B, sceneResources}, {0x10020002, animations}, {0x10090003, sounds}, {0x10030004, fonts},
        {0x10030003, meshes},         {0x10030002, textures},   {0x100A0001, texts},
    };
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;

    Log().clear();
    loop->ClearResources(true);
    // The number after Clear is its mode argument. A full clear passes 0 except for the texts,
    // which get 1. Clearing drops the fonts, so the medium one is requested again and set; the
    // double returns null for it, hence "gfx.SetFont null".
    const CCallLog all = {
        "gfx.ClearCache",   "sceneResources.Clear 0", "animations.Clear 0",
        "sounds.Clear 0",   "fonts.Clear 0",          "meshes.Clear 0",
        "textures.Clear 0", "texts.Clear 1",          "fonts.GetFont fonts\\medium",
        "gfx.SetFont null",
    };
    EXPECT_EQ(Log(), all);

    Log().clear();
    loop->ClearResources(false);
    // Mode 1 goes to all seven managers, and neither the graphics cache nor the current font is
    // touched.
    const CCallLog unreferenced = {"sceneResources.Clear 1", "animations.Clear 1", "sounds.Clear 1",
                                   "fonts.Clear 1",          "meshes.Clear 1",     "textures.Clear 1",
                                   "texts.Clear 1"};
    EXPECT_EQ(Log(), unreferenced);
}

TEST_F(MainLoopTest, AStoredScenarioTrackerComesBackUnderItsIdentifier) {
    // The registry holds plain reference-counted objects here, so commands can stand in for
    // trackers; only their addresses are compared.
    CRefPtr<CRecordingCommand> stored = new CRecordingCommand;
    CRefPtr<CRecordingCommand> replacement = new CRecordingCommand;
    CRegistrySlot trackerSlot(SINGLETON_SCENARIO_TRACKER, stored);
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    ISingleton* registry = GetKavioBinding().pSingleton;

    loop->StoreScenarioTracker();
    registry->Register(SINGLETON_SCENARIO_TRACKER, replacement);
    // The registry now holds the replacement, but a tracker is already stored. The second call
    // must keep the first one, or the restore would bring back the replacement.
    loop->StoreScenarioTracker();
    loop->RestoreScenarioTracker();
    EXPECT_EQ(registry->Get(SINGLETON_SCENARIO_TRACKER), stored.Get());

    // Nothing held any more: a second restore leaves the registry alone.
    registry->Register(SINGLETON_SCENARIO_TRACKER, replacement);
    loop->RestoreScenarioTracker();
    EXPECT_EQ(registry->Get(SINGLETON_SCENARIO_TRACKER), replacement.Get());
}

TEST_F(MainLoopTest, TheGameFolderEndsInABackslash) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    const std::string folder = loop->GetGameFolder();
    // Stops the test on an empty string, since back() on one is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
}

TEST_F(MainLoopTest, MovieFramesAreNumberedPerSuccessfulCaptureOnActiveFramesOnly) {
    CTempFolder temp;
    // The variable is given with its closing separator, so a file name can follow it directly.
    const std::string movieDir = temp.Windows("movie") + "\\";
    CGlobalVarSlot movie("MovieDir", movieDir.c_str());
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    loop->PushInterface(Screen("screen"));
    // One answer for each of the three active frames: shot0000, a failure, shot0001. If the
    // inactive second frame used up an answer, the last frame would find the queue empty, succeed
    // and write shot0002. If the failure used up a number, shot0001 would be missing.
    oServices.pGFX->vScreenshots = {true, false, true};

    ASSERT_TRUE(loop->Step(true));
    ASSERT_TRUE(loop->Step(false));
    ASSERT_TRUE(loop->Step(true));
    ASSERT_TRUE(loop->Step(true));

    // The size comes from the screen rectangle of the graphics double, which is 4 by 3.
    EXPECT_EQ(temp.Read("movie/shot0000.tga"), "TGA 4x3");
    EXPECT_EQ(temp.Read("movie/shot0001.tga"), "TGA 4x3");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "movie/shot0002.tga"));
    int created = 0;
    for (const std::string& line : Log())
        created += line == "images.CreateImage 4x3" ? 1 : 0;
    // Three captures share one image, so the loop creates it once and keeps it.
    EXPECT_EQ(created, 1);
}

}  // namespace NMainLoopTest
