/*
 * Checks which stage the multiplayer manager is in, what it passes on in that stage and what it
 * still holds after leaving it. The fixture brings its manager to a stage through the same
 * commands and messages a frame handles, while the scripted stages write their calls to one shared
 * log. Taking the log also empties it, so each comparison covers just the calls since the last
 * one. Resets of the three concrete kinds are tested apart, on managers whose fields are laid
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/multiplayer/games/GameSpyMultiplayer.h"
#include "game/multiplayer/games/InternetMultiplayer.h"
#include "game/multiplayer/games/LanMultiplayer.h"
#include "game/multiplayer/servers/GameSpyServersList.h"
#include "game/multiplayer/servers/InternetServersList.h"
#include "tests/game/multiplayer/games/ManagerTestSupport.h"

namespace {

// Real milliseconds from LeaveGame to the drop of the game. The tests look at 4999 and 5001, so
// the behaviour at exactly 5000 is not pinned.
constexpr uint32_t LEAVE_TIMEOUT = 5000;

// What a reset left of a laid stage.
struct SResetOutcome {
    // The defaults differ from what a proper reset leaves, so a field that was not filled in fails
    // its check; only chatHeld matches the online kind's expected value.
    int state = -1;
    const std::type_info* listType = nullptr;
    bool oldListHeld = true;
    bool roomHeld = true;
    bool gameHeld = true;
    bool chatHeld = true;
    uint32_t deadline = 1;
    CCallLog chatLog;
};

class ManagerStatesTest : public CManagerFixture {
protected:
    // Three players make the forwarded player count, 3, differ from the 0 a manager without a
    // running game answers.
    ManagerStatesTest() { pGame->oPlayers = {{Player(L"Me", 0), Player(L"Kim", 1), Player(L"Ann", 2)}, 0}; }

    // A manager of the kind in the middle of a game it is leaving, with a
    // servers list and a room it still holds, reset.
    template <class Kind>
    SResetOutcome ResetLaidStage() {
        // The manager must outlive the readings below: its destruction would let go of the stages
        // and make each one look dropped by the reset.
        CRefPtr<CTStageAccess<Kind>> manager = new CTStageAccess<Kind>;
        CRefPtr<CScriptedServersList> list = new CScriptedServersList(&vLog);
        manager->nState = MULTIPLAYER_STATE_GAME_PLAYING;
        manager->pServersList = list.Get();
        manager->pGameCreation = pRoom.Get();
        manager->pGamePlaying = pGame.Get();
        manager->pChat = pChat.Get();
        // Any value but 0 will do, so that the 0 expected afterwards proves the reset cleared it.
        manager->nLeaveDeadline = 1234;
        manager->ResetToServersList();
        SResetOutcome outcome;
        outcome.state = manager->GetState();
        // typeid on a dereferenced null pointer throws, so without a list the type stays null and
        // the caller's assertion reports it. With a list it gives the dynamic type, which outlives
        // the manager.
        if (manager->pServersList)
            outcome.listType = &typeid(*manager->pServersList.Get());
        outcome.oldListHeld = HeldElsewhere(list);
        outcome.roomHeld = HeldElsewhere(pRoom);
        outcome.gameHeld = HeldElsewhere(pGame);
        outcome.chatHeld = HeldElsewhere(pChat);
        outcome.deadline = manager->nLeaveDeadline;
        outcome.chatLog = TakeLog();
        return outcome;
    }
};

TEST_F(ManagerStatesTest, ANewManagerDoesNothingAtAll) {
    // The new manager already holds the scripted chat, so the message queued there is within its
    // reach and staying silent means something.
    ToState(MULTIPLAYER_STATE_NOT_STARTED);
    pChat->vMessages.emplace_back(new CChatMessage(L"Ann", L"hi", false));
    TypedLine(false, L"", L"hello");
    Command(COMMAND_SHOW_SERVERS_LIST);
    EXPECT_EQ(Frame(), CCallLog{});
    EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_NOT_STARTED);
    EXPECT_EQ(pManager->nListsMade, 0);
    EXPECT_EQ(TakeShown(pScreens), "");
    EXPECT_TRUE(CommandsWait());
    EXPECT_NE(pScreens->GetNextChatLine(), nullptr);
}

TEST_F(ManagerStatesTest, TheStageDecidesWhatReachesTheGameAndWhoseTransportIsUsed) {
    // The values index the drivers array below: 0 is null, 1 the room's and 2 the game's.
    enum EDriver { NO_DRIVER, ROOM_DRIVER, GAME_DRIVER };
    struct SCase {
        const char* name;
        int state;
        bool leaving;
        bool pastTheDeadline;
        bool forwards;
        EDriver driver;
    };
    const SCase cases[] = {
        {"not started", MULTIPLAYER_STATE_NOT_STARTED, false, false, false, NO_DRIVER},
        {"servers list", MULTIPLAYER_STATE_SERVERS_LIST, false, false, false, NO_DRIVER},
        {"room", MULTIPLAYER_STATE_GAME_CREATION, false, false, false, ROOM_DRIVER},
        {"game", MULTIPLAYER_STATE_GAME_PLAYING, false, false, true, GAME_DRIVER},
        {"game being left", MULTIPLAYER_STATE_GAME_PLAYING, true, false, true, GAME_DRIVER},
        {"game left", MULTIPLAYER_STATE_GAME_PLAYING, true, true, false, NO_DRIVER},
    };
    // In the order of the calls below. GetNumPlayers logs nothing, and GetNextCommand is the trace
    // of ReceiveGamePacket. The list also holds for a game already being left, so a second
    // LeaveGame sends the leave again.
    const CCallLog forwarded = {"game SendPause",     "game SendSpeed 2",    "game DropPlayer 3",
                                "game SendTimeOut 1", "game GetNextCommand", "game SendAlive",
                                "game Broadcast",     "game SendLeave"};
    for (const SCase& test : cases) {
        ToState(test.state);
        if (test.leaving)
            pManager->LeaveGame();
        if (test.pastTheDeadline) {
            // Time alone drops nothing: the game goes in the first frame that sees the deadline
            // passed.
            PassRealTime(LEAVE_TIMEOUT + 1);
            Frame();
        }
        TakeLog();
        EXPECT_EQ(pManager->GetNumPlayers(), test.forwards ? 3 : 0) << test.name;
        pManager->SendPause();
        pManager->SendSpeed(2);
        pManager->DropPlayer(3);
        pManager->SendTimeOut(true);
        EXPECT_EQ(pManager->ReceiveGamePacket(), test.forwards ? pGame->pCommand.Get() : nullptr)
            << test.name;
        pManager->SendAlive();
        pManager->BroadcastGamePacket(nullptr);
        pManager->LeaveGame();
        EXPECT_EQ(TakeLog(), test.forwards ? forwarded : CCallLog{}) << test.name;
        // LeaveGame was just called, but no frame has run since, so a running game must still lend
        // its driver.
        INetDriver* const drivers[] = {nullptr, pRoom->pDriver.Get(), pGame->pDriver.Get()};
        EXPECT_EQ(pManager->GetNetDriver(), drivers[test.driver]) << test.name;
    }
}

TEST_F(ManagerStatesTest, ALeftGameIsDroppedFiveSecondsOfRealTimeLaterAndTheNextCommandEndsIt) {
    for (const int code : {COMMAND_LEAVE_PLAYED_GAME, COMMAND_RETURN_FROM_GAME}) {
        ToGame();
        pManager->LeaveGame();
        EXPECT_EQ(TakeLog(), CCallLog{"game SendLeave"}) << code;
        PassRealTime(LEAVE_TIMEOUT - 1);
        EXPECT_EQ(Frame(), (CCallLog{"chat Step", "game Segment"})) << code;
        PassRealTime(2);
        // 4999 + 2 = 5001 ms: this frame drops the game instead of stepping it. The state stays at
        // playing with no game, room or list behind it until a command arrives.
        EXPECT_EQ(Frame(), (CCallLog{"chat Step", "chat DropGameChat"})) << code;
        EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_PLAYING) << code;
        EXPECT_FALSE(HeldElsewhere(pGame)) << code;
        EXPECT_FALSE(HeldElsewhere(pRoom)) << code;
        EXPECT_EQ(pManager->pServersList.Get(), nullptr) << code;
        // Dropped once: later frames find nothing left to drop.
        PassRealTime(LEAVE_TIMEOUT);
        EXPECT_EQ(Frame(), CCallLog{"chat Step"}) << code;
        const int lists = pManager->nListsMade;
        Command(code);
        Frame();
        EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_SERVERS_LIST) << code;
        EXPECT_EQ(pManager->nListsMade, lists + 1) << code;
        EXPECT_EQ(pManager->pServersList.Get(), pManager->pList.Get()) << code;
    }
}

TEST_F(ManagerStatesTest, OnlyLeavingOrReturningEndsAGame) {
    struct SCase {
        int code;
        bool ends;
    };
    const SCase cases[] = {
        {COMMAND_LEAVE_PLAYED_GAME, true},     {COMMAND_RETURN_FROM_GAME, true},
        {COMMAND_CLOSE_GAME, false},           {COMMAND_SHOW_SERVERS_LIST, false},
        {COMMAND_BACK_TO_SERVERS_LIST, false}, {99, false},
    };
    for (const SCase& test : cases) {
        ToGame();
        const int lists = pManager->nListsMade;
        Command(test.code);
        // The log is the same whether or not the command ends the game: the ending frame still
        // steps the game, and the new list gets no step in it.
        EXPECT_EQ(Frame(), (CCallLog{"chat Step", "game Segment"})) << test.code;
        EXPECT_EQ(pManager->GetState(),
                  test.ends ? MULTIPLAYER_STATE_SERVERS_LIST : MULTIPLAYER_STATE_GAME_PLAYING)
            << test.code;
        // StartGame moved the game out of the room, so besides the fixture's reference only the
        // manager's can count here.
        EXPECT_EQ(HeldElsewhere(pGame), !test.ends) << test.code;
        EXPECT_EQ(pManager->nListsMade, test.ends ? lists + 1 : lists) << test.code;
    }
}

TEST_F(ManagerStatesTest, AResetDropsTheStageAndTheOnlineKindKeepsItsChat) {
    struct SCase {
        const char* name;
        // Wraps the three instantiations of ResetLaidStage in one signature so that the loop can
        // call them alike. No ToState comes first, since the fixture's manager would then hold the
        // chat too and spoil the reference counts.
        std::function<SResetOutcome()> reset;
        const std::type_info& listType;
        bool chatKept;
    };
    const SCase cases[] = {
        {"LAN", [this] { return ResetLaidStage<CLanMultiplayer>(); }, typeid(CLanServersList), false},
        {"Internet", [this] { return ResetLaidStage<CInternetMultiplayer>(); }, typeid(CInternetServersList),
         false},
        {"online", [this] { return ResetLaidStage<CGameSpyMultiplayer>(); }, typeid(CGameSpyServersList),
         true},
    };
    for (const SCase& test : cases) {
        const SResetOutcome outcome = test.reset();
        EXPECT_EQ(outcome.state, MULTIPLAYER_STATE_SERVERS_LIST) << test.name;
        ASSERT_NE(outcome.listType, nullptr) << test.name;
        // Compares the type_info objects themselves, as two addresses may differ for one type.
        EXPECT_EQ(*outcome.listType, test.listType) << test.name;
        EXPECT_FALSE(outcome.oldListHeld) << test.name;
        EXPECT_FALSE(outcome.roomHeld) << test.name;
        EXPECT_FALSE(outcome.gameHeld) << test.name;
        EXPECT_EQ(outcome.deadline, 0u) << test.name;
        EXPECT_EQ(outcome.chatHeld, test.chatKept) << test.name;
        if (test.chatKept) {
            EXPECT_EQ(outcome.chatLog, (CCallLog{"chat DropGameChat", "chat presence 4"})) << test.name;
        }
    }
}

}  // namespace
