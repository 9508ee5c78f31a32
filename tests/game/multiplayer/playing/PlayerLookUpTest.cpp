/*
 * Checks how a running game finds players by name and lists the allies. Game builds a client's
 * game from the three usual players and one who has not joined, with the sides chosen by the test.
 * No packets or start record are needed, because the look-ups work from the table given to Init.
 */
#include <gtest/gtest.h>

#include "tests/game/multiplayer/playing/PlayingTestSupport.h"

namespace NPlayingTest {
namespace {

CRefPtr<CGamePlaying> Game(const std::vector<uint8_t>& sides) {
    std::vector<SMultiplayerPlayerInfo> players = ThreePlayers();
    // Still in the staging room: never one of the game's players.
    SMultiplayerPlayerInfo waiting = Player(UNKNOWN_PEER, 3, L"Waiting");
    // Where the sides have four entries his LogicID 3 has one too, so only this state keeps him
    // out.
    waiting.state = PLAYER_SLOT_CONNECTED;
    players.push_back(waiting);
    CRefPtr<CGamePlaying> game = new CGamePlaying;
    game->Init(nullptr, nullptr, players, false, OWN_LOGIC_ID, sides);
    return game;
}

TEST(PlayerLookUpTest, FindsOnlyTheExactNameOfAPlayerInTheGame) {
    struct SCase {
        const wchar_t* name;
        int logicID;  // -1: not found
    };
    const SCase cases[] = {
        {L"Other", OTHER_LOGIC_ID},
        {L"Own", OWN_LOGIC_ID},
        {L"Othe", -1},
        {L"Other ", -1},
        {L"other", -1},
        {L"", -1},
        {L"Waiting", -1},
    };
    CRefPtr<CGamePlaying> game = Game({0, 0, 1, 0});
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        SMultiplayerPlayerInfo found;
        EXPECT_EQ(game->FindPlayerByName(c.name, &found), c.logicID >= 0);
        // A failed look-up must leave -1 in the LogicID of the fresh record.
        EXPECT_EQ(found.logicID, c.logicID);
    }
    EXPECT_EQ(game->GetNumPlayers(), 3);
    SMultiplayerPlayerInfo own;
    ASSERT_TRUE(game->GetOwnPlayer(&own));
    EXPECT_EQ(own.name, L"Own");
}

TEST(PlayerLookUpTest, CountsTheAlliesBySideOurselvesIncluded) {
    struct SCase {
        std::vector<uint8_t> sides;  // by LogicID
        std::wstring allies;
    };
    // Sides go by LogicID but allies come in slot order: {1, 0, 0, 0} puts Own (1) and Other (2)
    // on side 0, and Other's slot is first. In {1, 3, 1, 3} Waiting shares our side but is not
    // counted.
    const SCase cases[] = {
        {{0, 0, 1, 0}, L"Host,Own,"},
        {{1, 0, 0, 0}, L"Other,Own,"},
        {{2, 2, 2, 2}, L"Host,Other,Own,"},
        {{1, 3, 1, 3}, L"Own,"},
        // Without a side of our own nobody is an ally.
        {{0}, L""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.allies));
        CRefPtr<CGamePlaying> game = Game(c.sides);
        std::wstring allies;
        SMultiplayerPlayerInfo ally;
        // Relies on GetAlly returning false for the first index past the last ally.
        for (int n = 0; game->GetAlly(n, &ally); ++n)
            allies += ally.name + L",";
        EXPECT_EQ(allies, c.allies);
        // Each name ends with a comma, so the commas give the number of allies.
        EXPECT_EQ(game->GetNumAllies(), static_cast<int>(std::count(c.allies.begin(), c.allies.end(), L',')));
        EXPECT_FALSE(game->GetAlly(-1, &ally));
    }
}

}  // namespace
}  // namespace NPlayingTest
