/*
 * Drives the multiplayer manager with queued commands and network messages and checks what one
 * frame makes of them. Each test brings the manager to the servers list or a room, queues its
 * input, runs a frame and compares the call log, the codes posted to the screens and the resulting
 * state. Within a step the stage's messages are delivered before the commands are taken. A command
 * that leaves the stage uses up the commands behind it, while a message that ends the room leaves
 * them waiting for the next frame. The scripted list, room and game are shared with the fixture,
 * so tests also check who still holds them and whether a new list was made.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/multiplayer/games/ManagerTestSupport.h"

namespace {

// What a frame logs at each stage before any message or command has an effect; the expected logs
// are built by adding to these.
const CCallLog LIST_STEP = {"chat Step", "list Step"};
const CCallLog ROOM_STEP = {"chat Step", "room Segment"};

// Flattens the whole description into one line, so that a single comparison covers every field
// listed and a failure prints both versions.
std::string DescriptionText(const SMultiplayerGameInfo& game) {
    return Quoted(game.gameName) + " map " + Quoted(game.mapName) +
           Text(" max %d password %d ", game.maxPlayers, game.passwordRequired) + Quoted(game.password) +
           Text(" type %d ", game.gameType) + SettingsText(game.settings) +
           Text(" sums %u,%u mod ", game.mapCheckSum, game.resCheckSum) + Quoted(game.modName) + "," +
           Quoted(game.modVersion) + Text(" loaded %d", game.mapLoaded);
}

// A complete record for hosting a game. The fields have distinct values, such as 5, 6, 7, 8 in the
// settings, so that a mix-up shows in the description.
CRefPtr<IRefCount> CreateOnThreeSidedMap() {
    SCreateGameFields create;
    create.mapInfo.Diplomacies = {0, 1, 1};
    create.mapInfo.GameType = 2;
    create.mapName = "Alpha";
    create.hasPassword = 1;
    create.password = "pw";
    create.settings = {5, 6, 7, 8, "Fast"};
    return Record<SCreateGameParam>(create);
}

CRefPtr<IRefCount> Password(const char* password, uint8_t cancelled) {
    return Record<SPasswordParam>(SPasswordFields{password, cancelled});
}

// Carries the text alone; the other fields stay zero or empty, and the port in the expected log,
// 8889, comes from the manager.
CRefPtr<IRefCount> Address(const char* text) {
    return Record<SConnectAddressParam>(SConnectAddressFields{text, 0, {}});
}

class ManagerCommandsTest : public CManagerFixture {
protected:
    // Two conditions are needed: the count shows that no list was made and thrown away, and the
    // pointers show that the manager still uses the one the fixture scripts.
    bool AtTheSameList(int listsBefore) {
        return pManager->nListsMade == listsBefore && pManager->pServersList.Get() == pManager->pList.Get();
    }
    // Exactly one new list, already in use; making two in a row would fail as well.
    bool AtAFreshList(int listsBefore) {
        return pManager->nListsMade == listsBefore + 1 &&
               pManager->pServersList.Get() == pManager->pList.Get();
    }

    // What one frame with the command at the list logs after the list's
    // step, what it posts and where it leaves the manager; a manager that
    // stays at the list keeps that list.
    struct SOutcome {
        CCallLog log;
        std::vector<int> codes;
        int state = MULTIPLAYER_STATE_SERVERS_LIST;
    };
    void ExpectListCommand(const char* name, int code, IRefCount* record, const SOutcome& expected) {
        // Taken before the frame, since the frame is what could replace the list.
        const int lists = pManager->nListsMade;
        Command(code, record);
        EXPECT_EQ(Frame(), Then(LIST_STEP, expected.log)) << name;
        EXPECT_EQ(TakeCodes(), expected.codes) << name;
        EXPECT_EQ(pManager->GetState(), expected.state) << name;
        // Once the manager has moved on to a room the list no longer matters, so it is compared
        // just for commands that stay.
        if (expected.state == MULTIPLAYER_STATE_SERVERS_LIST) {
            EXPECT_TRUE(AtTheSameList(lists)) << name;
        }
    }
};

// Both messages are delivered before the first command runs. The unknown code 99 is dropped
// without stopping those behind it, and all of them are taken in the same frame.
TEST_F(ManagerCommandsTest, TheListStepDeliversItsMessagesThenTakesEveryCommand) {
    ToServersList();
    pManager->pList->vMessages.emplace_back(new CLoggedMessage(&vLog, MM_SERVER_INFO_REFRESHED));
    pManager->pList->vMessages.emplace_back(new CLoggedMessage(&vLog, MM_SERVER_REMOVED));
    Command(99);
    Command(COMMAND_SHOW_LOBBY_CHAT);
    Command(COMMAND_SHOW_SERVERS_LIST);
    // Presence 3 belongs to the lobby chat and 4 to the servers list; going to the list also
    // refreshes it.
    EXPECT_EQ(Frame(), Then(LIST_STEP, {"deliver 1", "deliver 2", "chat presence 3", "chat presence 4",
                                        "list Refresh"}));
    EXPECT_FALSE(CommandsWait());
    EXPECT_EQ(TakeCodes(), std::vector<int>{});
}

TEST_F(ManagerCommandsTest, ACreatedGameIsDescribedByTheSettingsAndTheMap) {
    struct SCase {
        const char* name;
        const char* serverName;
        std::vector<std::pair<const char*, const char*>> vars;
        std::string description;
    };
    // Without variables the name falls back to 'Unknown' and the limit to 2 for this map of three
    // diplomacy entries; PlayerLimit 6 replaces that 2. The password, type and settings come from
    // the record in both cases.
    const SCase cases[] = {
        {"nothing set",
         nullptr,
         {},
         "'Unknown' map 'Alpha' max 2 password 1 'pw' type 2 {5,6,7,8,'Fast'} sums 0,0 mod '','' loaded 1"},
        {"everything set",
         "Evening",
         {{"Options.Multiplayer.PlayerLimit", "6"}, {"MOD.Name", "Mod"}, {"MOD.Version", "1.2"}},
         "'Evening' map 'Alpha' max 6 password 1 'pw' type 2 {5,6,7,8,'Fast'} sums 0,0 mod 'Mod','1.2' "
         "loaded 1"},
    };
    for (const SCase& test : cases) {
        pVars->RemoveVarsByPrefix("");
        // A null name leaves the variable unset, which is not the same as setting it to an empty
        // text.
        if (test.serverName != nullptr)
            pVars->SetVar("Options.Multiplayer.ServerName", test.serverName);
        for (const auto& [name, value] : test.vars)
            pVars->SetVar(name, value);
        ToServersList();
        // Holds the list past the frame: the manager moves on to the room, and what was created is
        // read from the list afterwards.
        CRefPtr<CScriptedServersList> list = pManager->pList;
        Command(COMMAND_CREATE_GAME, CreateOnThreeSidedMap());
        EXPECT_EQ(Frame(), Then(LIST_STEP, {"list CreateGame", "chat presence 5"})) << test.name;
        EXPECT_EQ(DescriptionText(list->oCreated), test.description) << test.name;
        EXPECT_EQ(list->oCreatedMap.Diplomacies.size(), 3u) << test.name;
        EXPECT_EQ(TakeCodes(), std::vector<int>{NOTIFY_GAME_CREATED}) << test.name;
        EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_CREATION) << test.name;
        // The fixture has its own reference to the room, so the manager's must exist besides it.
        EXPECT_TRUE(HeldElsewhere(pRoom)) << test.name;
    }
}

// The list stops browsing to host, so the player is left at a fresh one.
TEST_F(ManagerCommandsTest, AGameThatCannotBeHostedLeavesThePlayerAtAFreshList) {
    ToServersList();
    // With no room to hand out, the list's CreateGame yields nothing, and the manager must report
    // a failed connection and not enter the room stage.
    pManager->pList->pNextRoom = nullptr;
    const int lists = pManager->nListsMade;
    Command(COMMAND_CREATE_GAME, CreateOnThreeSidedMap());
    EXPECT_EQ(Frame(), Then(LIST_STEP, {"list CreateGame"}));
    EXPECT_EQ(TakeCodes(), std::vector<int>{NOTIFY_CONNECTION_FAILED});
    EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_SERVERS_LIST);
    // Differs from a failed join, after which the same list is kept.
    EXPECT_TRUE(AtAFreshList(lists));
}

TEST_F(ManagerCommandsTest, AListedServerIsJoinedWhenItCanBe) {
    struct SCase {
        const char* name;
        uint16_t server;
        bool withPassword;
        bool roomHandedOut;
        SOutcome outcome;
    };
    // Server 9 is not joinable, so the list is not even asked to join. A password-protected server
    // leads to a question first, also without a join. In the logged join the second number tells
    // whether a password is sent: 0 here, 1 after an answer.
    const SCase cases[] = {
        {"not joinable", 9, false, true, {{}, {NOTIFY_CONNECTION_FAILED}}},
        {"with a password", 1, true, true, {{}, {NOTIFY_PASSWORD_REQUIRED}}},
        {"open",
         1,
         false,
         true,
         {{"list Join 1 0 ''", "chat presence 5"}, {}, MULTIPLAYER_STATE_GAME_CREATION}},
        {"nobody answers", 1, false, false, {{"list Join 1 0 ''"}, {NOTIFY_CONNECTION_FAILED}}},
    };
    for (const SCase& test : cases) {
        ToServersList();
        if (test.withPassword)
            pManager->pList->mWithPassword = {test.server};
        if (!test.roomHandedOut)
            pManager->pList->pNextRoom = nullptr;
        ExpectListCommand(test.name, COMMAND_JOIN_SERVER, Join(test.server), test.outcome);
    }
}

// The answer holds just the password and the cancel flag, so the manager must remember from the
// join command which server asked. Both commands run in frames of their own.
TEST_F(ManagerCommandsTest, ThePasswordAnswerJoinsTheServerThatAskedForIt) {
    struct SCase {
        const char* name;
        uint8_t cancelled;
        bool stillJoinable;
        SOutcome outcome;
    };
    const SCase cases[] = {
        {"cancelled", 1, true, {}},
        {"given",
         0,
         true,
         {{"list Join 7 1 'secret'", "chat presence 5"}, {}, MULTIPLAYER_STATE_GAME_CREATION}},
        {"server gone meanwhile", 0, false, {{}, {NOTIFY_CONNECTION_FAILED}}},
    };
    for (const SCase& test : cases) {
        ToServersList();
        // Server 0 is joinable as well, so a manager that lost the remembered 7 would log a join
        // of 0 and not simply fail.
        pManager->pList->mJoinable = {0, 7};
        pManager->pList->mWithPassword = {7};
        ExpectListCommand(test.name, COMMAND_JOIN_SERVER, Join(7), {{}, {NOTIFY_PASSWORD_REQUIRED}});
        // The server may vanish while the player types, so joinability is checked again when the
        // answer comes; then there is no join, just the failure code.
        if (!test.stillJoinable)
            pManager->pList->mJoinable = {0};
        ExpectListCommand(test.name, COMMAND_ENTER_PASSWORD, Password("secret", test.cancelled),
                          test.outcome);
    }
}

TEST_F(ManagerCommandsTest, AChatRelationGoesToTheProfileAndTheProfilesAnswerToTheScreens) {
    struct SCase {
        bool profileKeeps;
        std::string shown;
    };
    // The command asks for relation 1 while the profile holds 3. If the profile takes the change,
    // 1 is shown; if it does not, the screens get the 3 that still applies.
    const SCase cases[] = {
        {true, "15: chat player 1,5,'Kim',''"},
        // What the profile answers is shown, not what was asked for.
        {false, "15: chat player 3,5,'Kim',''"},
    };
    for (const SCase& test : cases) {
        ToServersList();
        pProfile->bKeepsRelations = test.profileKeeps;
        pProfile->mRelations = {{L"Kim", 3}};
        Command(COMMAND_SET_CHAT_RELATION, Record<SChatRelationParam>(SChatRelationFields{1, L"Kim"}));
        EXPECT_EQ(Frame(), Then(LIST_STEP, {"profile SetChatRelation 'Kim' 1"})) << test.shown;
        EXPECT_EQ(TakeShown(pScreens), test.shown);
    }
}

TEST_F(ManagerCommandsTest, AwayAndBackAreThePresenceOfTheChat) {
    struct SCase {
        int away;
        bool withChat;
        CCallLog log;
    };
    // Any non-zero value means away, so 7 gives presence 1 just like 1 does. Without a chat there
    // is neither a chat step nor a presence call, and the command must pass without harm.
    const SCase cases[] = {
        {1, true, {"chat presence 1"}},
        {7, true, {"chat presence 1"}},
        {0, true, {"chat presence 2"}},
        {1, false, {"list Step"}},
    };
    for (const SCase& test : cases) {
        ToServersList();
        if (!test.withChat)
            pManager->pChat = nullptr;
        Command(COMMAND_SET_AWAY, Record<SAwayParam>(SAwayFields{test.away}));
        EXPECT_EQ(Frame(), test.withChat ? Then(LIST_STEP, test.log) : test.log) << test.away;
    }
}

TEST_F(ManagerCommandsTest, AnAddressIsResolvedAtTheGamePortAndConnected) {
    struct SCase {
        const char* name;
        bool resolves;
        bool roomHandedOut;
        SOutcome outcome;
    };
    // The port is appended to the typed host, giving host.test:8889. A name that does not resolve
    // has its own code, and the list is not asked to connect. Unlike a join from the list, a
    // successful connect logs no chat presence.
    const SCase cases[] = {
        {"answered",
         true,
         true,
         {{"list Connect host.test:8889 8889 0 ''"}, {}, MULTIPLAYER_STATE_GAME_CREATION}},
        {"unknown host", false, true, {{}, {NOTIFY_ADDRESS_NOT_RESOLVED}}},
        {"nobody answers",
         true,
         false,
         {{"list Connect host.test:8889 8889 0 ''"}, {NOTIFY_CONNECTION_FAILED}}},
    };
    for (const SCase& test : cases) {
        // The set of unresolvable hosts is reached through a static call and outlives the case, so
        // it is emptied before each one.
        CScriptedAddress::Vanished().clear();
        if (!test.resolves)
            CScriptedAddress::Vanished().insert("host.test");
        ToServersList();
        if (!test.roomHandedOut)
            pManager->pList->pNextRoom = nullptr;
        ExpectListCommand(test.name, COMMAND_CONNECT_ADDRESS, Address("host.test"), test.outcome);
    }
}

TEST_F(ManagerCommandsTest, BackToTheListFetchesAFreshOne) {
    ToServersList();
    const int lists = pManager->nListsMade;
    // Keeping the old list alive also makes the pointer comparison below reliable: a freed list's
    // address could be reused for the new one.
    CRefPtr<CScriptedServersList> old = pManager->pList;
    Command(COMMAND_BACK_TO_SERVERS_LIST);
    EXPECT_EQ(Frame(), LIST_STEP);
    EXPECT_TRUE(AtAFreshList(lists));
    EXPECT_NE(pManager->pServersList.Get(), old.Get());
    EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_SERVERS_LIST);
}

// A record of the wrong type must be treated like a missing one: no call, no code, no change of
// stage. The command queued behind it proves that the step went on.
TEST_F(ManagerCommandsTest, ACommandWithoutItsRecordIsDroppedAndTheNextOneRuns) {
    struct SCase {
        int state;
        int code;
    };
    const SCase cases[] = {
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_CREATE_GAME},
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_JOIN_SERVER},
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_ENTER_PASSWORD},
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_SET_CHAT_RELATION},
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_SET_AWAY},
        {MULTIPLAYER_STATE_SERVERS_LIST, COMMAND_CONNECT_ADDRESS},
        {MULTIPLAYER_STATE_GAME_CREATION, COMMAND_SET_READY},
        {MULTIPLAYER_STATE_GAME_CREATION, COMMAND_KICK_PLAYER},
        {MULTIPLAYER_STATE_GAME_CREATION, COMMAND_START_GAME},
        {MULTIPLAYER_STATE_GAME_CREATION, COMMAND_CHANGE_SETTINGS},
    };
    for (const SCase& test : cases) {
        // An address record is wrong for all the commands tried but the connect command, which
        // gets a join record instead.
        const CRefPtr<IRefCount> wrongRecord =
            test.code == COMMAND_CONNECT_ADDRESS ? Join(JOINABLE_SERVER) : Address("host.test");
        // The cast gives both entries the same pointer type, which the braced list needs. The
        // reference above keeps the wrong record alive while the raw pointer is used.
        for (IRefCount* record : {static_cast<IRefCount*>(nullptr), wrongRecord.Get()}) {
            const bool atList = test.state == MULTIPLAYER_STATE_SERVERS_LIST;
            if (atList) {
                ToServersList();
                // A password answer taken for one would join the server of id 0.
                pManager->pList->mJoinable.insert(0);
            } else {
                ToRoom();
            }
            Command(test.code, record);
            // Chosen to leave a trace at the stage in question: a presence and a refresh at the
            // list, a call on the room otherwise.
            Command(atList ? COMMAND_SHOW_SERVERS_LIST : COMMAND_MAP_INFO_LOADED);
            const CCallLog next =
                atList ? CCallLog{"chat presence 4", "list Refresh"} : CCallLog{"room MapInfoLoaded"};
            const std::string name = Text("command %d record %d", test.code, record != nullptr);
            EXPECT_EQ(Frame(), Then(atList ? LIST_STEP : ROOM_STEP, next)) << name;
            EXPECT_EQ(TakeCodes(), std::vector<int>{}) << name;
            EXPECT_EQ(pManager->GetState(), test.state) << name;
        }
    }
}

// Commands queued for the old stage must not reach the new one. Had the commands behind "create"
// been run by the new room, for example, "room MapInfoLoaded" would follow in the log.
TEST_F(ManagerCommandsTest, CommandsAfterOneThatLeavesTheStageAreTakenAndIgnored) {
    struct SCase {
        const char* name;
        bool fromRoom;
        int code;
        CRefPtr<IRefCount> record;
        CCallLog log;
        std::vector<int> codes;
        int state;
    };
    const SCase cases[] = {
        {"create",
         false,
         COMMAND_CREATE_GAME,
         CreateOnThreeSidedMap(),
         Then(LIST_STEP, {"list CreateGame", "chat presence 5"}),
         {NOTIFY_GAME_CREATED},
         MULTIPLAYER_STATE_GAME_CREATION},
        {"join",
         false,
         COMMAND_JOIN_SERVER,
         Join(JOINABLE_SERVER),
         Then(LIST_STEP, {"list Join 1 0 ''", "chat presence 5"}),
         {},
         MULTIPLAYER_STATE_GAME_CREATION},
        {"connect",
         false,
         COMMAND_CONNECT_ADDRESS,
         Address("host.test"),
         Then(LIST_STEP, {"list Connect host.test:8889 8889 0 ''"}),
         {},
         MULTIPLAYER_STATE_GAME_CREATION},
        {"start",
         true,
         COMMAND_START_GAME,
         Simple(1),
         Then(ROOM_STEP, {"room StartGame", "chat presence 6"}),
         {NOTIFY_GAME_STARTED},
         MULTIPLAYER_STATE_GAME_PLAYING},
        {"close",
         true,
         COMMAND_CLOSE_GAME,
         nullptr,
         Then(ROOM_STEP, {"room Close"}),
         {},
         MULTIPLAYER_STATE_SERVERS_LIST},
        {"back", true, COMMAND_BACK_TO_SERVERS_LIST, nullptr, ROOM_STEP, {}, MULTIPLAYER_STATE_SERVERS_LIST},
    };
    for (const SCase& test : cases) {
        if (test.fromRoom)
            ToRoom();
        else
            ToServersList();
        // Needed by the "start" case, where the room hands over this game.
        pRoom->pGame = pGame.Get();
        Command(test.code, test.record);
        // Each would show in the log in one of the stages.
        for (const int ignored : {COMMAND_MAP_INFO_LOADED, COMMAND_SHOW_SERVERS_LIST, COMMAND_CLOSE_GAME,
                                  COMMAND_LEAVE_PLAYED_GAME, COMMAND_JOIN_SERVER})
            Command(ignored, ignored == COMMAND_JOIN_SERVER ? Join(JOINABLE_SERVER).Get() : nullptr);
        EXPECT_EQ(Frame(), test.log) << test.name;
        EXPECT_EQ(TakeCodes(), test.codes) << test.name;
        EXPECT_EQ(pManager->GetState(), test.state) << test.name;
        // The rest of the queue is emptied in the same frame, unlike after a message that ends the
        // room, where it waits.
        EXPECT_FALSE(CommandsWait()) << test.name;
    }
}

TEST_F(ManagerCommandsTest, TheRoomsCommandsReachIt) {
    SGameSettings settings = {1, 2, 3, 4, "Slow"};
    struct SCase {
        int code;
        CRefPtr<IRefCount> record;
        CCallLog log;
        bool leavesTheRoom;
    };
    // Ready is any non-zero value, so -1 is sent as 1. Changing side needs no record. Closing the
    // game calls the room's Close, while going back just lets go of the room; both end at a fresh
    // list.
    const SCase cases[] = {
        {COMMAND_SET_READY, Simple(1), {"room SetOwnInfo 0 ready 1"}, false},
        {COMMAND_SET_READY, Simple(-1), {"room SetOwnInfo 0 ready 1"}, false},
        {COMMAND_SET_READY, Simple(0), {"room SetOwnInfo 0 ready 0"}, false},
        {COMMAND_NEXT_SIDE, nullptr, {"room SetOwnInfo 1"}, false},
        {COMMAND_KICK_PLAYER, Simple(3), {"room Kick 3"}, false},
        {COMMAND_CHANGE_SETTINGS,
         Record<SServerNewSettings>(SServerNewSettingsFields{settings}),
         {"room SetSettings {1,2,3,4,'Slow'}"},
         false},
        {COMMAND_MAP_INFO_LOADED, nullptr, {"room MapInfoLoaded"}, false},
        {99, nullptr, {}, false},
        {COMMAND_CLOSE_GAME, nullptr, {"room Close"}, true},
        {COMMAND_BACK_TO_SERVERS_LIST, nullptr, {}, true},
    };
    for (const SCase& test : cases) {
        ToRoom();
        const int lists = pManager->nListsMade;
        Command(test.code, test.record);
        EXPECT_EQ(Frame(), Then(ROOM_STEP, test.log)) << test.code;
        EXPECT_EQ(TakeCodes(), std::vector<int>{}) << test.code;
        // Leaving must release the manager's reference, so that the fixture's is the last one;
        // staying must keep it.
        EXPECT_EQ(HeldElsewhere(pRoom), !test.leavesTheRoom) << test.code;
        if (test.leavesTheRoom) {
            EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_SERVERS_LIST) << test.code;
            EXPECT_TRUE(AtAFreshList(lists)) << test.code;
        } else {
            EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_CREATION) << test.code;
            EXPECT_EQ(pManager->nListsMade, lists) << test.code;
        }
    }
}

TEST_F(ManagerCommandsTest, TheGameStartsOnlyWhenTheRoomAllowsAndOneSideIsConfirmed) {
    struct SCase {
        const char* name;
        bool canStart;
        bool allOnOneSide;
        int force;
        std::vector<int> codes;
        bool starts;
    };
    // The room's permission comes first: without it even a forced start does nothing and posts no
    // code. With everyone on one side an unforced start asks for confirmation, and force 1 is that
    // confirmation. Mixed sides need none.
    const SCase cases[] = {
        {"not startable", false, false, 1, {}, false},
        {"one side unconfirmed", true, true, 0, {NOTIFY_CONFIRM_ONE_SIDE_START}, false},
        {"one side confirmed", true, true, 1, {NOTIFY_GAME_STARTED}, true},
        {"sides mixed", true, false, 0, {NOTIFY_GAME_STARTED}, true},
    };
    for (const SCase& test : cases) {
        ToRoom();
        pRoom->bCanStart = test.canStart;
        pRoom->bAllOnOneSide = test.allOnOneSide;
        pRoom->pGame = pGame.Get();
        Command(COMMAND_START_GAME, Simple(test.force));
        EXPECT_EQ(Frame(), test.starts ? Then(ROOM_STEP, {"room StartGame", "chat presence 6"}) : ROOM_STEP)
            << test.name;
        EXPECT_EQ(TakeCodes(), test.codes) << test.name;
        EXPECT_EQ(pManager->GetState(),
                  test.starts ? MULTIPLAYER_STATE_GAME_PLAYING : MULTIPLAYER_STATE_GAME_CREATION)
            << test.name;
        EXPECT_EQ(HeldElsewhere(pRoom), !test.starts) << test.name;
        // The net driver follows the stage: the game's once started, the room's until then.
        EXPECT_EQ(pManager->GetNetDriver(), test.starts ? pGame->pDriver.Get() : pRoom->pDriver.Get())
            << test.name;
        // The same room serves the next case, so its script goes back to a room that may start
        // with mixed sides and has no game to hand over.
        pRoom->bCanStart = true;
        pRoom->bAllOnOneSide = false;
        pRoom->pGame = nullptr;
    }
}

TEST_F(ManagerCommandsTest, AConnectionFailureIsCountedPerManagerAndEndsTheRoom) {
    struct SCase {
        bool newManager;
        int count;
    };
    // The number in the debug text starts at 0 and grows with each failure of one manager, so two
    // failures give 0 and 1 and a new manager starts at 0 again.
    const SCase cases[] = {{false, 0}, {false, 1}, {true, 0}};
    // Counts over the whole test, since the logged console lines add up across managers.
    size_t logged = 0;
    for (const SCase& test : cases) {
        // The new manager writes to the same call log, so the comparisons below work unchanged.
        if (test.newManager)
            pManager = new CTestManager(&vLog);
        ToRoom();
        const int lists = pManager->nListsMade;
        RoomMessage(MM_CONNECTION_FAILED);
        // Sent along to show that the failure cuts the step short: no "room MapInfoLoaded" may
        // follow the delivery.
        Command(COMMAND_MAP_INFO_LOADED);
        EXPECT_EQ(Frame(), Then(ROOM_STEP, {"deliver 100"})) << test.count;
        EXPECT_EQ(oDebug.Text(), Text("connection failed %d\n", test.count));
        std::vector<uint32_t> colours;
        EXPECT_EQ(TakeConsoleTexts(CONSOLE_FEEDBACK, &colours),
                  std::vector<std::string>{"connection failed received"});
        EXPECT_EQ(colours, std::vector<uint32_t>{0});
        // Feedback lines are logged, one more per failure, whereas the chat tests expect no logged
        // lines.
        EXPECT_EQ(LoggedConsoleLines(CONSOLE_FEEDBACK), ++logged);
        EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_SERVERS_LIST);
        EXPECT_TRUE(AtAFreshList(lists));
        EXPECT_FALSE(HeldElsewhere(pRoom));
        // The step ended with the room: the command waits for the next frame.
        EXPECT_TRUE(CommandsWait());
    }
}

TEST_F(ManagerCommandsTest, TheRoomsEndingsReturnToTheListAndOtherMessagesDoNot) {
    struct SCase {
        int id;
        bool ends;
    };
    // The identifiers that end the room are not one range: 206 and 207 lie between 205 and 209 and
    // leave it open, so a plain comparison with bounds would be wrong.
    const SCase cases[] = {{201, true},  {202, true},  {203, true},  {204, true},  {205, true}, {209, true},
                           {101, false}, {102, false}, {103, false}, {206, false}, {207, false}};
    for (const SCase& test : cases) {
        ToRoom();
        const int lists = pManager->nListsMade;
        RoomMessage(test.id);
        Command(COMMAND_MAP_INFO_LOADED);
        const CCallLog delivered = Then(ROOM_STEP, {Text("deliver %d", test.id)});
        // After an ordinary message the waiting command still runs in the same frame; after an
        // ending one the log stops at the delivery.
        EXPECT_EQ(Frame(), test.ends ? delivered : Then(delivered, {"room MapInfoLoaded"})) << test.id;
        EXPECT_EQ(TakeConsoleTexts(CONSOLE_FEEDBACK),
                  test.ends ? std::vector<std::string>{Text("message %d received", test.id)}
                            : std::vector<std::string>{})
            << test.id;
        EXPECT_EQ(pManager->GetState(),
                  test.ends ? MULTIPLAYER_STATE_SERVERS_LIST : MULTIPLAYER_STATE_GAME_CREATION)
            << test.id;
        // An ending makes exactly one new list, and the other messages make none.
        EXPECT_EQ(pManager->nListsMade, test.ends ? lists + 1 : lists) << test.id;
        EXPECT_EQ(HeldElsewhere(pRoom), !test.ends) << test.id;
        // Matches the log above: the command is still queued exactly when the room has ended.
        EXPECT_EQ(CommandsWait(), test.ends) << test.id;
    }
}

// A start announced by message 200 takes the same way as the start command, through the room's
// StartGame and presence 6, but it asks for no confirmation and needs no command.
TEST_F(ManagerCommandsTest, TheGameStartedMessageMakesTheRoomsGameTheStage) {
    ToRoom();
    // The room must have a game to hand over, because that game becomes the next stage.
    pRoom->pGame = pGame.Get();
    RoomMessage(MM_GAME_STARTED);
    Command(COMMAND_MAP_INFO_LOADED);
    EXPECT_EQ(Frame(), Then(ROOM_STEP, {"deliver 200", "room StartGame", "chat presence 6"}));
    EXPECT_EQ(pManager->GetState(), MULTIPLAYER_STATE_GAME_PLAYING);
    // Ownership moves with the stage: the manager lets go of the room and holds the game from now
    // on.
    EXPECT_FALSE(HeldElsewhere(pRoom));
    EXPECT_TRUE(HeldElsewhere(pGame));
    EXPECT_EQ(pManager->GetNetDriver(), pGame->pDriver.Get());
    // A stage change caused by a message leaves the queue alone, whereas a start by command takes
    // the commands behind it in the same frame.
    EXPECT_TRUE(CommandsWait());
}

}  // namespace
