// The interface commands: their parameters, what they do on the main loop
// and the modules, and how they travel in a saved game's command queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/shell/commands/ICChangeMOD.h"
#include "game/shell/commands/ICEnableMessageProcessing.h"
#include "game/shell/commands/ICExitGame.h"
#include "game/shell/commands/ICLoad.h"
#include "game/shell/commands/ICPauseGame.h"
#include "game/shell/commands/ICPopInterface.h"
#include "game/shell/commands/ICSave.h"
#include "game/shell/commands/ICSendCommand.h"
#include "game/shell/modules/MainObjectFactory.h"
#include "game/shell/timers/ObjectReference.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/NullModules.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Writes to the same call log as the main loop, so the order of calls across both can be checked.
// The code is logged in hexadecimal and the parameter in decimal, so an id of -1 reads 0xffffffff.
class CPostRecordingInput : public CNullInput {
public:
    void PostMessage(int code, int param) override {
        LogCall(FormatString("PostMessage 0x%x %d", code, param));
    }
};

class CRecordingSFX : public CNullSFX {
public:
    void StopStream(int fadeMs) override { LogCall(FormatString("StopStream %d", fadeMs)); }
};

// A command of the class, configured with `param` (null stays null).
template <class T>
CRefPtr<T> Configured(const char* param) {
    CRefPtr<T> command = new T;
    // Null and empty text are different inputs. For the send command, null leaves the id at -1,
    // while empty text is parsed and gives 0.
    command->Configure(param);
    return command;
}

// The same as a plain interface command.
template <class T>
CRefPtr<IInterfaceCommand> Any(const char* param) {
    // The temporary pointer lives until the returned one has been built from it, so the command is
    // never without a reference in between.
    return Configured<T>(param).Get();
}

TEST(InterfaceCommandsTest, SaveTakesAForceFlagOnlyFromExactlyTwoPieces) {
    // With exactly two pieces the second is cut off the name and read as a number, hexadecimal
    // included, and nonzero means forced. "yes" reads as 0, so it is dropped from the name without
    // forcing. With three pieces the whole text is the name; the closing semicolon in "a;1;"
    // counts as starting an empty third piece.
    const struct {
        const char* param;
        std::string name;
        bool force;
    } cases[] = {
        {"quick.sav", "quick.sav", false},
        {"slot1.sav;1", "slot1.sav", true},
        {"slot1.sav;0", "slot1.sav", false},
        {"slot1.sav;0x10", "slot1.sav", true},
        {"slot1.sav;yes", "slot1.sav", false},
        {"a;b;1", "a;b;1", false},
        {"a;1;", "a;1;", false},
        {"", "", false},
        {nullptr, "", false},
    };
    for (const auto& c : cases) {
        CRefPtr<CICSave> save = Configured<CICSave>(c.param);
        EXPECT_EQ(save->GetFileName(), c.name) << (c.param ? c.param : "(null)");
        EXPECT_EQ(save->IsForced(), c.force) << (c.param ? c.param : "(null)");
    }
}

TEST(InterfaceCommandsTest, ParametersOfTheOtherCommands) {
    // Each text is given to five command classes, so one row shows how differently they read it.
    // The send command splits at a colon and accepts hexadecimal and octal: "0x10:010" gives 16
    // and 8. Pausing needs exactly two pieces split at a semicolon, otherwise it is false with
    // reason -1; an empty first piece, as in ";3", still pauses. The folder name is lowered and
    // ends in one backslash unless it is empty. Null leaves each class at its defaults.
    const struct {
        const char* param;
        std::string load;
        int id;
        int messageParam;
        bool enable;
        std::string mod;
        bool pause;
        int reason;
    } cases[] = {
        // The load command's own message: the screen-size command.
        {"1048595", "1048595", 0x100013, -1, true, "1048595\\", false, -1},
        {"5:7", "5:7", 5, 7, true, "5:7\\", false, -1},
        // No colon: the whole text is the id, read up to its first non-digit.
        {"5;7", "5;7", 5, -1, true, "5;7\\", true, 7},
        {"0;3", "0;3", 0, -1, false, "0;3\\", false, 3},
        {";3", ";3", 0, -1, false, ";3\\", true, 3},
        {"0x10:010", "0x10:010", 16, 8, true, "0x10:010\\", false, -1},
        {"MyMod", "MyMod", 0, -1, false, "mymod\\", false, -1},
        {"Mods\\", "Mods\\", 0, -1, false, "mods\\", false, -1},
        {"1;2;3", "1;2;3", 1, -1, true, "1;2;3\\", false, -1},
        {"", "", 0, -1, false, "", false, -1},
        {nullptr, "", -1, -1, true, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param ? c.param : "(null)");
        EXPECT_EQ(Configured<CICLoad>(c.param)->GetFileName(), c.load);
        CRefPtr<CICSendCommand> send = Configured<CICSendCommand>(c.param);
        EXPECT_EQ(send->GetMessageID(), c.id);
        EXPECT_EQ(send->GetMessageParam(), c.messageParam);
        EXPECT_EQ(Configured<CICEnableMessageProcessing>(c.param)->IsEnabling(), c.enable);
        EXPECT_EQ(Configured<CICChangeMOD>(c.param)->GetFolderName(), c.mod);
        CRefPtr<CICPauseGame> pause = Configured<CICPauseGame>(c.param);
        EXPECT_EQ(pause->IsPausing(), c.pause);
        EXPECT_EQ(pause->GetReason(), c.reason);
    }
}

// Registers recording modules in the program-wide singleton registry, so they must be removed
// again after each test. The main loop is not registered; it is handed to Exec directly.
struct InterfaceCommandsExecTest : ::testing::Test {
    void SetUp() override {
        CallLog().clear();
        GetKavioBinding().pSingleton->Register(SINGLETON_INPUT, input);
        GetKavioBinding().pSingleton->Register(SINGLETON_SFX, sfx);
    }
    void TearDown() override {
        GetKavioBinding().pSingleton->Remove(SINGLETON_INPUT);
        GetKavioBinding().pSingleton->Remove(SINGLETON_SFX);
    }
    // Clears the log first, so the returned copy holds only this command's calls, in the order
    // they were made.
    std::vector<std::string> Run(IInterfaceCommand* command) {
        CallLog().clear();
        command->Exec(mainLoop);
        return CallLog();
    }

    CRefPtr<CRecordingMainLoop> mainLoop = new CRecordingMainLoop;
    CRefPtr<CPostRecordingInput> input = new CPostRecordingInput;
    CRefPtr<CRecordingSFX> sfx = new CRecordingSFX;
};

using Lines = std::vector<std::string>;

TEST_F(InterfaceCommandsExecTest, EachCommandCallsTheMainLoopOrItsModule) {
    // The exit command must stop the stream and clear the interfaces before it queues its own
    // command. A lone "1" given to the pause command has no second piece, so it logs "Pause 0 -1"
    // and does not pause.
    const struct {
        CRefPtr<IInterfaceCommand> command;
        Lines calls;
    } cases[] = {
        {Any<CICPopInterface>("anything"), {"PopInterface"}},
        {Any<CICSendCommand>("1048595"), {"PostMessage 0x100013 -1"}},
        {Any<CICSendCommand>("5:7"), {"PostMessage 0x5 7"}},
        {Any<CICSendCommand>(nullptr), {"PostMessage 0xffffffff -1"}},
        {Any<CICEnableMessageProcessing>("0"), {"EnableMessageProcessing 0"}},
        {Any<CICEnableMessageProcessing>(nullptr), {"EnableMessageProcessing 1"}},
        {Any<CICExitGame>(nullptr), {"StopStream 0", "ClearInterfaces", "Command 0x100e00c8 demo\\exit;-1"}},
        {Any<CICPauseGame>("0;3"), {"Pause 0 3"}},
        {Any<CICPauseGame>("7;3"), {"Pause 1 3"}},
        {Any<CICPauseGame>("1"), {"Pause 0 -1"}},
    };
    // The first expected call labels a failure, so every row needs at least one call.
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.command), c.calls) << c.calls.front();
}

TEST_F(InterfaceCommandsExecTest, WithoutTheModulesOnlyTheMainLoopIsCalled) {
    // Takes the modules out early; the framework calls TearDown again after the test, so removing
    // an absent module has to be harmless. Without them the send command does nothing, while the
    // exit command loses only its StopStream.
    TearDown();
    EXPECT_EQ(Run(Configured<CICSendCommand>("5:7")), Lines{});
    EXPECT_EQ(Run(Configured<CICExitGame>(nullptr)),
              (Lines{"ClearInterfaces", "Command 0x100e00c8 demo\\exit;-1"}));
}

// A command queued in a saved game: written by reference, re-created by class
// through the program's factory, then read.
CRefPtr<IInterfaceCommand> Restored(IInterfaceCommand* command) {
    // SerializeObjectReference takes a smart pointer both when saving and when loading, so the
    // command is wrapped first. The same chunk number, 1, must be used in both directions.
    CRefPtr<IInterfaceCommand> held = command;
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeObjectReference(saver, 1, held); },
                             GetMainObjectFactory());
    // Starts out null, so whatever it holds afterwards was created by the factory from the saved
    // class and is not the original object.
    CRefPtr<IInterfaceCommand> restored;
    SerializeObjectReference(Open(bytes, GetMainObjectFactory()).Get(), 1, restored);
    return restored;
}

template <class T>
CRefPtr<T> Timed(const char* param) {
    CRefPtr<T> command = Configured<T>(param);
    // A nonzero time, so that a restored 0 shows the time was not saved.
    command->SetTime(123456u);
    return command;
}

template <class T>
CRefPtr<IInterfaceCommand> AnyTimed(const char* param) {
    return Timed<T>(param).Get();
}

template <class T>
T* As(const CRefPtr<IInterfaceCommand>& command) {
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value;
    // callers add their own ASSERT_NE before using the result. The pointer is valid only while the
    // caller's smart pointer holds the command.
    auto* typed = dynamic_cast<T*>(command.Get());
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Each command is configured, given a time, saved and read back. The save command splits "slot;1"
// and keeps only "slot", while the load command keeps the whole text as its file name.
TEST(InterfaceCommandsSaveTest, EachCommandKeepsItsFieldsAndOnlySaveKeepsItsTime) {
    CRefPtr<IInterfaceCommand> save = Restored(Timed<CICSave>("slot;1"));
    ASSERT_NE(As<CICSave>(save), nullptr);
    EXPECT_EQ(As<CICSave>(save)->GetFileName(), "slot");
    // The flag is the queuing code's; a restored save is never forced.
    EXPECT_FALSE(As<CICSave>(save)->IsForced());
    EXPECT_EQ(save->GetTime(), 123456u);

    CRefPtr<IInterfaceCommand> load = Restored(Timed<CICLoad>("slot;1"));
    ASSERT_NE(As<CICLoad>(load), nullptr);
    EXPECT_EQ(As<CICLoad>(load)->GetFileName(), "slot;1");

    // A negative id and the largest 32-bit signed parameter show that both fields keep their sign
    // and full width.
    CRefPtr<IInterfaceCommand> send = Restored(Timed<CICSendCommand>("-5:0x7FFFFFFF"));
    ASSERT_NE(As<CICSendCommand>(send), nullptr);
    EXPECT_EQ(As<CICSendCommand>(send)->GetMessageID(), -5);
    EXPECT_EQ(As<CICSendCommand>(send)->GetMessageParam(), 0x7FFFFFFF);

    CRefPtr<IInterfaceCommand> enable = Restored(Timed<CICEnableMessageProcessing>("0"));
    ASSERT_NE(As<CICEnableMessageProcessing>(enable), nullptr);
    EXPECT_FALSE(As<CICEnableMessageProcessing>(enable)->IsEnabling());

    CRefPtr<IInterfaceCommand> mod = Restored(Timed<CICChangeMOD>("Other"));
    ASSERT_NE(As<CICChangeMOD>(mod), nullptr);
    EXPECT_EQ(As<CICChangeMOD>(mod)->GetFolderName(), "other\\");

    CRefPtr<IInterfaceCommand> pause = Restored(Timed<CICPauseGame>("1;102"));
    ASSERT_NE(As<CICPauseGame>(pause), nullptr);
    EXPECT_TRUE(As<CICPauseGame>(pause)->IsPausing());
    EXPECT_EQ(As<CICPauseGame>(pause)->GetReason(), 102);

    // The time is not part of these commands' saved data, so each comes back with 0 even though it
    // was queued with 123456.
    for (const CRefPtr<IInterfaceCommand>& untimed :
         {load, send, enable, mod, pause, Restored(Timed<CICPopInterface>(nullptr)),
          Restored(Timed<CICExitGame>(nullptr))}) {
        ASSERT_NE(untimed.Get(), nullptr);
        EXPECT_EQ(untimed->GetTime(), 0u);
    }
}

TEST(InterfaceCommandsSaveTest, ChunksOfEachCommand) {
    // Fixes the exact bytes, so a changed chunk number, order or width fails here even if saving
    // and loading still agree with each other. A string is a chunk holding its length in chunk 1
    // and its characters in chunk 2; "AB" as a folder is stored as the three characters of "ab\".
    // The pause command writes its reason first and its flag second, as a single byte. Commands
    // without fields write nothing.
    const struct {
        CRefPtr<IInterfaceCommand> command;
        Bytes data;
    } cases[] = {
        {AnyTimed<CICSave>("ab;1"),
         Concat({Chunk(1, Concat({Chunk(1, Int32(2)), Chunk(2, {'a', 'b'})})), Chunk(2, Int32(123456))})},
        {AnyTimed<CICLoad>("ab"), Chunk(1, Concat({Chunk(1, Int32(2)), Chunk(2, {'a', 'b'})}))},
        {AnyTimed<CICChangeMOD>("AB"), Chunk(1, Concat({Chunk(1, Int32(3)), Chunk(2, {'a', 'b', '\\'})}))},
        {AnyTimed<CICSendCommand>("5:7"), Concat({Chunk(1, Int32(5)), Chunk(2, Int32(7))})},
        {AnyTimed<CICEnableMessageProcessing>("0"), Chunk(1, {0})},
        {AnyTimed<CICPauseGame>("1;3"), Concat({Chunk(1, Int32(3)), Chunk(2, {1})})},
        {AnyTimed<CICPopInterface>(nullptr), {}},
        {AnyTimed<CICExitGame>(nullptr), {}},
    };
    for (const auto& c : cases) {
        // As a reference to the interface, this lets typeid name the actual command class in a
        // failure message.
        IInterfaceCommand& command = *c.command;
        // Calls Serialize directly instead of saving by reference, so the bytes hold only the
        // command's own chunks and no factory is needed.
        const Bytes bytes = Save([&](IStructureSaver* saver) { command.Serialize(saver); });
        EXPECT_EQ(bytes, SavedStream(c.data)) << typeid(command).name();
    }
}

TEST(InterfaceCommandsSaveTest, LosingTheLastOwnerResetsTheFieldsAndInvalidates) {
    CRefPtr<CICSave> save = Timed<CICSave>("slot;1");
    CRefPtr<CICSendCommand> send = Timed<CICSendCommand>("5:7");
    CRefPtr<CICPauseGame> pause = Timed<CICPauseGame>("1;3");
    CRefPtr<CICChangeMOD> mod = Timed<CICChangeMOD>("x");
    CRefPtr<CICEnableMessageProcessing> enable = Timed<CICEnableMessageProcessing>("0");
    // The list type is spelled out because the elements are smart pointers to different classes
    // and have no common type to deduce.
    for (IInterfaceCommand* command :
         std::initializer_list<IInterfaceCommand*>{save, send, pause, mod, enable}) {
        // This is the only owner, so resetting it invalidates the command. The smart pointers
        // declared above hold references but not ownership; they keep the object in memory so that
        // its fields can still be read.
        COwnerPtr<IInterfaceCommand> owner = command;
        owner.Reset();
        EXPECT_EQ(command->IsValid(), 0);
        EXPECT_EQ(command->GetTime(), 0u);
    }
    EXPECT_EQ(save->GetFileName(), "");
    EXPECT_FALSE(save->IsForced());
    // The values after the reset match those a null parameter gives: id and parameter -1, reason
    // 0, and enabling true rather than false.
    EXPECT_EQ(send->GetMessageID(), -1);
    EXPECT_EQ(send->GetMessageParam(), -1);
    EXPECT_FALSE(pause->IsPausing());
    EXPECT_EQ(pause->GetReason(), 0);
    EXPECT_EQ(mod->GetFolderName(), "");
    EXPECT_TRUE(enable->IsEnabling());
}

}  // namespace
