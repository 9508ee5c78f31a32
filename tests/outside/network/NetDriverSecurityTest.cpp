#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "outside/network/wire/ControlMessage.h"
#include "outside/network/wire/ServerAnswer.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int SECURITY_GAME_VERSION = 7;

// A bare ENet host of the test's own: a stranger on the network who speaks
// ENet but was never introduced.
class CStranger {
public:
    CStranger() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        pHost = enet_host_create(&address, 4, 2, 0, 0);
    }
    ~CStranger() {
        if (pHost)
            enet_host_destroy(pHost);
    }
    CStranger(const CStranger&) = delete;
    CStranger& operator=(const CStranger&) = delete;

    bool IsMade() const { return pHost != nullptr; }
    int Port() const { return pHost->address.port; }
    // "ip:port" of the one we talk to.
    std::string PeerAddress() const {
        char ip[64] = {};
        enet_address_get_host_ip(&pPeer->address, ip, sizeof ip);
        return std::string(ip) + ":" + std::to_string(pPeer->address.port);
    }

    // Connects to "ip:port" with the version in the request.
    void Connect(const std::string& text, uint32_t version) {
        const size_t colon = text.rfind(':');
        ENetAddress address{};
        enet_address_set_host_ip(&address, text.substr(0, colon).c_str());
        address.port = static_cast<enet_uint16>(std::stoi(text.substr(colon + 1)));
        pPeer = enet_host_connect(pHost, &address, 2, version);
        bConnected = bDisconnected = false;
    }

    void Service() {
        ENetEvent event;
        while (enet_host_service(pHost, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                bConnected = true;
                // Someone connected to us: the one we talk to.
                if (pPeer == nullptr)
                    pPeer = event.peer;
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                bDisconnected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                vReceived.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
        }
    }

    void Send(int channel, const std::vector<uint8_t>& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(pPeer, static_cast<enet_uint8>(channel), packet) < 0)
            enet_packet_destroy(packet);
        enet_host_flush(pHost);
    }

    bool bConnected = false;
    bool bDisconnected = false;
    std::vector<std::vector<uint8_t>> vReceived;

private:
    ENetHost* pHost = nullptr;
    ENetPeer* pPeer = nullptr;
};

// A host and a client joined to it on the loopback, with ports of their own
// and a short time-out; the host's connection event for the client taken.
class NetDriverSecurityTest : public testing::Test {
protected:
    void SetUp() override {
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(FreeUdpPort()));
        oEnvironment.Set("OSTENVAL_NET_TIMEOUT", "1000");
        ASSERT_TRUE(pHost->Init(SECURITY_GAME_VERSION, NET_GAME_PORT, false));
        ASSERT_TRUE(pHost->StartServer());
        pHost->StartAccepting();
        ASSERT_TRUE(pClient->Init(SECURITY_GAME_VERSION, NET_GAME_PORT, true));
        CRefPtr<CNetAddress> address = new CNetAddress;
        address->Resolve("127.0.0.1", NET_GAME_PORT);
        ASSERT_TRUE(pClient->Connect(address, nullptr));
        const std::vector<SEventSeen> joined = Collect(Drivers(), pHost, 1);
        ASSERT_EQ(joined.size(), 1u);
        oClientOnHost = joined[0];
        const std::vector<SEventSeen> welcomed = Collect(Drivers(), pClient, 1);
        ASSERT_EQ(welcomed.size(), 1u);
        oHostOnClient = welcomed[0];
    }
    void TearDown() override {
        pClient->Shutdown();
        pHost->Shutdown();
    }

    std::vector<INetDriver*> Drivers() { return {pHost.Get(), pClient.Get()}; }
    // The host's events until there are `count`, the stranger serviced too.
    std::vector<SEventSeen> CollectWithStranger(CStranger& stranger, size_t count) {
        std::vector<SEventSeen> events;
        PumpUntil(Drivers(), [&] {
            stranger.Service();
            for (const SEventSeen& event : Drain(pHost))
                events.push_back(event);
            return events.size() >= count;
        });
        return events;
    }
    bool PumpWithStranger(CStranger& stranger, bool CStranger::*flag) {
        return PumpUntil(Drivers(), [&] {
            stranger.Service();
            return stranger.*flag;
        });
    }

    CScopedEnvironment oEnvironment;
    CRefPtr<INetDriver> pHost = new CNetDriver;
    CRefPtr<INetDriver> pClient = new CNetDriver;
    SEventSeen oClientOnHost;
    SEventSeen oHostOnClient;
};

std::vector<uint8_t> Control(EControlKind kind, uint64_t token) { return EncodeControl({kind, 0, 0, token}); }

// A UDP socket of the test's own on 127.0.0.1 that only notes whether
// anything reached it.
class CWatcher {
public:
    // Port 0: one the system chooses.
    explicit CWatcher(int port) : nFd(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        socklen_t length = sizeof address;
        if (nFd >= 0 && bind(nFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(nFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            nPort = ntohs(address.sin_port);
    }
    ~CWatcher() {
        if (nFd >= 0)
            close(nFd);
    }
    CWatcher(const CWatcher&) = delete;
    CWatcher& operator=(const CWatcher&) = delete;

    // 0 when the socket could not be bound.
    int Port() const { return nPort; }
    bool Reached() const {
        uint8_t byte = 0;
        return recv(nFd, &byte, sizeof byte, MSG_DONTWAIT | MSG_PEEK) >= 0;
    }

private:
    int nFd;
    int nPort = 0;
};

TEST_F(NetDriverSecurityTest, AClientRefusesAConnectionNobodyIntroduced) {
    struct SCase {
        const char* name;
        int channel;  // -1: sends nothing
        std::vector<uint8_t> bytes;
    };
    const SCase cases[] = {
        {"silence until the time-out", -1, {}},
        {"a token nobody expects", 1, Control(CONTROL_HELLO, 0x1234'5678'9abc'def0)},
        {"a game packet before the greeting", 0, {NET_EVENT_BROADCAST_PACKET, 'x'}},
        {"a welcome in place of the greeting", 1, Control(CONTROL_WELCOME, 0)},
        {"a greeting cut short", 1, {CONTROL_HELLO, 1, 2, 3}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStranger stranger;
        ASSERT_TRUE(stranger.IsMade());
        stranger.Connect(oClientOnHost.address, SECURITY_GAME_VERSION);
        ASSERT_TRUE(PumpWithStranger(stranger, &CStranger::bConnected));
        if (c.channel >= 0)
            stranger.Send(c.channel, c.bytes);
        EXPECT_TRUE(PumpWithStranger(stranger, &CStranger::bDisconnected));
        EXPECT_TRUE(stranger.vReceived.empty());
        EXPECT_TRUE(Drain(pClient).empty());
        EXPECT_TRUE(pClient->IsActive());
    }
    // The refusals left the client's own game as it was.
    EXPECT_TRUE(pHost->Send(oClientOnHost.peer, MemoryStream("still here")));
    const std::vector<SEventSeen> heard = Collect(Drivers(), pClient, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].packet, "still here");
}

// Starts `client` on the game's port and has it connect to `host`.
void ConnectToStranger(const CRefPtr<INetDriver>& client, CStranger& host) {
    ASSERT_TRUE(client->Init(SECURITY_GAME_VERSION, NET_GAME_PORT, true));
    CRefPtr<CNetAddress> address = new CNetAddress;
    address->Resolve("127.0.0.1", host.Port());
    ASSERT_TRUE(client->Connect(address, nullptr));
}

// Starts `client` on the game's port and has it join `host`, which welcomes
// it as a member.
void JoinStranger(const CRefPtr<INetDriver>& client, CStranger& host) {
    ASSERT_NO_FATAL_FAILURE(ConnectToStranger(client, host));
    ASSERT_TRUE(PumpUntil({client.Get()}, [&] {
        host.Service();
        return host.bConnected;
    }));
    host.Send(1, EncodeControl({CONTROL_WELCOME, 0, 0, 0}));
    const std::vector<SEventSeen> heard = Collect({client.Get()}, client, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECTED);
}

// A member's greeting that overtakes the host's word that the member comes
// (the word's datagram lost and resent) waits for that word.
TEST_F(NetDriverSecurityTest, AGreetingAheadOfItsIntroductionWaitsForIt) {
    constexpr uint64_t TOKEN = 0x0123'4567'89ab'cdef;
    CStranger host;
    CStranger member;
    ASSERT_TRUE(host.IsMade());
    ASSERT_TRUE(member.IsMade());
    CRefPtr<INetDriver> client = new CNetDriver;
    ASSERT_NO_FATAL_FAILURE(JoinStranger(client, host));

    member.Connect(host.PeerAddress(), SECURITY_GAME_VERSION);
    ASSERT_TRUE(PumpUntil({client.Get()}, [&] {
        member.Service();
        return member.bConnected;
    }));
    member.Send(1, Control(CONTROL_HELLO, TOKEN));
    PumpUntil(
        {client.Get()},
        [&] {
            member.Service();
            return false;
        },
        300ms);
    EXPECT_TRUE(Drain(client).empty());
    EXPECT_FALSE(member.bDisconnected);

    host.Send(1, Control(CONTROL_EXPECT, TOKEN));
    std::vector<SEventSeen> heard;
    PumpUntil({client.Get()}, [&] {
        host.Service();
        member.Service();
        for (const SEventSeen& event : Drain(client))
            heard.push_back(event);
        return !heard.empty() && !member.vReceived.empty();
    });
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECTED);
    ASSERT_EQ(member.vReceived.size(), 1u);
    EXPECT_EQ(member.vReceived[0], EncodeControl({CONTROL_WELCOME, 0, 0, 0}));
    client->Shutdown();
}

// A host that takes the connection but never welcomes the client leaves it
// no better off than no host.
TEST_F(NetDriverSecurityTest, AHostThatNeverWelcomesFailsTheConnection) {
    CStranger host;
    ASSERT_TRUE(host.IsMade());
    CRefPtr<INetDriver> client = new CNetDriver;
    ASSERT_NO_FATAL_FAILURE(ConnectToStranger(client, host));
    std::vector<SEventSeen> heard;
    EXPECT_TRUE(PumpUntil({client.Get()}, [&] {
        host.Service();
        for (const SEventSeen& event : Drain(client))
            heard.push_back(event);
        return !heard.empty();
    }));
    EXPECT_TRUE(host.bConnected);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECT_FAILED);
    EXPECT_EQ(client->GetError(), NET_ERROR_NO_SERVER);
    EXPECT_FALSE(client->IsActive());
}

// Game packets a host sends after its welcome can arrive first, when the
// welcome's datagram is lost and sent again: the client hands them on after
// the connection, in order. More than it holds for a connection would leave
// a hole in the stream: the connection fails instead.
TEST_F(NetDriverSecurityTest, GamePacketsAheadOfTheWelcomeComeAfterTheConnection) {
    const struct {
        size_t sent;
        size_t bytes;
        bool connects;
    } cases[] = {
        {2, 10, true},
        {MAX_EARLY_PACKETS, 10, true},
        {MAX_EARLY_PACKETS + 1, 10, false},
        {3, NET_MAX_PACKET_BYTES, true},
        {MAX_EARLY_BYTES / NET_MAX_PACKET_BYTES, NET_MAX_PACKET_BYTES, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.sent) + " packets of " + std::to_string(test.bytes) + " bytes");
        CStranger host;
        ASSERT_TRUE(host.IsMade());
        CRefPtr<INetDriver> client = new CNetDriver;
        ASSERT_NO_FATAL_FAILURE(ConnectToStranger(client, host));
        ASSERT_TRUE(PumpUntil({client.Get()}, [&] {
            host.Service();
            return host.bConnected;
        }));
        std::vector<std::string> texts;
        for (size_t i = 0; i < test.sent; ++i) {
            std::string text = "packet " + std::to_string(i);
            text.resize(test.bytes, '.');
            std::vector<uint8_t> packet = {NET_EVENT_DIRECT_PACKET};
            packet.insert(packet.end(), text.begin(), text.end());
            host.Send(0, packet);
            texts.push_back(text);
        }
        host.Send(1, EncodeControl({CONTROL_WELCOME, 0, 0, 0}));
        std::vector<SEventSeen> heard;
        const size_t awaited = test.connects ? test.sent + 1 : 1;
        PumpUntil({client.Get()}, [&] {
            host.Service();
            for (const SEventSeen& event : Drain(client))
                heard.push_back(event);
            return heard.size() >= awaited;
        });
        ASSERT_FALSE(heard.empty());
        if (!test.connects) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECT_FAILED);
            EXPECT_FALSE(client->IsActive());
            client->Shutdown();
            continue;
        }
        EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECTED);
        std::vector<SEventSeen> expected = {heard[0]};
        for (const std::string& text : texts)
            expected.push_back({NET_EVENT_DIRECT_PACKET, heard[0].peer, heard[0].address, text});
        EXPECT_EQ(heard, expected);
        client->Shutdown();
    }
}

// A host's introductions send a member's connection requests only to what can
// be a peer of the game: a unicast address on one of the game's peer ports,
// once each, as many as a room holds.
TEST_F(NetDriverSecurityTest, AMemberConnectsOnlyToPeersOfItsGame) {
    CStranger host;
    ASSERT_TRUE(host.IsMade());
    CRefPtr<INetDriver> client = new CNetDriver;
    ASSERT_NO_FATAL_FAILURE(JoinStranger(client, host));

    const int gamePort = std::stoi(std::getenv("OSTENVAL_NET_GAME_PORT"));
    const auto isPeerPort = [&](int port) { return port > gamePort && port <= gamePort + NET_PEER_PORTS; };
    std::unique_ptr<CWatcher> outside;
    while (!outside || outside->Port() == 0 || isPeerPort(outside->Port()))
        outside = std::make_unique<CWatcher>(0);
    // The peer ports the two clients left free.
    std::vector<std::unique_ptr<CWatcher>> peers;
    for (int port = gamePort + 1; port <= gamePort + NET_PEER_PORTS; ++port) {
        auto watcher = std::make_unique<CWatcher>(port);
        if (watcher->Port() != 0)
            peers.push_back(std::move(watcher));
    }
    ASSERT_GT(peers.size(), MAX_INTRODUCED_PEERS);

    const uint32_t loopback = Ipv4Address("127.0.0.1");
    const auto introduce = [&](uint32_t to, int port) {
        host.Send(1, EncodeControl({CONTROL_INTRODUCE, to, static_cast<uint16_t>(port), 0x5eed}));
    };
    // Each of these, followed, would take a newcomer's place.
    introduce(loopback, outside->Port());
    introduce(Ipv4Address("255.255.255.255"), peers[0]->Port());
    introduce(Ipv4Address("0.0.0.0"), peers[0]->Port());
    introduce(Ipv4Address("224.0.0.1"), peers[0]->Port());
    introduce(loopback, peers[0]->Port());
    introduce(loopback, peers[0]->Port());
    for (const std::unique_ptr<CWatcher>& peer : peers)
        introduce(loopback, peer->Port());
    // After the introductions on the host's link: every request they made
    // has left when the client hears it.
    host.Send(0, {NET_EVENT_BROADCAST_PACKET, 'x'});
    const std::vector<SEventSeen> heard = Collect({client.Get()}, client, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].packet, "x");

    EXPECT_FALSE(outside->Reached());
    std::vector<bool> reached;
    for (const std::unique_ptr<CWatcher>& peer : peers)
        reached.push_back(peer->Reached());
    std::vector<bool> expected(peers.size(), false);
    std::fill_n(expected.begin(), MAX_INTRODUCED_PEERS, true);
    EXPECT_EQ(reached, expected);
    client->Shutdown();
}

// Anyone can send a datagram to a driver's socket: answers count only in
// the time a refresh of the driver's own waits for them.
TEST_F(NetDriverSecurityTest, AnAnswerNobodyAskedForIsNotListed) {
    SNetServerInfo info;
    info.gameName = L"Uninvited";
    const std::optional<std::vector<uint8_t>> answer = EncodeAnswer(info);
    ASSERT_TRUE(answer.has_value());
    // Where the client's socket is, as the host sees it.
    const std::string to = oClientOnHost.address;
    const size_t colon = to.rfind(':');
    sockaddr_in client{};
    client.sin_family = AF_INET;
    client.sin_port = htons(static_cast<uint16_t>(std::stoi(to.substr(colon + 1))));
    inet_pton(AF_INET, to.substr(0, colon).c_str(), &client.sin_addr);
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    const auto sendAnswer = [&] {
        sendto(fd, answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
        PumpFor(Drivers(), NET_QUIET_PERIOD);
    };
    sendAnswer();
    EXPECT_FALSE(pClient->EnumerateServers(0, nullptr, nullptr, nullptr, nullptr)) << "before any refresh";
    pClient->RefreshServers();
    sendAnswer();
    SNetServerInfo found;
    EXPECT_TRUE(pClient->EnumerateServers(0, nullptr, nullptr, nullptr, &found)) << "while the refresh waits";
    EXPECT_EQ(found.gameName, L"Uninvited");
    close(fd);
}

TEST_F(NetDriverSecurityTest, APacketAboveTheLimitIsNotSent) {
    struct SCase {
        size_t size;
        bool sent;
    };
    for (const SCase& c : {SCase{NET_MAX_PACKET_BYTES, true}, SCase{NET_MAX_PACKET_BYTES + 1, false}}) {
        SCOPED_TRACE(c.size);
        const std::string packet(c.size, 'z');
        EXPECT_EQ(pClient->Send(oHostOnClient.peer, MemoryStream(packet)), c.sent);
        pClient->Broadcast(MemoryStream(packet));
        // Sent after the large ones, so it arrives after them if they went.
        pClient->Broadcast(MemoryStream("end"));
        const std::vector<SEventSeen> heard = Collect(Drivers(), pHost, c.sent ? 3 : 1);
        ASSERT_EQ(heard.size(), c.sent ? 3u : 1u);
        EXPECT_EQ(heard.back().packet, "end");
        for (size_t i = 0; i + 1 < heard.size(); ++i)
            EXPECT_EQ(heard[i].packet.size(), c.size);
    }
}

TEST_F(NetDriverSecurityTest, AHostDropsAPacketAboveTheLimit) {
    CStranger stranger;
    ASSERT_TRUE(stranger.IsMade());
    stranger.Connect("127.0.0.1:" + std::string(std::getenv("OSTENVAL_NET_GAME_PORT")),
                     SECURITY_GAME_VERSION);
    // A member of the game once the host has welcomed it.
    ASSERT_TRUE(PumpUntil(Drivers(), [&] {
        stranger.Service();
        return !stranger.vReceived.empty();
    }));
    std::vector<SEventSeen> heard = CollectWithStranger(stranger, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NET_EVENT_CONNECTED);

    std::vector<uint8_t> largest(NET_MAX_PACKET_BYTES + 1, 'q');
    largest[0] = NET_EVENT_DIRECT_PACKET;
    stranger.Send(0, largest);
    heard = CollectWithStranger(stranger, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, NET_EVENT_DIRECT_PACKET);
    EXPECT_EQ(heard[0].packet.size(), NET_MAX_PACKET_BYTES);

    largest.push_back('q');
    stranger.Send(0, largest);
    PumpUntil(
        Drivers(),
        [&] {
            stranger.Service();
            return false;
        },
        1500ms);
    for (const SEventSeen& event : Drain(pHost))
        EXPECT_NE(event.kind, NET_EVENT_DIRECT_PACKET) << event.packet.size();
}

}  // namespace
