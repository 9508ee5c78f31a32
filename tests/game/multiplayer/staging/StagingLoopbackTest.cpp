#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/FailureBackOff.h"
#include "game/multiplayer/chat/ChatPacket.h"
#include "game/multiplayer/chat/LanChat.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/multiplayer/staging/StagingLoopbackSupport.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int CLIENT_COUNT = 3;

// A client of the room: its transport, its staging room, and every message
// the room queued so far.
struct SClient {
    CRefPtr<CNetDriver> pDriver = new CNetDriver;
    CRefPtr<CClientGameCreation> pRoom = new CClientGameCreation;
    std::vector<int> vMessages;
};

// A host and three clients, each with a real transport on 127.0.0.1, in one
// data folder that holds the room map.
class StagingLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        NPlayingTest::AddGameClasses();
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oMain.Use(oFolder);
        const std::optional<SQuickLoadMapInfo> quick = WriteRoomMap(oFolder);
        ASSERT_TRUE(quick.has_value());
        nPort = FreeUdpPort();
        ASSERT_NE(nPort, 0);
        ASSERT_TRUE(pHostDriver->Init(ROOM_NET_VERSION, nPort, false));
        SMultiplayerGameInfo game = RoomGame();
        game.passwordRequired = sRoomPassword.empty() ? 0 : 1;
        game.password = sRoomPassword;
        // A LAN game announces through its own transport.
        pHost->Init(pHostDriver, pHostDriver, game, *quick);
        ASSERT_TRUE(pHostDriver->IsActive());
        // The joining players all want the name the options now give.
        oName.Set("Tom");
    }

    void TearDown() override {
        pHost->Close();
        for (SClient& client : vClients)
            client.pDriver->Shutdown();
        for (INetDriver* stranger : vStrangers)
            stranger->Shutdown();
        for (INetDriver* driver : Drivers())
            EXPECT_FALSE(driver->IsActive());
    }

    std::vector<INetDriver*> Drivers() const {
        std::vector<INetDriver*> drivers = {pHostDriver.Get()};
        for (const SClient& client : vClients)
            drivers.push_back(client.pDriver.Get());
        for (INetDriver* stranger : vStrangers)
            drivers.push_back(stranger);
        return drivers;
    }

    // A transport of our own that connects to the room and does only what
    // the test makes it do; its map-transfer packets reach their own queue.
    CNetDriver* ConnectStranger() {
        CRefPtr<CNetDriver> driver = new CNetDriver;
        CRefPtr<CNetAddress> address = new CNetAddress;
        if (!address->Resolve("127.0.0.1", nPort) || !driver->Init(ROOM_NET_VERSION, nPort, true) ||
            !driver->Connect(address, MemoryStream("")))
            return nullptr;
        driver->RouteCodes(MAP_TRANSFER_QUEUE,
                           {PACKET_MAP_TOTAL_SIZE, PACKET_MAP_PACKED_FILE, PACKET_MAP_TEXT_FILE,
                            PACKET_MAP_FILE_PART, PACKET_MAP_ALL_SENT, PACKET_MAP_FILE_END});
        vStrangers.push_back(driver);
        return driver.Get();
    }

    // Sends the packet's code alone, or with `write`'s bytes.
    void SendPacket(INetDriver* driver, const std::function<void(IDataStream*)>& write) {
        CRefPtr<IDataStream> packet = new CMemFileStream;
        write(packet);
        driver->Send(mHostPeers[driver], packet);
    }
    // The events of the stranger's main queue; the first connection among
    // them is the host's.
    std::vector<SEventSeen> TakeMain(INetDriver* stranger) {
        std::vector<SEventSeen> events = Drain(stranger);
        for (const SEventSeen& event : events) {
            if (event.kind == NET_EVENT_CONNECTED)
                mHostPeers.try_emplace(stranger, event.peer);
        }
        return events;
    }
    // Whether the stranger's main queue held a packet with the code; its slot
    // when that is a slot given.
    bool Took(INetDriver* stranger, uint8_t code, int* slot = nullptr) {
        bool took = false;
        for (const SEventSeen& event : TakeMain(stranger)) {
            CRefPtr<IDataStream> packet = MemoryStream(event.packet);
            CStreamAccessor accessor(packet);
            if (event.packet.empty() || ReadPacketCode(accessor) != code)
                continue;
            took = true;
            if (slot != nullptr)
                ReadSlotPacket(accessor, slot);
        }
        return took;
    }
    void RequestMap(INetDriver* driver) {
        SendPacket(driver, [](IDataStream* packet) {
            const uint8_t code = PACKET_MAP_REQUEST;
            packet->Write(&code, 1);
        });
    }

    // Every room's segment, as each machine's frame runs it, until `done`
    // holds or the time limit passes; what `done` says at the end.
    template <class F>
    bool SegmentUntil(F done) {
        return PumpUntil(Drivers(), [&] {
            pHost->Segment();
            for (int id : TakeMessageIDs(pHost))
                vHostMessages.push_back(id);
            for (SClient& client : vClients) {
                client.pRoom->Segment();
                for (int id : TakeMessageIDs(client.pRoom))
                    client.vMessages.push_back(id);
            }
            return done();
        });
    }

    // Connects one more client, with the password unless it is empty, and
    // lets it join; false when it did not: the room refused its password, or
    // the time limit passed.
    bool Join(const std::string& password = "") {
        SClient& client = vClients.emplace_back();
        CRefPtr<CNetAddress> address = new CNetAddress;
        if (!address->Resolve("127.0.0.1", nPort) || !client.pDriver->Init(ROOM_NET_VERSION, nPort, true) ||
            !client.pDriver->Connect(address, MemoryStream("")))
            return false;
        client.pRoom->Init(client.pDriver, !password.empty(), password);
        CClientGameCreation* room = client.pRoom.Get();
        const size_t index = vClients.size() - 1;
        bool joined = false;
        SegmentUntil([&] {
            SMultiplayerPlayerInfo own;
            joined = room->GetOwnPlayer(&own) && own.state == PLAYER_SLOT_JOINED;
            return joined || Holds(vClients[index].vMessages, MM_WRONG_PASSWORD);
        });
        return joined;
    }

    static std::wstring OwnName(IGameCreation* room) {
        SMultiplayerPlayerInfo own;
        return room->GetOwnPlayer(&own) ? own.name : L"<no slot>";
    }

    static void Step(IGameCreation* room, int what, bool ready = false) {
        SMultiplayerPlayerInfo info;
        info.ready = ready;
        room->SetOwnInfo(&info, &what);
    }

    // Whether the room shows each named player joined, ready and on its side.
    static bool Shows(IGameCreation* room, const std::map<std::wstring, int>& sides) {
        for (const auto& [name, side] : sides) {
            SMultiplayerPlayerInfo player;
            if (!room->FindPlayerByName(name.c_str(), &player) || player.side != side || !player.ready)
                return false;
        }
        return true;
    }

    // The room's password; none when empty.
    std::string sRoomPassword;
    CScopedEnvironment oEnvironment;
    CDataFolder oFolder;
    CMainStorageSlot oMain;
    CPlayerNameOption oName{"Host"};
    int nPort = 0;
    CRefPtr<CNetDriver> pHostDriver = new CNetDriver;
    CRefPtr<CServerGameCreation> pHost = new CServerGameCreation;
    std::vector<SClient> vClients;
    std::vector<CRefPtr<CNetDriver>> vStrangers;
    std::map<INetDriver*, int> mHostPeers;
    std::vector<int> vHostMessages;
};

// The packets of the events, each as its code.
std::vector<int> CodesOf(const std::vector<SEventSeen>& events) {
    std::vector<int> codes;
    for (const SEventSeen& event : events)
        codes.push_back(event.packet.empty() ? -1 : static_cast<uint8_t>(event.packet[0]));
    return codes;
}

TEST_F(StagingLoopbackTest, ThreeClientsJoinPickSidesAndStartTheHostsGame) {
    const std::wstring expectedNames[CLIENT_COUNT] = {L"Tom", L"Tom(1)", L"Tom(2)"};
    for (int i = 0; i < CLIENT_COUNT; ++i) {
        ASSERT_TRUE(Join()) << "client " << i << " did not join";
        EXPECT_EQ(OwnName(vClients.back().pRoom), expectedNames[i]);
    }

    // The host and the first Tom on Allies, the others two steps on, on Axis.
    Step(pHost, OWN_INFO_NEXT_SIDE);
    const int steps[CLIENT_COUNT] = {1, 2, 2};
    for (int i = 0; i < CLIENT_COUNT; ++i) {
        for (int step = 0; step < steps[i]; ++step)
            Step(vClients[static_cast<size_t>(i)].pRoom, OWN_INFO_NEXT_SIDE);
        Step(vClients[static_cast<size_t>(i)].pRoom, OWN_INFO_READY, true);
    }
    const std::map<std::wstring, int> sides = {{L"Host", ROOM_SIDE_ALLIES},
                                               {L"Tom", ROOM_SIDE_ALLIES},
                                               {L"Tom(1)", ROOM_SIDE_AXIS},
                                               {L"Tom(2)", ROOM_SIDE_AXIS}};
    ASSERT_TRUE(SegmentUntil([&] {
        bool all = Shows(pHost, sides) && pHost->CanStart();
        for (const SClient& client : vClients)
            all = all && Shows(client.pRoom, sides);
        return all;
    })) << "the rooms did not agree on the players";

    CRefPtr<IGamePlaying> hostGame = pHost->StartGame();
    ASSERT_NE(hostGame, nullptr);
    ASSERT_TRUE(SegmentUntil([&] {
        bool all = true;
        for (const SClient& client : vClients)
            all = all && Holds(client.vMessages, MM_GAME_STARTED);
        return all;
    })) << "a client did not see the start";

    // The map's player slots belong to the parties in turn: Allies hold the
    // even ones, Axis the odd ones.
    std::set<int> logicIDs;
    for (const auto& [name, side] : sides) {
        SMultiplayerPlayerInfo player;
        ASSERT_TRUE(hostGame->FindPlayerByName(name.c_str(), &player));
        EXPECT_EQ(player.side, side);
        EXPECT_EQ(player.logicID % 2, side);
        logicIDs.insert(player.logicID);
    }
    EXPECT_EQ(logicIDs, (std::set<int>{0, 1, 2, 3}));
    EXPECT_FALSE(Holds(vHostMessages, MM_CONNECTION_FAILED));

    for (int i = 0; i < CLIENT_COUNT; ++i) {
        SCOPED_TRACE(i);
        SClient& client = vClients[static_cast<size_t>(i)];
        EXPECT_FALSE(Holds(client.vMessages, MM_CONNECTION_FAILED));
        CRefPtr<IGamePlaying> game = client.pRoom->StartGame();
        ASSERT_NE(game, nullptr);
        for (const auto& [name, side] : sides) {
            SMultiplayerPlayerInfo atHost;
            SMultiplayerPlayerInfo here;
            ASSERT_TRUE(hostGame->FindPlayerByName(name.c_str(), &atHost));
            ASSERT_TRUE(game->FindPlayerByName(name.c_str(), &here));
            EXPECT_EQ(here.logicID, atHost.logicID);
            EXPECT_EQ(here.side, atHost.side);
        }
        SMultiplayerPlayerInfo own;
        SMultiplayerPlayerInfo ownAtHost;
        ASSERT_TRUE(game->GetOwnPlayer(&own));
        ASSERT_TRUE(hostGame->FindPlayerByName(expectedNames[i].c_str(), &ownAtHost));
        EXPECT_EQ(own.logicID, ownAtHost.logicID);
    }
}

TEST_F(StagingLoopbackTest, ConnectionsThatNeverAskForANameLoseTheirSlotsAndAPlayerJoins) {
    CRefPtr<CGameTimer> timer = InitedGameTimer();
    CRegistrySlot timerSlot(SINGLETON_GAME_TIMER, timer);
    timer->Update(1000);
    // Every slot but the host's held by a connection that stays silent.
    for (int slot = 1; slot < MAX_PLAYER_SLOTS; ++slot)
        ASSERT_NE(ConnectStranger(), nullptr);
    std::vector<bool> slotted(vStrangers.size(), false);
    ASSERT_TRUE(SegmentUntil([&] {
        for (size_t i = 0; i < vStrangers.size(); ++i)
            slotted[i] = slotted[i] || Took(vStrangers[i], PACKET_SLOT_GIVEN);
        return std::ranges::all_of(slotted, [](bool held) { return held; });
    })) << "the connections did not all get slots";

    // A real client asks at once; these have not asked for a while.
    timer->Update(1000 + NAME_REQUEST_TIME + 1);
    ASSERT_TRUE(SegmentUntil([&] {
        return std::ranges::none_of(vStrangers, [](CNetDriver* stranger) { return stranger->IsActive(); });
    })) << "the silent connections kept their slots";
    ASSERT_TRUE(Join());
    EXPECT_EQ(OwnName(vClients.back().pRoom), L"Tom");
}

TEST_F(StagingLoopbackTest, OnlyAPlayerPastTheNameRequestIsSentTheMapAndOnlyOnce) {
    CNetDriver* stranger = ConnectStranger();
    ASSERT_NE(stranger, nullptr);
    int slot = -1;
    ASSERT_TRUE(SegmentUntil([&] { return Took(stranger, PACKET_SLOT_GIVEN, &slot); }));
    // Requests before the name request, then after the name is given.
    constexpr int REQUESTS = 30;
    for (int i = 0; i < REQUESTS; ++i)
        RequestMap(stranger);
    SendPacket(stranger, [slot](IDataStream* packet) { WriteNameRequest(packet, slot, L"Eve", ""); });
    ASSERT_TRUE(SegmentUntil([&] { return Took(stranger, PACKET_NAME_GIVEN); }));
    for (int i = 0; i < REQUESTS; ++i)
        RequestMap(stranger);
    std::vector<SEventSeen> transfer;
    ASSERT_TRUE(SegmentUntil([&] {
        for (SEventSeen& event : Drain(stranger, MAP_TRANSFER_QUEUE))
            transfer.push_back(std::move(event));
        return std::ranges::count(CodesOf(transfer), PACKET_MAP_ALL_SENT) >= 1;
    }));
    // Another connection comes and goes: the host tells the stranger so only
    // after it answered every request the stranger sent before.
    CNetDriver* passing = ConnectStranger();
    ASSERT_NE(passing, nullptr);
    ASSERT_TRUE(SegmentUntil([&] { return Took(passing, PACKET_SLOT_GIVEN); }));
    passing->Shutdown();
    ASSERT_TRUE(SegmentUntil([&] { return Took(stranger, PACKET_PLAYER_LEFT); }));
    for (SEventSeen& event : Drain(stranger, MAP_TRANSFER_QUEUE))
        transfer.push_back(std::move(event));
    EXPECT_EQ(std::ranges::count(CodesOf(transfer), PACKET_MAP_ALL_SENT), 1);
    EXPECT_EQ(std::ranges::count(CodesOf(transfer), PACKET_MAP_TOTAL_SIZE), 1);
    ASSERT_TRUE(Join());
}

TEST_F(StagingLoopbackTest, ChatIsTakenOnlyFromJoinedPlayers) {
    CRefPtr<CLanChat> chat = new CLanChat([this](int peer) { return pHost->FindPlayerOfPeer(peer); });
    chat->SetNetDriver(pHostDriver);
    CNetDriver* stranger = ConnectStranger();
    ASSERT_NE(stranger, nullptr);
    int slot = -1;
    ASSERT_TRUE(SegmentUntil([&] {
        chat->Step();
        return Took(stranger, PACKET_SLOT_GIVEN, &slot);
    }));
    // Lines before the name request: the host reads them, at the latest, in
    // the frame it answers the request.
    constexpr int LINES = 50;
    for (int i = 0; i < LINES; ++i)
        SendPacket(stranger, [](IDataStream* packet) { WriteChatPacket(packet, L"spam", L"Host"); });
    SendPacket(stranger, [slot](IDataStream* packet) { WriteNameRequest(packet, slot, L"Eve", ""); });
    ASSERT_TRUE(SegmentUntil([&] {
        chat->Step();
        return Took(stranger, PACKET_NAME_GIVEN);
    }));
    EXPECT_EQ(chat->GetNextMessage(), nullptr);
    ASSERT_TRUE(Join());
}

TEST_F(StagingLoopbackTest, MapTransferPacketsOutsideADownloadAreDropped) {
    ASSERT_TRUE(Join());
    SMultiplayerPlayerInfo tom;
    ASSERT_TRUE(SegmentUntil([&] { return pHost->FindPlayerByName(L"Tom", &tom); }));
    // The client has the map and downloads nothing: a host's transfer
    // packets now have no reader.
    CRefPtr<IDataStream> part = new CMemFileStream;
    WriteFileChunk(part, std::vector<uint8_t>(1000, 0x5A));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(pHostDriver->Send(tom.peer, part));
    // The settings come after them and are read in the same frame or later.
    SGameSettings settings = RoomGame().settings;
    settings.timeLimit += 1;
    pHost->SetSettings(&settings);
    SClient& client = vClients.back();
    ASSERT_TRUE(SegmentUntil([&] { return Holds(client.vMessages, MM_GAME_SETTINGS_CHANGED); }));
    EXPECT_TRUE(Drain(client.pDriver, MAP_TRANSFER_QUEUE).empty());
}

// A room with a password, which strangers on this machine guess at; its
// first refusal after wrong passwords lasts as long as `FIRST`: longer than
// any test, or hardly a moment.
template <int64_t FIRST>
class StagingPasswordTest : public StagingLoopbackTest {
protected:
    void SetUp() override {
        sRoomPassword = "right";
        pHost = new CServerGameCreation(std::chrono::milliseconds(FIRST));
        StagingLoopbackTest::SetUp();
    }

    // Whether the last client was refused for its password; its port goes
    // back to the game's peer ports.
    bool Refused() {
        const bool wrong = Holds(vClients.back().vMessages, MM_WRONG_PASSWORD);
        vClients.back().pDriver->Shutdown();
        return wrong;
    }

    void JoinWrong() {
        for (unsigned i = 0; i < CFailureBackOff::FREE_FAILURES; ++i) {
            EXPECT_FALSE(Join("wrong" + std::to_string(i)));
            EXPECT_TRUE(Refused()) << i;
        }
    }
};
using StagingLongBackOffTest = StagingPasswordTest<3'600'000>;
using StagingShortBackOffTest = StagingPasswordTest<50>;

// After a few wrong passwords from one address, the room refuses that
// address's requests unchecked, the right password too.
TEST_F(StagingLongBackOffTest, RepeatedWrongPasswordsFromOneAddressAreRefused) {
    JoinWrong();
    EXPECT_FALSE(Join("right")) << "the right password is not even checked now";
    EXPECT_TRUE(Refused());
}

// The refusals end after a while.
TEST_F(StagingShortBackOffTest, RefusalsOfWrongPasswordsEnd) {
    JoinWrong();
    bool joined = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!joined && std::chrono::steady_clock::now() < deadline) {
        joined = Join("right");
        if (!joined && Refused())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(joined) << "the refusals end";
}

}  // namespace
