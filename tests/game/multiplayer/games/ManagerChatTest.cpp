/*
 * Checks how the multiplayer manager routes chat in both directions. Received messages are queued
 * on a scripted chat and typed lines on the input side; one frame then runs and the call log, the
 * screens and the console are compared. The stage decides the route: outside a game messages go to
 * the screens, in a game they go to the console, and the names of sender and receivers come from
 * the player list of the current room or game. Direct sends through the manager are checked
 * without a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/multiplayer/games/ManagerTestSupport.h"

namespace {

// The relation that silences a sender. Kim's relation, 1, is also on record but lets lines
// through.
constexpr int IGNORED = 2;

class ManagerChatTest : public CManagerFixture {
protected:
    // Names differ between room and game so that the log tells which list was used: the own player
    // is Host in the room and Me in the game. The allies 0, 2 and 3 are Me, Ann and Bob, which
    // leaves Kim as the one who is not an ally.
    ManagerChatTest() {
        pProfile->mRelations = {{L"Foe", IGNORED}, {L"Kim", 1}};
        pRoom->oPlayers = {{Player(L"Host", 0), Player(L"Kim", 1)}, 0};
        pGame->oPlayers = {{Player(L"Me", 0), Player(L"Kim", 1), Player(L"Ann", 2), Player(L"Bob", 3)}, 0};
        pGame->vAllies = {0, 2, 3};
    }

    // A line from each kind of sender and a lobby event.
    void ChatMessagesArrive(bool isPrivate) {
        pChat->vMessages.emplace_back(new CChatMessage(L"Ann", L"hi", isPrivate));
        pChat->vMessages.emplace_back(new CChatMessage(L"Foe", L"spam", isPrivate));
        pChat->vMessages.emplace_back(new CSimpleChatMessage(CHAT_LOBBY_KICKED));
        // Kim's line is private whatever the argument says, so each batch holds at least one
        // private line.
        pChat->vMessages.emplace_back(new CChatMessage(L"Kim", L"psst", true));
    }
};

// The chat gets its step first at every stage tried, and a manager without a chat must still step
// the stage.
TEST_F(ManagerChatTest, TheChatStepsBeforeTheStageWhenThereIsOne) {
    for (const int state :
         {MULTIPLAYER_STATE_SERVERS_LIST, MULTIPLAYER_STATE_GAME_CREATION, MULTIPLAYER_STATE_GAME_PLAYING}) {
        for (const bool withChat : {true, false}) {
            ToState(state);
            if (!withChat)
                pManager->pChat = nullptr;
            EXPECT_EQ(Frame(), withChat ? Then({"chat Step"}, StageStep(state)) : StageStep(state))
                << state << " " << withChat;
        }
    }
}

TEST_F(ManagerChatTest, OutsideAGameReceivedMessagesGoToTheScreensButIgnoredSenders) {
    for (const int state : {MULTIPLAYER_STATE_SERVERS_LIST, MULTIPLAYER_STATE_GAME_CREATION}) {
        ToState(state);
        ChatMessagesArrive(false);
        EXPECT_EQ(Frame(), Then({"chat Step"}, StageStep(state))) << state;
        // Foe's line is dropped. The lobby event was queued between Ann's and Kim's lines but is
        // listed after both.
        EXPECT_EQ(TakeShown(pScreens), "line 0,'Ann','hi' | line 1,'Kim','psst' | 10: simple -1") << state;
        EXPECT_EQ(TakeConsoleTexts(CONSOLE_CHAT), std::vector<std::string>{}) << state;
    }
}

// The colour is looked up under a name built from the season and the kind of line: Chat for
// public, ChatAllies for private. When that variable is missing, a fixed default for the kind is
// used; a private line does not fall back to the season's public colour.
TEST_F(ManagerChatTest, InAGameReceivedLinesGoToTheConsoleInTheSeasonsColour) {
    struct SCase {
        const char* name;
        std::vector<std::pair<const char*, const char*>> vars;
        bool isPrivate;
        uint32_t colour;
    };
    const SCase cases[] = {
        {"nothing set", {}, false, 0xFFD8BD3E},
        {"nothing set, private", {}, true, 0xFF00FF00},
        {"season's colour",
         {{"World.Season", "Winter"}, {"Scene.Colors.Winter.Text.Chat.Color", "0xFF112233"}},
         false,
         0xFF112233},
        {"season's private colour",
         {{"World.Season", "Winter"}, {"Scene.Colors.Winter.Text.ChatAllies.Color", "0xFF445566"}},
         true,
         0xFF445566},
        {"season without a private colour",
         {{"World.Season", "Winter"}, {"Scene.Colors.Winter.Text.Chat.Color", "0xFF112233"}},
         true,
         0xFF00FF00},
        {"colour without a season", {{"Scene.Colors..Text.Chat.Color", "0xFF010203"}}, false, 0xFF010203},
        {"other season's colour",
         {{"World.Season", "Summer"}, {"Scene.Colors.Winter.Text.Chat.Color", "0xFF112233"}},
         false,
         0xFFD8BD3E},
    };
    for (const SCase& test : cases) {
        // Variables outlive a case, so a season or colour from the previous one would decide this
        // one too.
        pVars->RemoveVarsByPrefix("");
        for (const auto& [name, value] : test.vars)
            pVars->SetVar(name, value);
        ToGame();
        ChatMessagesArrive(test.isPrivate);
        EXPECT_EQ(Frame(), (CCallLog{"chat Step", "game Segment"})) << test.name;
        std::vector<uint32_t> colours;
        EXPECT_EQ(TakeConsoleTexts(CONSOLE_CHAT, &colours),
                  (std::vector<std::string>{"(Ann): hi", "(Kim): psst"}))
            << test.name;
        ASSERT_EQ(colours.size(), 2u) << test.name;
        // Ann's line alone follows the case's private flag; Kim's is private in every case, so its
        // colour is not compared.
        EXPECT_EQ(colours[0], test.colour) << test.name;
        EXPECT_EQ(LoggedConsoleLines(CONSOLE_CHAT), 0u) << test.name;
        // In a game the screens get nothing, and the lobby event shows up in neither place.
        EXPECT_EQ(TakeShown(pScreens), "") << test.name;
    }
}

TEST_F(ManagerChatTest, TypedLinesGoToTheLobbyToAllOrToAPlayerOfTheStage) {
    struct SCase {
        int state;
        bool lobby;
        bool isPrivate;
        const wchar_t* target;
        CCallLog sent;
    };
    // At the servers list there is no player list, so a line to all has an empty sender and a
    // private one finds nobody. In lobby mode the target is passed on without a lookup. In a room
    // or game an unknown target sends nothing.
    const SCase cases[] = {
        {MULTIPLAYER_STATE_SERVERS_LIST, true, true, L"Kim", {"chat lobby 'hello' to 'Kim' private 1"}},
        {MULTIPLAYER_STATE_SERVERS_LIST, true, false, L"", {"chat lobby 'hello' to '' private 0"}},
        {MULTIPLAYER_STATE_SERVERS_LIST, false, false, L"", {"chat all 'hello' from ''"}},
        {MULTIPLAYER_STATE_SERVERS_LIST, false, true, L"Kim", {}},
        {MULTIPLAYER_STATE_GAME_CREATION, false, false, L"", {"chat all 'hello' from 'Host'"}},
        {MULTIPLAYER_STATE_GAME_CREATION, false, true, L"Kim", {"chat to 'Kim' 'hello' from 'Host'"}},
        {MULTIPLAYER_STATE_GAME_CREATION, false, true, L"Nobody", {}},
        {MULTIPLAYER_STATE_GAME_PLAYING, false, false, L"", {"chat all 'hello' from 'Me'"}},
        {MULTIPLAYER_STATE_GAME_PLAYING, false, true, L"Ann", {"chat to 'Ann' 'hello' from 'Me'"}},
        {MULTIPLAYER_STATE_GAME_PLAYING, false, true, L"Nobody", {}},
    };
    for (const SCase& test : cases) {
        ToState(test.state);
        // The mode is switched by a command, which needs a frame of its own so that its calls stay
        // out of the log compared below.
        if (test.lobby) {
            Command(COMMAND_SHOW_LOBBY_CHAT);
            Frame();
        }
        TypedLine(test.isPrivate, test.target, L"hello");
        const std::string name = Text("state %d lobby %d private %d", test.state, test.lobby, test.isPrivate);
        EXPECT_EQ(Frame(), Then(Then({"chat Step"}, test.sent), StageStep(test.state))) << name;
    }
}

TEST_F(ManagerChatTest, TheLobbyChatModeEndsWithTheServersList) {
    ToServersList();
    Command(COMMAND_SHOW_LOBBY_CHAT);
    Frame();
    // Showing the servers list must switch lobby mode off again: the typed line then goes out as
    // "chat all", not "chat lobby".
    Command(COMMAND_SHOW_SERVERS_LIST);
    Frame();
    TypedLine(false, L"", L"hello");
    EXPECT_EQ(Frame(), (CCallLog{"chat Step", "chat all 'hello' from ''", "list Step"}));
}

TEST_F(ManagerChatTest, SendChatReachesAllTheAlliesOrOnePlayerOnlyInAGame) {
    struct SCase {
        int state;
        const wchar_t* target;
        CCallLog sent;
    };
    // "All" and "Allies" are special targets; other text is matched against player names. The
    // allies include the own player, so Me gets a copy of his own line.
    const SCase cases[] = {
        {MULTIPLAYER_STATE_GAME_PLAYING, L"All", {"chat all 'gg' from 'Me'"}},
        {MULTIPLAYER_STATE_GAME_PLAYING,
         L"Allies",
         {"chat to 'Me' 'gg' from 'Me'", "chat to 'Ann' 'gg' from 'Me'", "chat to 'Bob' 'gg' from 'Me'"}},
        {MULTIPLAYER_STATE_GAME_PLAYING, L"Kim", {"chat to 'Kim' 'gg' from 'Me'"}},
        {MULTIPLAYER_STATE_GAME_PLAYING, L"Nobody", {}},
        {MULTIPLAYER_STATE_GAME_CREATION, L"All", {}},
        {MULTIPLAYER_STATE_GAME_CREATION, L"Allies", {}},
        {MULTIPLAYER_STATE_GAME_CREATION, L"Kim", {}},
        {MULTIPLAYER_STATE_SERVERS_LIST, L"All", {}},
        {MULTIPLAYER_STATE_NOT_STARTED, L"All", {}},
    };
    for (const SCase& test : cases) {
        ToState(test.state);
        // The call sends at once, so the log is read without running a frame.
        pManager->SendChat(test.target, L"gg");
        EXPECT_EQ(TakeLog(), test.sent) << test.state << " " << Quoted(test.target);
    }
}

}  // namespace
