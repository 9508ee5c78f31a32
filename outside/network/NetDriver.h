#pragma once
// The network module's stand-in transport on UDP with ENet. Every member of
// a game is a peer of every other: a client connects to the host, and the
// host introduces each newcomer to the members, who connect to it with a
// one-time token that the newcomer was told to expect; a client takes no
// other connection. A newcomer's game packets wait until every member it was
// told of has connected to it, so that the members hear what it says before
// the host can act on it. Game packets travel reliably and in order on
// channel 0, one header byte (their event kind) before the game's bytes; the
// introductions travel on channel 1 (wire/ControlMessage.h). A connection is
// handed no more game packets than its receiver can hold behind a loss; the
// rest waits here, in order, until acknowledgements make room
// (transport/SendQueues.h). Servers are found by a probe datagram on the same
// socket, which a serving host with a description answers
// (wire/ServerAnswer.h). Every call returns at once: the calls that read the
// network first take in what has arrived.
//
// Settings, from the environment when a driver starts (Init, or the first
// browsing of a driver without one):
//   OSTENVAL_NET_BIND         the IPv4 address hosts and clients bind (all
//                             interfaces by default); clients bind the first
//                             free of the game's peer ports (NetSettings.h)
//   OSTENVAL_NET_GAME_PORT    the real port that 8889 (NET_GAME_PORT) stands
//                             for; 8889 by default
//   OSTENVAL_NET_ONLINE_PORT  the same for 9089 (NET_ONLINE_PORT)
//   OSTENVAL_NET_BROWSE       the addresses probed for servers, comma
//                             separated, each host or host:port; the LAN
//                             broadcast 255.255.255.255 by default, on the
//                             mapped game port (online drivers: online port)
//   OSTENVAL_NET_TIMEOUT      milliseconds of silence before a peer is lost,
//                             and before an unintroduced connection is
//                             refused; 30000 by default
// Callers keep their fixed ports; any other port is used as given.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "outside/network/INetDriver.h"
#include "outside/network/NetSettings.h"
#include "outside/network/discovery/ServerBrowser.h"
#include "outside/network/transport/EnetHost.h"
#include "outside/network/transport/PeerLinks.h"
#include "outside/network/transport/ReceiveQueues.h"
#include "outside/network/transport/SendQueues.h"
#include "outside/network/wire/ControlMessage.h"
#include "platform/enet/HeldCommands.h"
#include "platform/enet/SendSpan.h"

// Introductions waiting for their member at most.
constexpr size_t MAX_EXPECTED_TOKENS = 256;
// The newcomers a member connects to at a time at most, as many as a room
// holds besides the host and the member: a host that introduces more is
// not followed.
constexpr size_t MAX_INTRODUCED_PEERS = 14;

// The largest game packet, its game bytes; larger ones are neither sent nor
// taken.
constexpr size_t NET_MAX_PACKET_BYTES = 256 * 1024;
// The most game bytes queued to one connection and not yet acknowledged:
// far above a real map's transfer. A peer that lets more pile up does not
// read, and its connection is dropped with what it had queued.
constexpr size_t NET_MAX_QUEUED_BYTES = 64 * 1024 * 1024;

// The game packets' ENet channel; the introductions travel on another.
constexpr enet_uint8 NET_GAME_CHANNEL = 0;
// What a connection's receiver may have to hold of its game packets behind a
// loss: the span from the oldest not yet acknowledged to the newest handed
// to ENet (platform/enet/SendSpan.h). Half the receiver's bounds, so that
// what it took in order and has not yet read, and the control messages,
// which pass beside the window, a handful per join, fit beside; far above
// ENet's own window of what is in flight (64 KiB), so that a transfer
// without loss goes as fast as ENet sends it.
constexpr SSendWindow NET_GAME_WINDOW{CEnetHost::WAITING_PACKETS * (NET_MAX_PACKET_BYTES + 1) / 2,
                                      ENET_HELD_COMMANDS / 2};
static_assert(2 * NET_GAME_WINDOW.bytes <= CEnetHost::WAITING_PACKETS * (NET_MAX_PACKET_BYTES + 1));
static_assert(2 * NET_GAME_WINDOW.packets <= ENET_HELD_COMMANDS);
static_assert(NET_GAME_WINDOW.bytes >= ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);

// Why a host refuses a connection, as the disconnection's data word.
enum ENetRefusal : uint32_t {
    REFUSE_VERSION = 1,
    REFUSE_NOT_ACCEPTING = 2,
};

class CNetDriver : public CTRefCount<INetDriver> {
public:
    // `browsedPort` is the fixed port probed where the browsed addresses
    // give none.
    explicit CNetDriver(int browsedPort = NET_GAME_PORT) : nBrowsedPort(browsedPort) {}
    ~CNetDriver() override;

    // A client binds its socket here, on one of the game's peer ports; false
    // when it cannot.
    bool Init(int version, int port, bool client) override;
    bool IsActive() override;
    int GetError() override { return nError; }
    // True once a connection is on its way: a connection event or a failure
    // event follows.
    bool Connect(INetAddress* address, IDataStream* greeting) override;
    // Binds the host's socket on the mapped port; false when it cannot.
    bool StartServer() override;
    void SetServerInfo(const SNetServerInfo& info) override;
    void Shutdown() override;
    void StartAccepting() override { bAccepting = true; }
    void StopAccepting() override { bAccepting = false; }
    bool EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                          SNetServerInfo* description) override;
    void RefreshServers() override;
    // Sends nothing when the packet is above NET_MAX_PACKET_BYTES.
    void Broadcast(IDataStream* stream) override;
    // False too when the packet is above NET_MAX_PACKET_BYTES.
    bool Send(int peer, IDataStream* stream) override;
    void Disconnect(int peer) override;
    // ENet's measured round trip.
    float GetPing(int peer) override;
    // Since the last datagram from the peer; 0 for an unknown peer.
    float GetPeerLag(int peer) override;
    bool ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) override;
    void RouteCodes(int queue, const std::vector<uint8_t>& codes) override { oQueues.Route(queue, codes); }
    bool Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) override;
    void Pause() override { oQueues.SetPaused(true); }
    void Unpause() override { oQueues.SetPaused(false); }
    void SetLag(int lag) override { oQueues.SetLag(lag); }
    // Waiting in the driver, and handed to ENet and not yet acknowledged.
    size_t GetQueuedBytes(int peer) override;
    // The bytes ENet has put on the socket since the driver started, for
    // measuring the wire's overhead; 0 before that.
    uint32_t SentBytes() const { return pHost ? pHost->Get()->totalSentData : 0; }
    // The ENet host, for tests that look at what it holds; null before Init
    // or StartServer.
    const ENetHost* Host() const { return pHost ? pHost->Get() : nullptr; }

protected:
    void ClearContents() override { Shutdown(); }

private:
    bool CreateHost(const ENetAddress* address);
    // Takes in everything that has arrived.
    void Service();
    void OnConnected(ENetPeer* peer, uint32_t data);
    void OnDisconnected(ENetPeer* peer, uint32_t data);
    void OnReceived(ENetPeer* peer, int channel, const uint8_t* data, size_t size);
    void OnControl(ENetPeer* peer, SPeerLink* link, const uint8_t* data, size_t size);
    // The host takes a newcomer and introduces it to every member.
    void AcceptMember(ENetPeer* peer);
    // Gives the connection its id and queues its connection event.
    void Announce(ENetPeer* peer);
    // Ends the connection at once, unheard on our side.
    void Refuse(ENetPeer* peer, uint32_t reason);
    // Tokens, and connections not welcomed or greeted, older than the
    // time-out.
    void DropStaleIntroductions();
    // The host has lost `gone`: a newcomer still to be greeted by it is told
    // not to wait for it.
    void ForgetIntroductions(ENetPeer* gone);
    void Expect(uint64_t token);
    // Connections not heard for longer than the time-out.
    void LoseSilentPeers();
    // A peer that has ENet hold more than our traffic ever leaves waiting
    // is lost as a silent one is.
    void LosePeersHoldingTooMany();
    // Ends a connection that never welcomed us, failing ours to the host.
    void DropUnwelcomed(ENetPeer* peer, const std::string& address);
    // Takes an introduced member's connection and tells both sides.
    void Welcome(ENetPeer* peer);
    // Whether to follow the host's introduction of a newcomer at `to`: one of
    // the game's peers (transport/PeerAddresses.h), not yet connected, while
    // the newcomers connected to are fewer than a room holds.
    bool MayConnectTo(const ENetAddress& to);
    // The incoming connection whose greeting carried the token; null when none.
    ENetPeer* IncomingWithToken(uint64_t token);
    bool OnRawDatagram(const ENetAddress& from, const uint8_t* data, size_t size);
    void SendControl(ENetPeer* peer, const SControlMessage& message);
    // Queued, handed to ENet within the peer's window or waiting for room,
    // not yet flushed; false when ENet refused it, or when it would take the
    // peer past NET_MAX_QUEUED_BYTES, which loses the peer.
    bool SendGame(ENetPeer* peer, int kind, const std::vector<uint8_t>& bytes);
    // A client's connection has failed.
    void Fail(int error, const std::string& address);
    // What the game sent while members were expected, now that none is.
    void SendHeldPackets();

    const int nBrowsedPort;
    SNetSettings oSettings;
    bool bSettingsRead = false;
    int nVersion = 0;
    int nPort = 0;
    bool bClient = false;
    bool bActive = false;
    int nError = NET_ERROR_NONE;
    bool bServing = false;
    bool bAccepting = false;
    bool bAnnounced = false;
    // A drain of the main queue is under way and has looked at the socket.
    bool bDraining = false;
    // The other receive queues whose drains are under way likewise.
    std::set<int> mDrainingQueues;
    SNetServerInfo oServerInfo;
    std::unique_ptr<CEnetHost> pHost;
    CPeerLinks oLinks;
    // A client's connection to its host; its loss ends the client's game.
    ENetPeer* pHostLink = nullptr;
    // The tokens of introduced members not yet come, each taken once, with
    // when the host told of them.
    std::map<uint64_t, std::chrono::steady_clock::time_point> mExpected;
    // The host's introductions by token, while their member may yet go
    // before it greets the newcomer.
    struct SIntroduction {
        ENetPeer* newcomer;
        ENetPeer* member;
        std::chrono::steady_clock::time_point since;
    };
    std::map<uint64_t, SIntroduction> mIntroductions;
    // A game packet sent while members were expected: its event kind, and
    // the peer's id for a packet to one peer.
    struct SHeldPacket {
        int kind;
        int peer;
        std::vector<uint8_t> bytes;
    };
    std::vector<SHeldPacket> vHeldPackets;
    CReceiveQueues oQueues;
    CServerBrowser oBrowser;
    CSendQueues oSendQueues{NET_GAME_CHANNEL, NET_GAME_WINDOW};
};
