/*
 * Exercises a staging room from both ends in one process: joining, naming, leaving, kicking,
 * settings, map requests and the start. The fixture hosts a room before each test; a test then
 * adds clients, or bare transports that it drives by hand, and pumps so that packets travel
 * between the rooms. Results are read from the slot tables, the queued messages and the packets
 * the transports kept. Messages and kept packets pile up until taken or cleared, so tests drain
 * them before the step they measure. StartHost comes last on the host's side, as the host is no
 * longer pumped after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "game/multiplayer/IGamePlaying.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "tests/game/multiplayer/staging/StagingRoomSupport.h"

namespace {

using SClient = CStagingRoomHarness::SClient;

// How many of the packets have the code.
int CountCode(const std::vector<Bytes>& packets, uint8_t code) {
    // The first byte of a packet is its code; the empty check has to come before it is read.
    return static_cast<int>(std::count_if(packets.begin(), packets.end(),
                                          [&](const Bytes& p) { return !p.empty() && p[0] == code; }));
}

// Flattens the settings into one text, so that a single comparison covers the five fields and a
// failure prints them all: {3, 20, 7, 600, "Fast"} becomes "3 20 7 600 Fast".
std::string SettingsText(const SGameSettings& settings) {
    return std::to_string(settings.flagScoreLimit) + " " + std::to_string(settings.killScoreLimit) + " " +
           std::to_string(settings.timeToCapture) + " " + std::to_string(settings.timeLimit) + " " +
           settings.gameSpeed;
}

// The names of the taken slots in slot order.
std::vector<std::wstring> SlotNames(const std::vector<SMultiplayerPlayerInfo>& players) {
    std::vector<std::wstring> names;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        if (players[static_cast<size_t>(slot)].state != PLAYER_SLOT_FREE)
            names.push_back(players[static_cast<size_t>(slot)].name);
    }
    return names;
}

class StagingRoomTest : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests can rely on a
    // serving host.
    void SetUp() override { ASSERT_TRUE(oRoom.Host()); }

    CHostRoom& Host() { return *oRoom.pHostRoom; }

    void JoinAll() { ASSERT_TRUE(oRoom.JoinAll()); }
    // A connection that takes the next slot and never asks for a name.
    CRefPtr<CRecordingNetDriver> ConnectUnjoined() {
        // The transport is not added to vClients, so no client room answers for it. The single
        // round lets the host see the connection and give it a slot, which then stays in the
        // connected state.
        CRefPtr<CRecordingNetDriver> driver = oRoom.ConnectDriver();
        oRoom.Pump(1);
        return driver;
    }
    // Before the start a player's logicID is also its index in vPlayers. The start hands out new
    // logicIDs, so take the slot before it.
    int SlotOf(const SClient& client) { return CStagingRoomHarness::OwnPlayer(client).logicID; }

    // The host starts with these settings; each client that is still
    // connected takes the start data.
    CRefPtr<IGamePlaying> StartHost(const SGameSettings& settings) {
        Host().SetSettings(&settings);
        oRoom.Pump();
        CRefPtr<IGamePlaying> game = Host().StartGame();
        // Nothing is pumped after the start, so the start data still waits in the clients' queues
        // when this returns. A test can queue more packets behind it before the clients look.
        oRoom.bHostSegments = false;
        return game;
    }

    CStagingRoomHarness oRoom;
};

// A host whose map does not load keeps no transport and starts none: no
// client finds the game, and nothing of it is ever sent.
TEST(StagingRoomHostTest, AMapThatDoesNotLoadIsNeverHosted) {
    struct SCase {
        const char* name;
        const char* mapBytes;  // none: the sample map
        bool outOfMemory;      // the checksums run out of memory
    };
    const SCase cases[] = {
        {"seven bytes of junk", "junkcvm", false},
        {"a map whose checksums run out of memory", nullptr, true},
    };
    // Each case gets a fresh harness, so neither a spoilt map nor a replaced objects database
    // reaches the next one.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStagingRoomHarness room;
        room.oMain.Use(*room.pHostFolder);
        // The junk goes under the name of the sample map, the one that Game() asks for.
        if (c.mapBytes != nullptr)
            room.pHostFolder->Write(std::string("maps\\") + ROOM_MAP + PACKED_MAP_EXTENSION, c.mapBytes);
        CRegistrySlot database(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
        if (c.outOfMemory)
            database.Set(new COutOfMemoryObjects);
        // The transport is started first, so that finding it inactive below shows that the failed
        // Init shut it down.
        ASSERT_TRUE(room.pHostDriver->Init(ROOM_NET_VERSION, ROOM_PORT, false));
        EXPECT_FALSE(room.pHostRoom->Init(room.pHostDriver, room.pHostDriver, CStagingRoomHarness::Game(),
                                          SQuickLoadMapInfo{}));
        EXPECT_FALSE(room.pHostDriver->IsActive());
        EXPECT_EQ(room.pHostRoom->GetNetDriver(), nullptr);
        EXPECT_TRUE(TakeMessageTexts(room.pHostRoom).empty());

        const SClient& client = room.AddClient(L"Tom");
        room.Pump();
        EXPECT_NE(CStagingRoomHarness::OwnPlayer(client).state, PLAYER_SLOT_JOINED);
        // The client has tried to connect and rounds have run by now, so an empty list covers
        // answers to it as well as anything sent during Init.
        EXPECT_TRUE(room.pHostDriver->vCarried.empty());
    }
}

TEST_F(StagingRoomTest, EqualNamesAreNumberedAndAFreedNumberIsGivenAgain) {
    for (int i = 0; i < 3; ++i)
        oRoom.AddClient(L"Tom");
    JoinAll();
    // The first holder keeps the plain name and later ones count up from 1, in slot order behind
    // the host in slot 0.
    const std::vector<std::wstring> first{L"Host", L"Tom", L"Tom(1)", L"Tom(2)"};
    EXPECT_EQ(SlotNames(Host().vPlayers), first);
    for (const SClient& client : oRoom.vClients)
        EXPECT_EQ(SlotNames(client.room->vPlayers), first);

    // Client 1 is Tom(1) in slot 2. The host must notice that it left before the next Tom
    // connects, or the newcomer could be seated while slot 2 and the number 1 are still taken.
    oRoom.vClients[1].driver->Shutdown();
    ASSERT_TRUE(oRoom.PumpUntil([&] { return Host().vPlayers[2].state == PLAYER_SLOT_FREE; }));
    oRoom.AddClient(L"Tom");
    JoinAll();
    EXPECT_EQ(SlotOf(oRoom.vClients[3]), 2);
    EXPECT_EQ(SlotNames(Host().vPlayers), first);
    // Client 1 stays in the deque with its transport shut down, so its outdated table is passed
    // over.
    for (size_t i : {0u, 2u, 3u})
        EXPECT_EQ(SlotNames(oRoom.vClients[i].room->vPlayers), first) << i;
}

TEST_F(StagingRoomTest, AConnectionFindingEverySlotTakenIsDropped) {
    std::vector<CRefPtr<CRecordingNetDriver>> present;
    // Counting starts at 1 because the host itself holds slot 0, so these connections fill exactly
    // the rest.
    for (int i = 1; i < MAX_PLAYER_SLOTS; ++i)
        present.push_back(oRoom.ConnectDriver());
    // The host has to seat these before the late one connects, so that it is the late one that
    // finds no slot.
    oRoom.Pump(1);
    CRefPtr<CRecordingNetDriver> late = oRoom.ConnectDriver();
    // The transport itself accepts the connection; the drop comes from the host's next Segment.
    ASSERT_TRUE(late->IsActive());
    oRoom.Pump(1);
    EXPECT_FALSE(late->IsActive());
    for (const auto& driver : present)
        EXPECT_TRUE(driver->IsActive());
    // None of these connections has asked for a name, yet they count as current players: a slot is
    // taken from the connection on.
    EXPECT_EQ(Host().oGameInfo.currentPlayers, MAX_PLAYER_SLOTS);
    for (const SMultiplayerPlayerInfo& player : std::span(Host().vPlayers).first(MAX_PLAYER_SLOTS))
        EXPECT_NE(player.state, PLAYER_SLOT_FREE);
}

TEST_F(StagingRoomTest, LeavingBeforeTheRecordFreesTheSlotWithoutADeletedPlayer) {
    SClient& tom = oRoom.AddClient(L"Tom");
    JoinAll();
    CRefPtr<CRecordingNetDriver> passer = ConnectUnjoined();
    ASSERT_EQ(Host().vPlayers[2].state, PLAYER_SLOT_CONNECTED);
    // Drains what the joining queued, so that a "Deleted" found later could only come from the
    // passer.
    TakeMessageTexts(&Host());
    TakeMessageTexts(tom.room);
    oRoom.pHostDriver->vCarried.clear();

    passer->Shutdown();
    oRoom.Pump();
    EXPECT_EQ(Host().vPlayers[2].state, PLAYER_SLOT_FREE);
    // The clients are still told once that the slot is free, although neither room reports a
    // deleted player.
    EXPECT_EQ(CountCode(oRoom.pHostDriver->vCarried, PACKET_PLAYER_LEFT), 1);
    EXPECT_FALSE(Contains(TakeMessageTexts(&Host()), "Deleted"));
    EXPECT_FALSE(Contains(TakeMessageTexts(tom.room), "Deleted"));
    // The host and Tom remain; the passer's place is no longer counted.
    EXPECT_EQ(Host().oGameInfo.currentPlayers, 2);
}

TEST_F(StagingRoomTest, AKickedPlayerLeavesEveryRoom) {
    SClient& ann = oRoom.AddClient(L"Ann");
    SClient& bob = oRoom.AddClient(L"Bob");
    JoinAll();
    // Read before the kick, since Bob's own record is no guide to his slot once he is out.
    const int bobSlot = SlotOf(bob);
    TakeMessageTexts(&Host());
    TakeMessageTexts(ann.room);
    TakeMessageTexts(bob.room);

    Host().Kick(bobSlot);
    oRoom.Pump();
    EXPECT_EQ(CountCode(oRoom.pHostDriver->vCarried, PACKET_PLAYER_KICKED), 1);
    EXPECT_EQ(Host().vPlayers[static_cast<size_t>(bobSlot)].state, PLAYER_SLOT_FREE);
    EXPECT_TRUE(Contains(TakeMessageTexts(&Host()), "Deleted"));
    EXPECT_TRUE(Contains(TakeMessageTexts(ann.room), "Deleted"));
    EXPECT_EQ(ann.room->vPlayers[static_cast<size_t>(bobSlot)].state, PLAYER_SLOT_FREE);
    EXPECT_FALSE(bob.driver->IsActive());
    // PumpUntilMessage looks at the queue before its first round, so a message left by the rounds
    // above is found too. It returns the messages it took, joined by commas, hence the substring
    // check.
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "Kicked", oRoom.PumpUntilMessage(bob.room, "Kicked"));
}

TEST_F(StagingRoomTest, SettingsReachEveryClient) {
    oRoom.AddClient(L"Ann");
    oRoom.AddClient(L"Bob");
    JoinAll();
    // The five values all differ, so a field sent or read in another's place would show.
    const SGameSettings settings{3, 20, 7, 600, "Fast"};
    Host().SetSettings(&settings);
    oRoom.Pump();
    for (const SClient& client : oRoom.vClients) {
        EXPECT_EQ(SettingsText(client.room->oGameInfo.settings), SettingsText(settings));
        EXPECT_TRUE(Contains(TakeMessageTexts(client.room), "Settings"));
    }
}

TEST_F(StagingRoomTest, AClientStillJoiningAtTheStartIsTurnedAwayAndLeftOut) {
    SClient& ann = oRoom.AddClient(L"Ann");
    JoinAll();
    CRefPtr<CRecordingNetDriver> late = ConnectUnjoined();
    ASSERT_EQ(Host().vPlayers[2].state, PLAYER_SLOT_CONNECTED);
    // Takes the packets that came with the connection, leaving only what the start sends to this
    // client.
    late->TakeCodes();
    oRoom.pHostDriver->vCarried.clear();

    CRefPtr<IGamePlaying> game = StartHost({});
    ASSERT_NE(game, nullptr);
    const std::vector<int> codes = late->TakeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), PACKET_GAME_RUNNING), codes.end());
    const auto start = std::find_if(oRoom.pHostDriver->vCarried.begin(), oRoom.pHostDriver->vCarried.end(),
                                    [](const Bytes& p) { return !p.empty() && p[0] == PACKET_START_DATA; });
    ASSERT_NE(start, oRoom.pHostDriver->vCarried.end());
    // Decodes the packet as a receiver would: the code is read first, and ReadStartData goes on
    // from behind it.
    CRefPtr<IDataStream> stream = MemoryStream(*start);
    CStreamAccessor accessor(stream);
    ASSERT_EQ(ReadPacketCode(accessor), PACKET_START_DATA);
    SStartData data;
    ASSERT_TRUE(ReadStartData(accessor, &data));
    // Slots 0 and 1 are the host and Ann; slot 2, connected but not joined, is missing.
    EXPECT_EQ(data.oldLogicIDs, (std::vector<int>{0, 1}));

    ASSERT_PRED_FORMAT2(testing::IsSubstring, "Started", oRoom.PumpUntilMessage(ann.room, "Started"));
    // Both sides hold the places the start data gave, on real sides.
    ASSERT_EQ(data.places.size(), 2u);
    // The two lists run in parallel: oldLogicIDs[i] is the slot before the start and places[i] the
    // logicID and side given to that player. The record stays at its old index in vPlayers and
    // only its contents change.
    for (size_t i = 0; i < data.places.size(); ++i) {
        const int slot = data.oldLogicIDs[i];
        EXPECT_EQ(Host().vPlayers[static_cast<size_t>(slot)].logicID, data.places[i].logicID);
        EXPECT_EQ(ann.room->vPlayers[static_cast<size_t>(slot)].logicID, data.places[i].logicID);
        EXPECT_EQ(ann.room->vPlayers[static_cast<size_t>(slot)].side, data.places[i].side);
        // GetRandomSide gives the number that stands for Random; real sides lie below it, so a
        // smaller value means that the random choice was settled.
        EXPECT_LT(data.places[i].side, Host().GetRandomSide());
    }
    EXPECT_NE(data.places[0].logicID, data.places[1].logicID);
}

TEST_F(StagingRoomTest, VeryFastFivefoldsTheTimeLimitOnEverySide) {
    SClient& ann = oRoom.AddClient(L"Ann");
    JoinAll();
    CRefPtr<IGamePlaying> hostGame = StartHost({0, 0, 0, 600, SPEED_VERY_FAST});
    // 600 * 5 = 3000.
    EXPECT_EQ(Host().oGameInfo.settings.timeLimit, 3000);
    EXPECT_STREQ(CStagingRoomHarness::Vars()->GetVar("Multiplayer.GameSettings.TimeLimit"), "3000");
    // Both rooms share one set of global variables in this process. Without the removal, the last
    // check would pass on the value the host left behind.
    CStagingRoomHarness::Vars()->RemoveVarsByPrefix("Multiplayer.");

    ASSERT_PRED_FORMAT2(testing::IsSubstring, "Started", oRoom.PumpUntilMessage(ann.room, "Started"));
    // The client still holds 600 after the start data and multiplies only in its own StartGame.
    // Were it handed 3000, it would end at 15000.
    EXPECT_EQ(ann.room->oGameInfo.settings.timeLimit, 600);
    CRefPtr<IGamePlaying> clientGame = ann.room->StartGame();
    EXPECT_EQ(ann.room->oGameInfo.settings.timeLimit, 3000);
    EXPECT_STREQ(CStagingRoomHarness::Vars()->GetVar("Multiplayer.GameSettings.TimeLimit"), "3000");
}

// A client asks for its name, then for the map files; the host may take the
// second request first, as the two wait in different receive queues. The
// map files go out once the name is given.
TEST_F(StagingRoomTest, AMapRequestTakenBeforeTheNameRequestIsAnsweredOnceTheNameIsGiven) {
    CRefPtr<CRecordingNetDriver> client = ConnectUnjoined();
    // Moves the map packets to a queue of their own, so that the main queue, which TakeCodes reads
    // at the end, holds only the other answers.
    client->RouteCodes(MAP_TRANSFER_QUEUE,
                       {PACKET_MAP_TOTAL_SIZE, PACKET_MAP_PACKED_FILE, PACKET_MAP_TEXT_FILE,
                        PACKET_MAP_FILE_PART, PACKET_MAP_ALL_SENT, PACKET_MAP_FILE_END});
    int hostPeer = -1;
    int slot = -1;
    CRefPtr<IDataStream> packet = new CMemFileStream;
    int kind = 0;
    int peer = 0;
    char address[NET_ADDRESS_TEXT_SIZE];
    // Empties the main queue, picking up the host's peer number from the connection event and the
    // slot from its packet; both are needed for the requests below.
    while (client->ReceiveMain(&kind, &peer, address, packet)) {
        CStreamAccessor accessor(packet);
        if (kind == NET_EVENT_CONNECTED)
            hostPeer = peer;
        else if (ReadPacketCode(accessor) == PACKET_SLOT_GIVEN)
            ReadSlotPacket(accessor, &slot);
    }
    ASSERT_NE(hostPeer, -1);
    ASSERT_GT(slot, 0);

    // The round between the two sends makes sure that the host takes the map request while the
    // client has no name yet.
    WriteTransferRequest(packet);
    client->Send(hostPeer, packet);
    oRoom.Pump(1);
    WriteNameRequest(packet, slot, L"Ann", "");
    client->Send(hostPeer, packet);
    // The host makes the map package over as many segments as it takes.
    int transfers = 0;
    // Adds to the same total on each call, as PumpUntil calls it again after every round, and
    // counts finished transfers by their closing packet.
    const auto countTransfers = [&] {
        while (client->Receive(&kind, &peer, address, packet, MAP_TRANSFER_QUEUE)) {
            CStreamAccessor accessor(packet);
            transfers += ReadPacketCode(accessor) == PACKET_MAP_ALL_SENT ? 1 : 0;
        }
        return transfers > 0;
    };
    ASSERT_TRUE(oRoom.PumpUntil(countTransfers));
    // More rounds give a second transfer time to appear, so that the exact count at the end means
    // something.
    oRoom.Pump();

    EXPECT_EQ(client->TakeCodes(), std::vector<int>{PACKET_NAME_GIVEN});
    countTransfers();
    EXPECT_EQ(transfers, 1);
}

TEST_F(StagingRoomTest, AfterTheStartDataAClientTakesNoMorePackets) {
    SClient& ann = oRoom.AddClient(L"Ann");
    JoinAll();
    CRefPtr<IGamePlaying> game = StartHost({});
    // Queued behind the start data, taken in the same segment.
    const SGameSettings later{1, 2, 3, 4, "Slow"};
    // The host object still sends when called directly, though its Segment no longer runs. Ann has
    // not been pumped since the start, so both changes lie behind the start data in her queue.
    Host().SetSettings(&later);
    SMultiplayerPlayerInfo renamed;
    renamed.name = L"Renamed";
    const int what = OWN_INFO_NAME;
    Host().SetOwnInfo(&renamed, &what);
    ASSERT_PRED_FORMAT2(testing::IsSubstring, "Started", oRoom.PumpUntilMessage(ann.room, "Started"));

    oRoom.Pump();
    for (const std::string& message : TakeMessageTexts(ann.room))
        EXPECT_EQ(message.find("Settings"), std::string::npos) << message;
    // Ann keeps the default settings that StartHost sent and the host's old name, so neither later
    // packet was applied.
    EXPECT_EQ(SettingsText(ann.room->oGameInfo.settings), SettingsText({}));
    EXPECT_EQ(ann.room->vPlayers[0].name, L"Host");
}

}  // namespace
