/*
 * Runs SetUpPlayers on multiplayer variables and checks what comes out of it: the returned setup,
 * the calls to the AI logic and the players added to the scenario tracker. The fixture registers
 * doubles for the tracker, the texts and the commands history under their singleton identifiers,
 * while the AI logic is passed in directly. Inputs go through the program's global variables,
 * which outlive a test, so they are cleared before and after it. Table rows also clear their game
 * variables and register a fresh tracker before calling SetUpPlayers, and the results are compared
 * as lines of text.
 */
#include "game/multiplayer/transceivers/PlayerSetup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/scenario/PlayerScenarioInfo.h"
#include "kavio/IGlobalVars.h"
#include "tests/game/scenario/NullScenarioTracker.h"
#include "tests/kavio/options/RecordingServices.h"
#include "tests/support/NullModules.h"

namespace {

using Lines = std::vector<std::string>;

// The key under which the fixture stores the neutral players' name; the expected lists contain the
// text, not the key.
constexpr char NEUTRAL_TEXT_NAME[] = "textes\\opponents\\neutral";
constexpr wchar_t NEUTRAL_TEXT[] = L"Neutrals";

// Keeps the party as it was given; the real record lower-cases it.
class CSetUpPlayer : public CPlayerScenarioInfo {
public:
    std::string party;
    void SetParty(const std::string& given) override { party = given; }
};

// Keeps every added player in order without merging equal numbers, so a number given to a rejected
// player and then to a neutral one shows up as two lines.
class CSetUpTracker : public CNullScenarioTracker {
public:
    // Stays -1 until SetUserPlayer is called.
    int userPlayer = -1;

    // The list keeps a reference to the player, so the raw pointer handed back stays valid while
    // the tracker lives, even when the vector grows.
    IPlayerScenarioInfo* AddPlayer(int id) override {
        vPlayers.emplace_back(id, new CSetUpPlayer);
        return vPlayers.back().second.Get();
    }
    void SetUserPlayer(int id) override { userPlayer = id; }

    // "id: side, party, name" in the order the players were added.
    Lines Listed() const {
        // Side, party and name are read here and not in AddPlayer, because the caller fills them
        // in after it has received the player.
        Lines listed;
        for (const auto& [id, player] : vPlayers)
            listed.push_back(FormatString("%d: side %d, %s, %ls", id, player->GetSide(),
                                          player->party.c_str(), player->GetName().c_str()));
        return listed;
    }

private:
    std::vector<std::pair<int, CRefPtr<CSetUpPlayer>>> vPlayers;
};

// Both calls go into one list, so a comparison checks their order as well as their arguments. The
// list is never emptied, so a test that compares it for several rows needs a new object for each.
class CSetUpAILogic : public CNullAILogic {
public:
    Lines calls;
    void SetNumPlayers(int players) override { calls.push_back(FormatString("SetNumPlayers %d", players)); }
    void SetLocalPlayer(int side, int logicID) override {
        calls.push_back(FormatString("SetLocalPlayer side %d player %d", side, logicID));
    }
};

// One player of a recorded game. Its position in the history is separate from its logicID, which
// is the number it played under.
struct SRecordedPlayer {
    int logicID;
    int side;
};

// Only the player getters carry data; the rest satisfies the interface. An index outside the list
// makes at() throw, so reading past GetNumPlayers fails the test instead of returning garbage.
class CReplayHistory : public CTRefCount<ICommandsHistory> {
public:
    std::vector<SRecordedPlayer> players;

    int GetNumPlayers() override { return static_cast<int>(players.size()); }
    int GetPlayerLogicID(int player) override { return players.at(static_cast<size_t>(player)).logicID; }
    int GetPlayerSide(int player) override { return players.at(static_cast<size_t>(player)).side; }
    void Clear() override {}
    bool StartPlayback() override { return false; }
    bool Load(const char*) override { return false; }
    void Save(const char*) override {}
    void StopPlayback() override {}
    void AddCommand(int, IAILogicCommand*) override {}
    void PlaySegment(int, ITransceiver*) override {}
    void SetStartMapCheckSum(int) override {}
    const char* GetMODName() override { return ""; }
    const char* GetMODVersion() override { return ""; }
};

// A gaming player's variables; a null text leaves its variable out.
struct SPlayerVars {
    const wchar_t* name;
    const char* side;
    const char* logicID;
};

// Each record reads name/side/logicID/lagSeconds/lagStartTime. The mask has one bit per logicID,
// printed as four hex digits for sixteen players: numbers 0 and 1 give 0003, number 3 alone gives
// 0008.
std::string Summary(const SPlayerSetup& setup) {
    std::string summary = FormatString("our %d, map %d, gaming %d, mask %04X:", setup.ourPlayerID,
                                       setup.playersInMap, setup.gamingPlayers, setup.playerMask);
    for (const SMultiplayerPlayerRecord& player : setup.players)
        summary += FormatString(" %ls/%d/%d/%u/%d", player.name.c_str(), player.side, player.logicID,
                                static_cast<unsigned>(player.lagSeconds), player.lagStartTime);
    return summary;
}

// The tracker's players: `own` first, then a neutral one for every number
// not in `used`.
Lines WithNeutrals(Lines own, const std::set<int>& used) {
    // Neutral players are expected for numbers up to 15 whatever the map's player count, in
    // ascending order after the given ones. With 0 and 1 used, two own lines are followed by
    // fourteen neutral ones.
    for (int id = 0; id < 16; ++id) {
        if (used.count(id) == 0)
            own.push_back(FormatString("%d: side 2, Neutral, %ls", id, NEUTRAL_TEXT));
    }
    return own;
}

IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

// A null value leaves the variable untouched and does not remove it, so an earlier row's value
// would survive unless ForgetGame runs first.
void SetVar(const std::string& name, const char* value) {
    if (value != nullptr)
        Vars()->SetVar(name.c_str(), value);
}

class PlayerSetupTest : public testing::Test {
protected:
    // The doubles below are members and so exist before this body runs, which lets it fill oTexts.
    // Clearing has to come before the side names are set, since it removes them too.
    PlayerSetupTest() {
        ClearVars();
        oTexts->Add(NEUTRAL_TEXT_NAME, NEUTRAL_TEXT);
        SetVar("Multiplayer.Side0.Name", "Allies");
        SetVar("Multiplayer.Side1.Name", "German");
    }
    ~PlayerSetupTest() override { ClearVars(); }

    static void ClearVars() {
        Vars()->RemoveVarsByPrefix("Multiplayer.");
        Vars()->RemoveVar("LoadCommandLineHistory");
    }

    // For the next case of a table: the side names stay.
    static void ForgetGame() {
        // The prefix catches the variables of every player index, however many the previous row
        // had. The names listed next do not start with it and are removed one by one.
        Vars()->RemoveVarsByPrefix("Multiplayer.Player");
        for (const char* name : {"Multiplayer.OurPlayerID", "Multiplayer.NumPlayersInMap",
                                 "Multiplayer.NumGamingPlayers", "LoadCommandLineHistory"})
            Vars()->RemoveVar(name);
    }

    // The values are text, so a test can pass counts that are out of range, or null for a missing
    // variable.
    static void SetGame(const char* ourPlayer, const char* playersInMap, const char* gamingPlayers) {
        SetVar("Multiplayer.OurPlayerID", ourPlayer);
        SetVar("Multiplayer.NumPlayersInMap", playersInMap);
        SetVar("Multiplayer.NumGamingPlayers", gamingPlayers);
    }

    // The variable's index is the position in the list, not the LogicID: a single player with
    // LogicID "3" is still written to Multiplayer.Player0.
    static void SetPlayers(const std::vector<SPlayerVars>& players) {
        int index = 0;
        for (const SPlayerVars& player : players) {
            if (player.name != nullptr)
                Vars()->SetWVar(FormatString("Multiplayer.Player%d.Name", index).c_str(), player.name);
            SetVar(FormatString("Multiplayer.Player%d.Side", index), player.side);
            SetVar(FormatString("Multiplayer.Player%d.LogicID", index), player.logicID);
            ++index;
        }
    }

    // Not registered as a singleton, because SetUpPlayers takes it as an argument.
    CRefPtr<CSetUpAILogic> pLogic = new CSetUpAILogic;
    CRegisteredDouble<CSetUpTracker> oTracker{SINGLETON_SCENARIO_TRACKER};
    CRegisteredDouble<CFixedTextManager> oTexts{SINGLETON_TEXT_MANAGER};
    CRegisteredDouble<CReplayHistory> oHistory{SINGLETON_COMMANDS_HISTORY};
};

TEST_F(PlayerSetupTest, TwoPlayersOnAFourPlayerMapLeaveEveryOtherNumberToANeutralPlayer) {
    SetGame("1", "4", "2");
    SetPlayers({{L"Anna", "0", "0"}, {L"Boris", "1", "1"}});

    const SPlayerSetup setup = SetUpPlayers(pLogic);
    EXPECT_EQ(Summary(setup), "our 1, map 4, gaming 2, mask 0003: Anna/0/0/0/0 Boris/1/1/0/0");
    EXPECT_EQ(pLogic->calls, (Lines{"SetNumPlayers 4", "SetLocalPlayer side 1 player 1"}));
    EXPECT_EQ(oTracker->Listed(),
              WithNeutrals({"0: side 0, Allies, Anna", "1: side 1, German, Boris"}, {0, 1}));
    EXPECT_EQ(oTracker->userPlayer, 1);
}

TEST_F(PlayerSetupTest, ARecordWithoutASideOrAValidNumberIsRemoved) {
    struct SCase {
        const char* what;
        SPlayerVars player;
        const char* summary;
        Lines own;
        // The numbers that get no neutral player. This can differ from the numbers in `own`: with
        // side -1 number 3 is listed as Anna's and again as neutral, so the set is empty.
        std::set<int> used;
    };
    // A removed record still counts in "gaming 1" but leaves the mask at 0000. A bad side is
    // noticed after the tracker has the player, whereas a bad LogicID keeps the player out of the
    // tracker, so `own` is empty there.
    const SCase cases[] = {
        {"all given",
         {L"Anna", "1", "3"},
         "our 9, map 4, gaming 1, mask 0008: Anna/1/3/0/0",
         {"3: side 1, German, Anna"},
         {3}},
        {"no name",
         {nullptr, "1", "3"},
         "our 9, map 4, gaming 1, mask 0008: Unknown Player/1/3/0/0",
         {"3: side 1, German, Unknown Player"},
         {3}},
        {"a side without a name",
         {L"Anna", "4", "3"},
         "our 9, map 4, gaming 1, mask 0008: Anna/4/3/0/0",
         {"3: side 4, Unknown, Anna"},
         {3}},
        // The tracker hears of the player before the side is checked, and the
        // number is then filled as any unused one.
        {"side -1",
         {L"Anna", "-1", "3"},
         "our 9, map 4, gaming 1, mask 0000:",
         {"3: side -1, Unknown, Anna"},
         {}},
        {"no side",
         {L"Anna", nullptr, "3"},
         "our 9, map 4, gaming 1, mask 0000:",
         {"3: side -1, Unknown, Anna"},
         {}},
        {"no LogicID", {L"Anna", "1", nullptr}, "our 9, map 4, gaming 1, mask 0000:", {}, {}},
        {"LogicID 16", {L"Anna", "1", "16"}, "our 9, map 4, gaming 1, mask 0000:", {}, {}},
        {"LogicID -2", {L"Anna", "1", "-2"}, "our 9, map 4, gaming 1, mask 0000:", {}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRegisteredDouble<CSetUpTracker> tracker{SINGLETON_SCENARIO_TRACKER};
        ForgetGame();
        // We are number 9, which no row's record has, so the setup must report it unchanged even
        // though it matches nobody.
        SetGame("9", "4", "1");
        SetPlayers({c.player});

        // SetUpPlayers runs inside this comparison, so it has to come before the tracker's list is
        // read.
        EXPECT_EQ(Summary(SetUpPlayers(pLogic)), c.summary);
        EXPECT_EQ(tracker->Listed(), WithNeutrals(c.own, c.used));
    }
}

TEST_F(PlayerSetupTest, HostileCountsAndNumbersStayWithinTheSixteenPlayers) {
    struct SCase {
        const char* what;
        const char* ourPlayer;
        const char* playersInMap;
        const char* gamingPlayers;
        std::vector<SPlayerVars> players;
        const char* summary;
        Lines aiCalls;
        Lines own;
        std::set<int> used;
    };
    // Too many players in the map are cut to 16, while a negative or missing count becomes -1. A
    // negative or missing gaming count becomes 0, so no record is read. SetLocalPlayer is expected
    // only where a record with our number was accepted: LogicID 20 stays in the setup but is never
    // passed on. For a repeated number the first record wins, and the gaming count remains 2.
    const SCase cases[] = {
        {"40 players in the map",
         "0",
         "40",
         "1",
         {{L"Anna", "0", "0"}},
         "our 0, map 16, gaming 1, mask 0001: Anna/0/0/0/0",
         {"SetNumPlayers 16", "SetLocalPlayer side 0 player 0"},
         {"0: side 0, Allies, Anna"},
         {0}},
        {"negative players in the map",
         "0",
         "-5",
         "1",
         {{L"Anna", "0", "0"}},
         "our 0, map -1, gaming 1, mask 0001: Anna/0/0/0/0",
         {"SetNumPlayers -1", "SetLocalPlayer side 0 player 0"},
         {"0: side 0, Allies, Anna"},
         {0}},
        {"nothing known",
         nullptr,
         nullptr,
         nullptr,
         {{L"Anna", "0", "0"}},
         "our -1, map -1, gaming 0, mask 0000:",
         {"SetNumPlayers -1"},
         {},
         {}},
        {"negative gaming players",
         "0",
         "4",
         "-3",
         {{L"Anna", "0", "0"}},
         "our 0, map 4, gaming 0, mask 0000:",
         {"SetNumPlayers 4"},
         {},
         {}},
        {"our LogicID 20",
         "20",
         "4",
         "1",
         {{L"Anna", "0", "20"}},
         "our 20, map 4, gaming 1, mask 0000:",
         {"SetNumPlayers 4"},
         {},
         {}},
        // The second claim of number 3 would make us side 1 in the AI logic.
        {"a repeated LogicID",
         "3",
         "4",
         "2",
         {{L"Anna", "0", "3"}, {L"Boris", "1", "3"}},
         "our 3, map 4, gaming 2, mask 0008: Anna/0/3/0/0",
         {"SetNumPlayers 4", "SetLocalPlayer side 0 player 3"},
         {"3: side 0, Allies, Anna"},
         {3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRegisteredDouble<CSetUpTracker> tracker{SINGLETON_SCENARIO_TRACKER};
        // The whole call list is compared below, so calls from an earlier row must not be in it.
        CRefPtr<CSetUpAILogic> logic = new CSetUpAILogic;
        ForgetGame();
        SetGame(c.ourPlayer, c.playersInMap, c.gamingPlayers);
        SetPlayers(c.players);

        EXPECT_EQ(Summary(SetUpPlayers(logic)), c.summary);
        EXPECT_EQ(logic->calls, c.aiCalls);
        EXPECT_EQ(tracker->Listed(), WithNeutrals(c.own, c.used));
    }
}

TEST_F(PlayerSetupTest, NoMoreThanSixteenGamingPlayersAreRead) {
    SetGame("5", "16", "1000");
    // Player 0 leaves number 0 free, which the seventeenth would take.
    std::vector<SPlayerVars> players{{L"Anna", "-1", "0"}};
    // Owns the texts that the player entries point to. It is filled completely before any c_str()
    // is taken, because growing the vector could move the strings and leave those pointers
    // dangling.
    std::vector<std::string> numbers;
    for (int index = 1; index < 16; ++index)
        numbers.push_back(std::to_string(index));
    for (const std::string& number : numbers)
        players.push_back({L"Boris", "1", number.c_str()});
    // This is index 16, the seventeenth record. Its side and number are valid, so only the limit
    // on the count keeps it out.
    players.push_back({L"Clara", "0", "0"});
    SetPlayers(players);

    const SPlayerSetup setup = SetUpPlayers(pLogic);
    EXPECT_EQ(setup.gamingPlayers, 16);
    // Bits 1 to 15 are set; bit 0 is clear because Anna's record has side -1 and is removed, which
    // also leaves 15 records out of the 16 read.
    EXPECT_EQ(setup.playerMask, 0xFFFE);
    EXPECT_EQ(setup.players.size(), 15u);
    const Lines listed = oTracker->Listed();
    // Anna, fifteen players named Boris and one neutral player make 17. The assertion stops the
    // test here on a mismatch, since front() and back() need a list that is not empty.
    ASSERT_EQ(listed.size(), 17u);
    EXPECT_EQ(listed.front(), "0: side -1, Unknown, Anna");
    // Had the seventeenth record been read, number 0 would belong to Clara and no neutral player
    // would end the list.
    EXPECT_EQ(listed.back(), FormatString("0: side 2, Neutral, %ls", NEUTRAL_TEXT));
}

TEST_F(PlayerSetupTest, AReplayedHistoryKeepsItsAbsentPlayersOutOfTheGame) {
    struct SCase {
        const char* loadCommandLineHistory;
        Lines own;
        std::set<int> used;
    };
    // The absent players are numbered by those accepted, not by their place in the history: 5
    // becomes AbsentPlayer0, 20 and 1 are passed over, then 7 and 9 become AbsentPlayer1 and
    // AbsentPlayer2. Side 3 has no name variable, so its party is Unknown. With "0" or no variable
    // the history adds nobody.
    const SCase cases[] = {
        {"1",
         {"0: side 0, Allies, Anna", "1: side 1, German, Boris", "5: side 1, German, AbsentPlayer0",
          "7: side 0, Allies, AbsentPlayer1", "9: side 3, Unknown, AbsentPlayer2"},
         {0, 1, 5, 7, 9}},
        {"0", {"0: side 0, Allies, Anna", "1: side 1, German, Boris"}, {0, 1}},
        {nullptr, {"0: side 0, Allies, Anna", "1: side 1, German, Boris"}, {0, 1}},
    };
    // The first two entries stand for the gaming players and are not read
    // (3 stays neutral); 20, and 1 which Boris has, cannot be given.
    oHistory->players = {{0, 0}, {3, 1}, {5, 1}, {20, 0}, {1, 0}, {7, 0}, {9, 3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.loadCommandLineHistory != nullptr ? c.loadCommandLineHistory : "missing");
        CRegisteredDouble<CSetUpTracker> tracker{SINGLETON_SCENARIO_TRACKER};
        ForgetGame();
        // Must follow ForgetGame, which removes this variable.
        SetVar("LoadCommandLineHistory", c.loadCommandLineHistory);
        SetGame("0", "10", "2");
        SetPlayers({{L"Anna", "0", "0"}, {L"Boris", "1", "1"}});

        // The summary is the same for every row: absent players reach the tracker but neither the
        // records, the gaming count nor the mask.
        EXPECT_EQ(Summary(SetUpPlayers(pLogic)),
                  "our 0, map 10, gaming 2, mask 0003: Anna/0/0/0/0 Boris/1/1/0/0");
        EXPECT_EQ(tracker->Listed(), WithNeutrals(c.own, c.used));
        EXPECT_EQ(tracker->userPlayer, 0);
    }
}

}  // namespace
