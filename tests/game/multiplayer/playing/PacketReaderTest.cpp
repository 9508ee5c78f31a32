/*
 * Feeds hand-made packets into a game without a network driver and checks which records it queues.
 * A packet goes in through ReadPacket with the number of the peer it came from, and TakeRecords
 * then empties the queue as text. The cases cover packets cut short, unknown codes, peers that
 * speak for other players and records before or after the start. Two further tests cover a player
 * who leaves and tables with surplus entries.
 */
#include <gtest/gtest.h>

#include "tests/game/multiplayer/playing/PlayingTestSupport.h"

namespace NPlayingTest {
namespace {

// Copies the number in the machine's own byte order; 1 gives 01 00 00 00 on a little-endian
// machine, the order in which the cases below spell out their bytes.
Bytes Int32Bytes(int32_t value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

class PacketReaderTest : public ::testing::Test {
protected:
    PacketReaderTest() { AddGameClasses(); }

    // A client's game, started by its host's start record when asked.
    CRefPtr<CGamePlaying> ClientGame(bool started) {
        // The start record is taken out of the queue here, so that a case sees only what its own
        // packet adds.
        CRefPtr<CGamePlaying> game = new CGamePlaying;
        game->Init(nullptr, nullptr, ThreePlayers(), false, OWN_LOGIC_ID, {0, 0, 1});
        if (started) {
            game->ReadPacket(HOST_PEER, MemoryStream(Bytes{GAME_PACKET_START}));
            EXPECT_EQ(TakeRecords(game), "3:-1:-1");
        }
        return game;
    }
};

TEST_F(PacketReaderTest, QueuesWhatHonestPeersSendAndDropsTheRest) {
    // CLIENT still waits for the start record, CLIENT_STARTED has had it, and HOST starts by
    // itself in Init.
    enum ERole { CLIENT, CLIENT_STARTED, HOST };
    struct SCase {
        const char* name;
        ERole role;
        int peer;
        Bytes packet;
        const char* records;
        bool startedAfter;
    };
    const Bytes twoCommands = Join({RegisterGroupBytes(), GroupBytes()});
    // One byte short, so in the case that uses it the block's end byte stands where the command's
    // last byte belongs, and the block yields nothing.
    Bytes shortGroup = GroupBytes();
    shortGroup.pop_back();
    // Commands are queued only when their block ends, so a block left open gives no record. A
    // record that is refused also ends the reading of its packet: after the unknown code 13 the
    // second ALIVE is lost, while the "8:2:0" queued before it stays. The speed bytes 0xFD 0xFF
    // are 0xFFFD, low byte first, which is -3 as a signed 16-bit number. Time-outs, unit commands
    // and checksums must name the sender's own LogicID, but a drop command may name another
    // player.
    const SCase cases[] = {
        {"block", CLIENT_STARTED, OTHER_PEER, Join({twoCommands, {GAME_PACKET_BLOCK_END}}),
         "2:2:-1/16 2:2:-1/18 0:2:0", true},
        {"commands left open", CLIENT_STARTED, OTHER_PEER, twoCommands, "", true},
        {"block end before the start", CLIENT, OTHER_PEER, {GAME_PACKET_BLOCK_END}, "", false},
        {"block before the start", CLIENT, HOST_PEER, Join({twoCommands, {GAME_PACKET_BLOCK_END}}), "",
         false},
        {"unknown peer", CLIENT_STARTED, UNKNOWN_PEER, {GAME_PACKET_ALIVE, GAME_PACKET_BLOCK_END}, "", true},
        {"control records",
         CLIENT_STARTED,
         OTHER_PEER,
         {GAME_PACKET_PAUSE, GAME_PACKET_ALIVE, GAME_PACKET_SPEED, 0xFD, 0xFF, GAME_PACKET_LEAVE},
         "5:2:-1 8:2:0 6:2:-3 1:2:0",
         true},
        {"unknown code drops the rest",
         CLIENT_STARTED,
         OTHER_PEER,
         {GAME_PACKET_ALIVE, 13, GAME_PACKET_ALIVE},
         "8:2:0",
         true},
        {"connection answer is no record",
         CLIENT_STARTED,
         OTHER_PEER,
         {GAME_PACKET_NEW_CONNECTION_ANSWER, GAME_PACKET_ALIVE},
         "",
         true},
        {"short speed",
         CLIENT_STARTED,
         OTHER_PEER,
         {GAME_PACKET_ALIVE, GAME_PACKET_SPEED, 0x01},
         "8:2:0",
         true},
        {"short time-out",
         CLIENT_STARTED,
         OTHER_PEER,
         {GAME_PACKET_ALIVE, GAME_PACKET_TIME_OUT, 1, 0, 0, 0, 2, 0},
         "8:2:0",
         true},
        {"own time-out", CLIENT_STARTED, OTHER_PEER,
         Join({{GAME_PACKET_TIME_OUT}, Int32Bytes(1), Int32Bytes(OTHER_LOGIC_ID)}), "7:2:1", true},
        {"time-out of another", CLIENT_STARTED, OTHER_PEER,
         Join({{GAME_PACKET_TIME_OUT}, Int32Bytes(1), Int32Bytes(HOST_LOGIC_ID), {GAME_PACKET_ALIVE}}), "",
         true},
        {"own unit command", CLIENT_STARTED, OTHER_PEER,
         Join({UnitBytes(OTHER_LOGIC_ID), {GAME_PACKET_BLOCK_END}}), "2:2:-1/19 0:2:0", true},
        {"unit command of another", CLIENT_STARTED, OTHER_PEER,
         Join({UnitBytes(HOST_LOGIC_ID), {GAME_PACKET_BLOCK_END}}), "", true},
        {"own checksum", CLIENT_STARTED, OTHER_PEER,
         Join({CheckSumBytes(OTHER_LOGIC_ID), {GAME_PACKET_BLOCK_END}}), "2:2:-1/21 0:2:0", true},
        {"checksum of another", CLIENT_STARTED, OTHER_PEER,
         Join({CheckSumBytes(OWN_LOGIC_ID), {GAME_PACKET_BLOCK_END}}), "", true},
        {"anyone drops anyone", CLIENT_STARTED, OTHER_PEER,
         Join({DropBytes(HOST_LOGIC_ID), {GAME_PACKET_BLOCK_END}}), "2:2:-1/22 0:2:0", true},
        {"short command body", CLIENT_STARTED, OTHER_PEER,
         Join({RegisterGroupBytes(), shortGroup, {GAME_PACKET_BLOCK_END}}), "", true},
        {"start from the host",
         CLIENT,
         HOST_PEER,
         {GAME_PACKET_START, GAME_PACKET_ALIVE},
         "3:-1:-1 8:0:0",
         true},
        {"start from a client's peer", CLIENT, OTHER_PEER, {GAME_PACKET_START, GAME_PACKET_ALIVE}, "", false},
        {"second start", CLIENT_STARTED, HOST_PEER, {GAME_PACKET_START, GAME_PACKET_ALIVE}, "", true},
        {"start to the host", HOST, OTHER_PEER, {GAME_PACKET_START, GAME_PACKET_ALIVE}, "", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new game, since a start or an open block would carry over to the next
        // one.
        CRefPtr<CGamePlaying> game;
        if (c.role == HOST) {
            game = new CGamePlaying;
            game->Init(nullptr, nullptr, ThreePlayers(), true, OWN_LOGIC_ID, {0, 0, 1});
            // The host's own start record has to be taken out first, or it would stand before the
            // records of the case.
            ASSERT_EQ(TakeRecords(game), "3:-1:-1");
        } else {
            game = ClientGame(c.role == CLIENT_STARTED);
        }
        game->ReadPacket(c.peer, MemoryStream(c.packet));
        EXPECT_EQ(TakeRecords(game), c.records);
        EXPECT_EQ(game->IsStarted(), c.startedAfter);
    }
}

TEST_F(PacketReaderTest, LeaveAndLostConnectionBothReportThePlayerLeft) {
    CRefPtr<CGamePlaying> game = ClientGame(true);
    game->ReadPacket(OTHER_PEER, MemoryStream(Bytes{GAME_PACKET_LEAVE}));
    EXPECT_EQ(TakeRecords(game), "1:2:0");
    // The leave record alone does not remove the player: the lost connection still finds him and
    // reports him again, now with -1 instead of 0. Only after that is the count of two checked,
    // down from three.
    game->LosePlayer(OTHER_PEER);
    EXPECT_EQ(TakeRecords(game), "1:2:-1");
    EXPECT_EQ(game->GetNumPlayers(), 2);
    EXPECT_FALSE(game->FindPlayerByName(L"Other", nullptr));

    // The peer is gone: neither a second loss nor his packets count.
    game->LosePlayer(OTHER_PEER);
    game->ReadPacket(OTHER_PEER, MemoryStream(Bytes{GAME_PACKET_ALIVE}));
    EXPECT_EQ(TakeRecords(game), "");
}

TEST_F(PacketReaderTest, OnlyTheFirstRecordOfAPeerAndOfTheUsedSlotsEnterTheGame) {
    std::vector<SMultiplayerPlayerInfo> players = ThreePlayers();
    // Twin has the same peer as Other but LogicID 3. The resize then fills the table with empty
    // entries up to the last slot, so that Beyond lands just past it.
    players.push_back(Player(OTHER_PEER, 3, L"Twin"));
    players.resize(MAX_PLAYER_SLOTS);
    players.push_back(Player(UNKNOWN_PEER, 4, L"Beyond"));
    CRefPtr<CGamePlaying> game = new CGamePlaying;
    // LogicIDs 3 and 4 have sides here too, so a missing side cannot be what keeps Twin and Beyond
    // out.
    game->Init(nullptr, nullptr, players, false, OWN_LOGIC_ID, {0, 0, 1, 1, 1});
    game->ReadPacket(HOST_PEER, MemoryStream(Bytes{GAME_PACKET_START}));
    game->ReadPacket(OTHER_PEER, MemoryStream(Bytes{GAME_PACKET_ALIVE}));
    game->ReadPacket(UNKNOWN_PEER, MemoryStream(Bytes{GAME_PACKET_ALIVE}));
    // The ALIVE of the shared peer counts once, for LogicID 2, and the one from Beyond's peer is
    // dropped.
    EXPECT_EQ(TakeRecords(game), "3:-1:-1 8:2:0");
}

}  // namespace
}  // namespace NPlayingTest
