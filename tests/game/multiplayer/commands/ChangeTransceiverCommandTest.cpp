/*
 * Checks a command that replaces the game's registered transceiver: how Configure reads its
 * parameter, what Exec does to the registry and what a save keeps. Configure comes before Exec,
 * because it sets the class that Exec makes. The Exec tests start from a single-player game whose
 * own transceiver is registered, and compare the registry with it afterwards.
 */
#include "game/multiplayer/commands/ChangeTransceiverCommand.h"

#include <gtest/gtest.h>

#include "tests/game/multiplayer/TransceiverTestSupport.h"

namespace {

TEST(ChangeTransceiverCommandTest, TheParameterGivesTheClassTheKindAndTheServersList) {
    const struct {
        const char* param;
        int classID;
        int kind;
        bool serversList;
    } CASES[] = {
        {nullptr, -1, 0, false},
        {"", -1, 0, false},
        {"0x10010004", 0x10010004, -1, false},
        {"0x10010004 0", 0x10010004, 0, false},
        {"268500995 2 servers", 0x10010003, 2, true},
        {"0x10010004 2 any more", 0x10010004, 2, false},
        {"words", 0, -1, false},
    };
    // An empty or null parameter leaves class -1 and kind 0, while a parameter without a kind
    // gives kind -1. The class may be hexadecimal or decimal, 268500995 being 0x10010003, and text
    // that is no number gives 0.
    for (const auto& test : CASES) {
        CRefPtr<CChangeTransceiverCommand> command = new CChangeTransceiverCommand;
        command->Configure(test.param);
        EXPECT_EQ(command->GetClassID(), test.classID) << test.param;
        EXPECT_EQ(command->GetKind(), test.kind) << test.param;
        EXPECT_EQ(command->ShowsServersList(), test.serversList) << test.param;
    }
}

TEST(ChangeTransceiverCommandTest, ANewTransceiverIsInitialisedAndTakesTheOldOnesPlace) {
    CSinglePlayerGame game;
    game.Frame(100);
    // Empties the log, so that the one entry counted at the end is the order given below.
    game.TakeLog();
    CRefPtr<CChangeTransceiverCommand> command = new CChangeTransceiverCommand;
    command->Configure("0x10010003");
    command->Exec(nullptr);
    auto* registered = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER);
    ASSERT_NE(registered, nullptr);
    EXPECT_NE(registered, static_cast<ITransceiver*>(game.pTransceiver.Get()));
    auto* single = dynamic_cast<CSinglePlayerTransceiver*>(registered);
    ASSERT_NE(single, nullptr);
    // Bound to the registry's AI logic.
    const SUnitOrder order;
    // The result of 1 and the single log entry show that Exec initialised the new transceiver
    // before registering it.
    EXPECT_EQ(single->UnitCommand(&order), 1);
    EXPECT_EQ(game.TakeLog().size(), 1u);
}

// A class that makes no transceiver would leave the main loop without one:
// the registered transceiver stays.
TEST(ChangeTransceiverCommandTest, AClassThatMakesNoTransceiverKeepsTheCurrentOne) {
    CommonFactoryWithGameClasses();
    // An unknown class, the -1 of a command without a parameter, and two classes that are not
    // transceivers.
    const int CLASSES[] = {0x12345678, -1, CLASS_ID_COMMANDS_HISTORY, CLASS_ID_CHANGE_TRANSCEIVER_COMMAND};
    for (int classID : CLASSES) {
        // A new game for each class, so every round starts with its own transceiver registered.
        CSinglePlayerGame game;
        CRefPtr<CChangeTransceiverCommand> command = new CChangeTransceiverCommand;
        command->Configure(FormatString("%d", classID).c_str());
        command->Exec(nullptr);
        EXPECT_EQ(FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER),
                  static_cast<ITransceiver*>(game.pTransceiver.Get()))
            << classID;
    }
}

TEST(ChangeTransceiverCommandTest, ASavedCommandKeepsItsClassAndTime) {
    CRefPtr<CChangeTransceiverCommand> command = new CChangeTransceiverCommand;
    command->Configure("0x10010004 2 servers");
    command->SetTime(1234);
    const Bytes saved = SaveObject(command);
    CRefPtr<CChangeTransceiverCommand> loaded = new CChangeTransceiverCommand;
    LoadObject(saved, loaded);
    EXPECT_EQ(loaded->GetClassID(), 0x10010004);
    EXPECT_EQ(loaded->GetTime(), 1234u);
    // Kind 2 and the servers flag are not saved; they read as in a command configured with no
    // parameter.
    EXPECT_EQ(loaded->GetKind(), 0);
    EXPECT_FALSE(loaded->ShowsServersList());
}

}  // namespace
