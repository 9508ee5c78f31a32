// What strangers can make a real lobby_server hold or send: connections that
// never name their title, game lists, a kit that never takes its answers,
// guesses at the title key, packets begun and never finished, fragments
// claiming far more than their bytes need, and connections from one address.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/enet/HeldCommands.h"
#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"
#include "tests/support/EnetStrangers.h"
#include "tools/lobby-server/LobbyHost.h"

namespace {

const std::string BOUNDS_KEY = "bK7q2z";
// Games enough for several pages, each with a description near the bound.
constexpr size_t ANNOUNCED_GAMES = 2 * LOBBY_GAMES_PER_PAGE + 3;
constexpr size_t DESCRIPTION_BYTES = LOBBY_MAX_TEXT - 8;
// Past the server's wait for a title, with room for a loaded machine.
constexpr auto TITLE_WAIT_LIMIT = std::chrono::seconds(30);

std::string Description(size_t index) {
    std::string text = "game " + std::to_string(index) + " ";
    text.resize(DESCRIPTION_BYTES, 'd');
    return text;
}

class LobbyServerBoundsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(oServer.Start(BOUNDS_KEY, 120, oFirstBackOff, 0, nAddressPeers));
        oEnvironment.Set("OSTENVAL_LOBBY", oServer.Address());
        ASSERT_TRUE(ReadLobbyAddress(&oAddress));
    }

    // A link whose title was accepted; null when it was not.
    std::unique_ptr<CLobbyLink> Titled() {
        std::unique_ptr<CLobbyLink> link = CLobbyLink::Connect(oAddress, KIT_WAIT_LIMIT);
        return link && TitleAnswer(*link, BOUNDS_KEY) == 1 ? std::move(link) : nullptr;
    }

    // The server's answer to a title with `key` on a fresh link; -1 when
    // none came.
    int Guess(const std::string& key) {
        std::unique_ptr<CLobbyLink> link = CLobbyLink::Connect(oAddress, KIT_WAIT_LIMIT);
        return link ? TitleAnswer(*link, key) : -1;
    }

    static int TitleAnswer(CLobbyLink& link, const std::string& key) {
        link.Send({LOBBY_TITLE, 0, {TEST_TITLE, key}});
        int answer = -1;
        SLobbyMessage message;
        ThinkUntil({}, [&] {
            const CLobbyLink::EReceived received = link.Receive(&message, 1);
            if (received == CLobbyLink::MESSAGE && message.type == LOBBY_TITLE_ANSWER)
                answer = static_cast<int>(message.number);
            return answer >= 0 || received == CLobbyLink::CLOSED;
        });
        return answer;
    }

    // ANNOUNCED_GAMES hosts, each on a link of its own, their games listed.
    void Announce() {
        for (size_t i = 0; i < ANNOUNCED_GAMES; ++i) {
            vHosts.push_back(Titled());
            ASSERT_TRUE(vHosts.back()) << i;
            vHosts.back()->Send({LOBBY_GAME_SET, 0, {Description(i)}});
        }
        // The last host's game is in once a list shows it.
        std::unique_ptr<CLobbyLink> asking = Titled();
        ASSERT_TRUE(asking);
        bool listed = false;
        ThinkUntil({}, [&] {
            ServiceHosts();
            std::set<std::string> seen;
            listed = WalkPages(*asking, &seen) && seen.count(Description(ANNOUNCED_GAMES - 1)) == 1;
            return listed;
        });
        ASSERT_TRUE(listed);
    }

    void ServiceHosts() {
        SLobbyMessage message;
        for (const std::unique_ptr<CLobbyLink>& host : vHosts)
            while (host->Receive(&message, 0) == CLobbyLink::MESSAGE) {
            }
    }

    // One page from `cursor`: its descriptions, and the cursor of the next
    // page (0: the last); false when the page did not end.
    static bool Page(CLobbyLink& link, uint32_t cursor, std::vector<std::string>* games, uint32_t* next) {
        link.Send({LOBBY_GAME_LIST, cursor, {}});
        bool ended = false;
        bool closed = false;
        SLobbyMessage message;
        ThinkUntil({}, [&] {
            const CLobbyLink::EReceived received = link.Receive(&message, 1);
            closed = received == CLobbyLink::CLOSED;
            if (received == CLobbyLink::MESSAGE && message.type == LOBBY_GAME_ENTRY)
                games->push_back(message.fields[1]);
            if (received == CLobbyLink::MESSAGE && message.type == LOBBY_GAMES_END) {
                ended = true;
                *next = message.number;
            }
            return ended || closed;
        });
        return ended;
    }

    // Every page in turn; false when one did not end or a cursor went back.
    static bool WalkPages(CLobbyLink& link, std::set<std::string>* seen) {
        uint32_t cursor = 0;
        for (size_t pages = 0; pages <= ANNOUNCED_GAMES; ++pages) {
            std::vector<std::string> games;
            uint32_t next = 0;
            if (!Page(link, cursor, &games, &next))
                return false;
            seen->insert(games.begin(), games.end());
            if (next == 0)
                return true;
            if (next <= cursor)
                return false;
            cursor = next;
        }
        return false;
    }

    // How long the server first refuses an address's titles after wrong keys.
    std::chrono::milliseconds oFirstBackOff = CFailureBackOff::FIRST_BACK_OFF;
    // The connections the server lets one address keep; 0: its own number.
    size_t nAddressPeers = 0;
    CScopedEnvironment oEnvironment;
    CLobbyServerProcess oServer;
    SLobbyAddress oAddress;
    std::vector<std::unique_ptr<CLobbyLink>> vHosts;
};

// Connections that speak ENet but never name a title hold every peer of the
// server for a while only: a player then gets in.
TEST_F(LobbyServerBoundsTest, ConnectionsWithoutATitleGiveWayToAPlayer) {
    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* silent = enet_host_create(nullptr, CLobbyServerProcess::PEERS, 1, 0, 0);
    ASSERT_NE(silent, nullptr);
    const ENetAddress server = oServer.EnetAddress();
    for (size_t i = 0; i < CLobbyServerProcess::PEERS; ++i)
        ASSERT_NE(enet_host_connect(silent, &server, 1, 0), nullptr);
    // The silent ones answer the server's pings, so that only the server's
    // own rule can end them.
    std::atomic<size_t> connected = 0;
    std::atomic<bool> stop = false;
    std::thread keeper([&] {
        ENetEvent event;
        while (!stop)
            while (enet_host_service(silent, &event, 5) > 0)
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    ++connected;
    });
    const bool full = ThinkUntil({}, [&] { return connected == CLobbyServerProcess::PEERS; });
    bool admitted = false;
    if (full) {
        const auto deadline = std::chrono::steady_clock::now() + TITLE_WAIT_LIMIT;
        while (!admitted && std::chrono::steady_clock::now() < deadline)
            admitted = Titled() != nullptr;
    }
    stop = true;
    keeper.join();
    enet_host_destroy(silent);
    ASSERT_TRUE(full);
    EXPECT_TRUE(admitted);
}

// A request of a few bytes draws a page of bounded size; the pages in turn
// list every game once.
TEST_F(LobbyServerBoundsTest, GamesAreListedInBoundedPages) {
    ASSERT_NO_FATAL_FAILURE(Announce());
    std::unique_ptr<CLobbyLink> link = Titled();
    ASSERT_TRUE(link);
    std::vector<std::string> listed;
    uint32_t cursor = 0;
    size_t pages = 0;
    do {
        std::vector<std::string> games;
        uint32_t next = 0;
        ASSERT_TRUE(Page(*link, cursor, &games, &next));
        EXPECT_LE(games.size(), LOBBY_GAMES_PER_PAGE);
        listed.insert(listed.end(), games.begin(), games.end());
        ASSERT_TRUE(next == 0 || next > cursor);
        cursor = next;
        ++pages;
    } while (cursor != 0 && pages <= ANNOUNCED_GAMES);
    std::vector<std::string> expected;
    for (size_t i = 0; i < ANNOUNCED_GAMES; ++i)
        expected.push_back(Description(i));
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(pages, (ANNOUNCED_GAMES + LOBBY_GAMES_PER_PAGE - 1) / LOBBY_GAMES_PER_PAGE);
}

// A kit that asks for list after list and acknowledges nothing is ended
// before what waits for it grows without bound; the others go on. Its
// pages pass twice the server's own bound, which every other player's whole
// allowance of lines fits.
TEST_F(LobbyServerBoundsTest, AKitThatTakesNothingOfWhatItAskedIsEnded) {
    constexpr size_t REQUESTS = 1000;
    ASSERT_NO_FATAL_FAILURE(Announce());
    std::unique_ptr<CLobbyLink> greedy = Titled();
    ASSERT_TRUE(greedy);
    // Sent without a read between them, so that no acknowledgement leaves.
    for (size_t i = 0; i < REQUESTS; ++i)
        greedy->Send({LOBBY_GAME_LIST, 0, {}});
    size_t ends = 0;
    bool closed = false;
    SLobbyMessage message;
    ThinkUntil(
        {},
        [&] {
            ServiceHosts();
            const CLobbyLink::EReceived received = greedy->Receive(&message, 1);
            ends += received == CLobbyLink::MESSAGE && message.type == LOBBY_GAMES_END ? 1 : 0;
            closed = received == CLobbyLink::CLOSED;
            return closed;
        },
        TITLE_WAIT_LIMIT);
    EXPECT_TRUE(closed);
    EXPECT_LT(ends, REQUESTS);
    std::unique_ptr<CLobbyLink> other = Titled();
    ASSERT_TRUE(other);
    std::set<std::string> seen;
    EXPECT_TRUE(WalkPages(*other, &seen));
    EXPECT_EQ(seen.size(), ANNOUNCED_GAMES);
}

// A titled stranger that leaves one packet out and then begins many of the
// longest, a byte into each page, never finishing one, has the server's ENet
// hold a few of them at most.
TEST_F(LobbyServerBoundsTest, PacketsBegunAndNeverFinishedAreHeldToAFew) {
    constexpr size_t BEGUN_PACKETS = 512;
    constexpr uint8_t LOBBY_CHANNEL = 0;
    CRawEnetPeer stranger(oServer.EnetAddress(), 1, 0);
    ASSERT_TRUE(stranger.IsOpen());
    // Titled, so that the server keeps it past its wait for a title.
    stranger.SendReliable(LOBBY_CHANNEL, WriteLobbyMessage({LOBBY_TITLE, 0, {TEST_TITLE, BOUNDS_KEY}}));
    stranger.LeaveOut(LOBBY_CHANNEL);
    stranger.BeginUnfinished(LOBBY_CHANNEL, BEGUN_PACKETS, LOBBY_MAX_PACKET_BYTES);
    ASSERT_TRUE(stranger.Flush([] {}));
    const size_t held = std::stoul("0" + oServer.Tell("held"));
    EXPECT_GE(held, LOBBY_MAX_PACKET_BYTES) << "the server took the stranger's packets in";
    EXPECT_LE(held, ENET_HELD_PACKETS * LOBBY_MAX_PACKET_BYTES);
}

// A titled stranger that leaves one packet out and then begins many packets
// of a byte, each claiming all the fragments ENet takes, makes the server
// hold next to nothing, where ENet would set aside 128 KiB for each.
TEST_F(LobbyServerBoundsTest, FragmentsClaimingFarMoreThanTheirBytesCostTheServerNothing) {
    constexpr size_t STARTS = 1000;
    constexpr uint8_t LOBBY_CHANNEL = 0;
    // A bit per fragment claimed, as ENet would set aside for each start.
    constexpr size_t CLAIMED_BYTES = STARTS * ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT / 8;
    const size_t before = oServer.ResidentBytes();
    ASSERT_GT(before, 0u);
    CRawEnetPeer stranger(oServer.EnetAddress(), 1, 0);
    ASSERT_TRUE(stranger.IsOpen());
    // Titled first, so that the datagrams dropped for its claims cannot
    // carry its title with them.
    stranger.SendReliable(LOBBY_CHANNEL, WriteLobbyMessage({LOBBY_TITLE, 0, {TEST_TITLE, BOUNDS_KEY}}));
    ASSERT_TRUE(stranger.Flush([] {}));
    stranger.LeaveOut(LOBBY_CHANNEL);
    stranger.BeginClaiming(LOBBY_CHANNEL, STARTS, 1, ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT);
    ASSERT_TRUE(stranger.Flush([] {}));
    // The server answers between its passes: by the answer it has read all
    // the stranger sent.
    ASSERT_NE(oServer.Tell("held"), "");
    const size_t after = oServer.ResidentBytes();
    EXPECT_LT(after, before + CLAIMED_BYTES / 16)
        << before << " bytes resident before, " << after << " after";
}

// A kit at the smallest MTU ENet agrees, whose game's description goes in
// several fragments, has it listed.
TEST_F(LobbyServerBoundsTest, AGameDescribedInFragmentsAtTheSmallestMtuIsListed) {
    constexpr uint8_t LOBBY_CHANNEL = 0;
    ENetHost* kit = CreateSmallestMtuHost(1, 1);
    ASSERT_NE(kit, nullptr);
    const ENetAddress server = oServer.EnetAddress();
    ENetPeer* peer = enet_host_connect(kit, &server, 1, 0);
    const auto serviceKit = [kit] {
        ENetEvent event;
        while (enet_host_service(kit, &event, 0) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
    };
    const bool connected = peer && ThinkUntil({}, [&] {
                               serviceKit();
                               return peer->state == ENET_PEER_STATE_CONNECTED;
                           });
    for (const SLobbyMessage& message : {SLobbyMessage{LOBBY_TITLE, 0, {TEST_TITLE, BOUNDS_KEY}},
                                         SLobbyMessage{LOBBY_GAME_SET, 0, {Description(0)}}}) {
        const std::vector<uint8_t> bytes = WriteLobbyMessage(message);
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (!connected || enet_peer_send(peer, LOBBY_CHANNEL, packet) != 0)
            enet_packet_destroy(packet);
    }
    std::unique_ptr<CLobbyLink> asking = Titled();
    bool listed = false;
    ThinkUntil({}, [&] {
        serviceKit();
        std::set<std::string> seen;
        listed = asking && WalkPages(*asking, &seen) && seen.count(Description(0)) == 1;
        return listed;
    });
    const enet_uint32 mtu = peer ? peer->mtu : 0;
    enet_host_destroy(kit);
    ASSERT_TRUE(connected);
    EXPECT_EQ(mtu, static_cast<enet_uint32>(ENET_PROTOCOL_MINIMUM_MTU));
    EXPECT_TRUE(listed) << "a game described in fragments at the smallest MTU is listed";
}

// A titled stranger that leaves one packet out and then sends many too short
// for ENet's count of bytes is ended; the server goes on for the others.
TEST_F(LobbyServerBoundsTest, ManyTinyPacketsBehindALostOneEndTheirSender) {
    constexpr size_t FLOOD_PACKETS = 4 * ENET_HELD_COMMANDS;
    constexpr uint8_t LOBBY_CHANNEL = 0;
    for (const STinyFlood& flood : TINY_FLOODS) {
        SCOPED_TRACE(flood.name);
        CRawEnetPeer stranger(oServer.EnetAddress(), 1, 0);
        ASSERT_TRUE(stranger.IsOpen());
        stranger.SendReliable(LOBBY_CHANNEL, WriteLobbyMessage({LOBBY_TITLE, 0, {TEST_TITLE, BOUNDS_KEY}}));
        QueueTinyFlood(stranger, LOBBY_CHANNEL, flood, FLOOD_PACKETS);
        stranger.Flush([] {});
        // The server answers between its passes, and looks at what ENet
        // holds at the end of each: by the answer, a stranger it ended has
        // been sent its end.
        oServer.Tell("held");
        stranger.Flush([] {});
        EXPECT_TRUE(stranger.WasEnded());
        EXPECT_TRUE(Titled()) << "the server goes on";
    }
}

// Every kit of the machine comes from 127.0.0.1: at its defaults the lobby
// takes them up to its capacity, and a kit started again while the
// connections of killed ones still wait for their time-out gets in at once.
TEST_F(LobbyServerBoundsTest, KitsOfOneMachineFillTheLobbyAtItsDefaults) {
    constexpr size_t KILLED = CLobbyServerProcess::PEERS - 1;
    // Its connections are left, unended, as a killed kit's are.
    const SAdmissions admissions = ConnectFromOneAddress(oServer.EnetAddress(), KILLED, [] {});
    EXPECT_EQ(admissions.admitted, KILLED);
    EXPECT_TRUE(Titled()) << "a kit started again takes the last place";
}

// One address keeps no more connections than the server lets it.
class LobbyServerAddressPeersTest : public LobbyServerBoundsTest {
protected:
    void SetUp() override {
        nAddressPeers = ADDRESS_PEERS;
        LobbyServerBoundsTest::SetUp();
    }

    static constexpr size_t ADDRESS_PEERS = 4;
};

TEST_F(LobbyServerAddressPeersTest, OneAddressHoldsNoMoreThanItsShareOfConnections) {
    const SAdmissions admissions = ConnectFromOneAddress(oServer.EnetAddress(), ADDRESS_PEERS + 1, [] {});
    EXPECT_EQ(admissions.admitted, ADDRESS_PEERS);
    EXPECT_EQ(admissions.refused, 1u);
}

// A server whose first refusal after wrong keys lasts as long as `FIRST`:
// longer than any test, or hardly a moment.
template <int64_t FIRST>
class LobbyServerBackOffTest : public LobbyServerBoundsTest {
protected:
    void SetUp() override {
        oFirstBackOff = std::chrono::milliseconds(FIRST);
        LobbyServerBoundsTest::SetUp();
    }

    static constexpr int WRONG_GUESSES = 4;

    void GuessWrong() {
        for (int i = 0; i < WRONG_GUESSES; ++i)
            ASSERT_EQ(Guess(BOUNDS_KEY + std::to_string(i)), 0) << i;
    }
};
using LobbyServerLongBackOffTest = LobbyServerBackOffTest<3'600'000>;
using LobbyServerShortBackOffTest = LobbyServerBackOffTest<50>;

// A few wrong keys are answered as they come; after them the address's
// titles are refused unchecked, the right key too.
TEST_F(LobbyServerLongBackOffTest, RepeatedWrongKeysFromOneAddressAreRefused) {
    ASSERT_NO_FATAL_FAILURE(GuessWrong());
    EXPECT_EQ(Guess(BOUNDS_KEY), 0) << "the right key is not even checked now";
}

// The refusals end after a while.
TEST_F(LobbyServerShortBackOffTest, RefusalsOfWrongKeysEnd) {
    ASSERT_NO_FATAL_FAILURE(GuessWrong());
    bool admitted = false;
    const auto deadline = std::chrono::steady_clock::now() + TITLE_WAIT_LIMIT;
    while (!admitted && std::chrono::steady_clock::now() < deadline) {
        admitted = Guess(BOUNDS_KEY) == 1;
        if (!admitted)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(admitted) << "the refusals end";
}

}  // namespace
