/*
 * Follows the emergency save from its creation to a load of what it wrote. CreateEmergencySave()
 * sets the previous save aside if it holds anything and leaves an empty file, and the command's
 * Execute() fills that file with the game. The fixture makes a temporary folder the working folder
 * and puts a scene with one number into the registry, so a test can tell which state was saved.
 * The two tests that let a run end do so in a child process and look at the files afterwards.
 */
#include "game/shell/mainloop/CrashCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/crash/CrashHandler.h"
#include "tests/game/shell/mainloop/MainLoopTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace NMainLoopTest {

namespace {

// A scene whose state is one number, saved in place.
class CNumberedScene : public CRecordingScene {
public:
    using CRecordingScene::CRecordingScene;
    // The same call writes the number when saving and fills it when loading, depending on the
    // saver it is given.
    int Serialize(IStructureSaver* saver) override {
        saver->DataChunk(1, &nValue, sizeof nValue);
        return 0;
    }
    int32_t nValue = 0;
};

class CrashCommandsTest : public ::testing::Test {
protected:
    // The order of the members matters: the scene logs into oServices, the slot needs the scene,
    // and the working folder needs the temporary one.
    CrashCommandsTest()
        : pScene(new CNumberedScene(oServices.vLog)),
          oSceneSlot(SINGLETON_SCENE, pScene),
          oWorking(oTemp.Path()) {}

    std::filesystem::path Saves(const char* name) const { return oTemp.Path() / "saves" / name; }
    std::string Read(const char* name) const { return oTemp.Read(std::string("saves/") + name); }

    // The scene's number as a loop reads it back from the emergency save.
    int32_t LoadedSceneValue() {
        const std::string text = Read(EMERGENCY_SAVE_NAME);
        CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
        // Reset first, so that the number returned can come only from the file.
        pScene->nValue = 0;
        CRefPtr<IStructureSaver> saver = Open(Bytes(text.begin(), text.end()));
        loop->SerializeGame(saver, nullptr);
        return pScene->nValue;
    }

    CMainLoopServices oServices;
    CRefPtr<CNumberedScene> pScene;
    CRegistrySlot oSceneSlot;
    CTempFolder oTemp;
    CWorkingFolder oWorking;
};

}  // namespace

TEST_F(CrashCommandsTest, OnlyAnEmergencySaveThatHoldsAGameIsKeptAside) {
    struct SCase {
        const char* name;
        const char* current;   // null: no file
        const char* previous;  // null: no file
        const char* previousAfter;
    };
    // In the second case the current save is empty, so "older crash" stays. In the third it holds
    // "crash", which replaces the older text.
    const SCase cases[] = {
        {"no save", nullptr, "older crash", "older crash"},
        {"empty save of a clean run", "", "older crash", "older crash"},
        {"save of a crash", "crash", "older crash", "crash"},
        {"first crash", "crash", nullptr, "crash"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the saves folder, so where both files are null or absent the
        // command has to manage without it.
        std::filesystem::remove_all(oTemp.Path() / "saves");
        if (c.current != nullptr)
            oTemp.Write("saves/emergency.sav", c.current);
        if (c.previous != nullptr)
            oTemp.Write("saves/emergency.prev.sav", c.previous);

        // No loop is needed here: the files are moved when the command is created, not when it
        // runs.
        CRefPtr<IBaseCommand> command = CreateEmergencySave(nullptr);

        ASSERT_TRUE(command);
        EXPECT_TRUE(std::filesystem::exists(Saves(EMERGENCY_SAVE_NAME)));
        EXPECT_EQ(std::filesystem::file_size(Saves(EMERGENCY_SAVE_NAME)), 0u);
        EXPECT_EQ(Read(PREVIOUS_EMERGENCY_SAVE_NAME), c.previousAfter);
    }
}

TEST_F(CrashCommandsTest, TheEmergencySaveWritesTheGameOnceAndLoadsBack) {
    CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
    CRefPtr<IBaseCommand> command = CreateEmergencySave(loop);
    ASSERT_TRUE(command);
    // Set after the command was created, so finding 42 in the file shows that the state is taken
    // at Execute().
    pScene->nValue = 42;

    command->Execute();
    const std::string first = Read(EMERGENCY_SAVE_NAME);
    ASSERT_FALSE(first.empty());
    pScene->nValue = 7;
    // The second run must not overwrite the first: with the scene now at 7 the file still has to
    // hold 42.
    command->Execute();
    EXPECT_EQ(Read(EMERGENCY_SAVE_NAME), first);
    EXPECT_FALSE(command->GetResult());

    EXPECT_EQ(LoadedSceneValue(), 42);
}

TEST_F(CrashCommandsTest, AFatalSignalFillsTheEmergencySave) {
    // The signal ends the process, so it is raised in a child. The temporary folder is shared,
    // which lets the parent read the save.
    const SChildEnd end = RunInChild([&](int /*pipeEnd*/) {
        CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
        pScene->nValue = 1234;
        RegisterCrashCommand(CreateEmergencySave(loop));
        raise(SIGSEGV);
    });
    ASSERT_FALSE(end.timedOut);
    // The crash command does not swallow the signal: the child still dies of SIGSEGV once the save
    // is written.
    EXPECT_TRUE(end.signalled);
    EXPECT_EQ(end.signalNumber, SIGSEGV);
    // 1234 was set in the child alone, so the parent can know it only from the file.
    EXPECT_EQ(LoadedSceneValue(), 1234);
}

TEST_F(CrashCommandsTest, ARunThatEndsNormallyLeavesTheEmergencySaveEmpty) {
    const SChildEnd end = RunInChild([&](int /*pipeEnd*/) {
        CRefPtr<CClockedMainLoop> loop = new CClockedMainLoop;
        RegisterCrashCommand(CreateEmergencySave(loop));
        // No screen: the first frame ends the run.
        const bool running = loop->Step(true);
        // Leaves at once, without the child running the test program's exit handlers. Exit code 0
        // means that Step() reported the end of the run.
        _exit(running ? 1 : 0);
    });
    ASSERT_FALSE(end.timedOut);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(std::filesystem::file_size(Saves(EMERGENCY_SAVE_NAME)), 0u);
}

TEST_F(CrashCommandsTest, AFailingEmergencySaveShowsItsMessageAndReturns) {
    class CFailingMainLoop : public CClockedMainLoop {
    public:
        // Fails in the middle of the save, at the point where the command asks the loop for the
        // game.
        int SerializeGame(IStructureSaver*, IProgressHook*) override {
            throw std::runtime_error("broken state");
        }
    };
    CRefPtr<CFailingMainLoop> loop = new CFailingMainLoop;
    CRefPtr<IBaseCommand> command = CreateEmergencySave(loop);
    ASSERT_TRUE(command);
    CStderrCapture stderrText;

    command->Execute();

    // The exception stops inside Execute(), and its own text, "broken state", is not part of the
    // message.
    EXPECT_EQ(stderrText.Take(), "ERROR: Unable to execute 'emergency save' command\n");
}

}  // namespace NMainLoopTest
