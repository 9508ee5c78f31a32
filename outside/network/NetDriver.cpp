/*
 * Links a host and its clients over ENet, each member directly to every other, and turns what
 * arrives into queued events. Service does the work: it dispatches ENet's events, applies the
 * time-outs, then sends what was held. A link in oLinks has id 0 until Announce gives it one, and
 * only then does the game hear of it. The host introduces members by token: the newcomer is told
 * to expect it, the member greets with it, and a welcome completes the link. Init must come before
 * Connect or StartServer.
 */
#include "outside/network/NetDriver.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "kavio/IDataStream.h"
#include "outside/network/INetAddress.h"
#include "outside/network/transport/PeerAddresses.h"
#include "outside/network/wire/ControlMessage.h"
#include "outside/network/wire/ServerAnswer.h"

namespace {

// ENet keeps order only within a channel, so control messages and game packets can overtake each
// other; OnReceived and OnControl both allow for it.
constexpr enet_uint8 CONTROL_CHANNEL = 1;
constexpr size_t CHANNELS_USED = 2;
// How long leaving waits at most for the peers to take what was sent them.
constexpr std::chrono::milliseconds SHUTDOWN_LIMIT(500);

// Reads from the start and then restores the position, so the caller's stream stays where it was.
// A null or empty stream gives no bytes, and a short or failed read gives only what was got.
std::vector<uint8_t> WholeContent(IDataStream* stream) {
    std::vector<uint8_t> bytes;
    if (!stream || stream->GetSize() <= 0)
        return bytes;
    const int position = stream->GetPos();
    bytes.resize(static_cast<size_t>(stream->GetSize()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    const int got = stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max(got, 0)));
    stream->Seek(position, SEEK_ORIGIN_BASE);
    return bytes;
}

// Never 0, so that a link without a token cannot match one.
uint64_t FreshToken() {
    uint64_t token = 0;
    // A failed or short read sets the token back to 0 and goes round again, so this returns only
    // with all eight bytes filled.
    while (token == 0)
        if (getrandom(&token, sizeof token, 0) != static_cast<ssize_t>(sizeof token))
            token = 0;
    return token;
}

// An address's "ip:port" in ENet's form, the fixed ports mapped; false when
// it is not an IPv4 address with a port.
bool ParseAddress(INetAddress* address, const SNetSettings& settings, ENetAddress* parsed) {
    const std::string text = address ? address->GetText() : "";
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    const std::string portText = text.substr(colon + 1);
    char* end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    if (portText.empty() || *end != '\0' || port <= 0 || port > 0xFFFF)
        return false;
    if (enet_address_set_host_ip(parsed, text.substr(0, colon).c_str()) != 0)
        return false;
    parsed->port = static_cast<enet_uint16>(settings.MapPort(static_cast<int>(port)));
    return true;
}

}  // namespace

CNetDriver::~CNetDriver() { Shutdown(); }

// Ends whatever ran before and starts afresh. A host opens no socket yet, as StartServer does
// that; a client opens one now, because Connect needs it. False only when a client could open no
// port of its range.
bool CNetDriver::Init(int version, int port, bool client) {
    Shutdown();
    oSettings = ReadNetSettings();
    bSettingsRead = true;
    nVersion = version;
    nPort = port;
    bClient = client;
    nError = NET_ERROR_NONE;
    if (!client)
        return true;
    // Clients on one machine each need a port of their own, so the first that opens is taken: in a
    // range from 9000 to 9003 with 9000 in use, this one gets 9001.
    for (int port = oSettings.FirstPeerPort(); port <= oSettings.LastPeerPort(); ++port) {
        const ENetAddress address{oSettings.bindHost, static_cast<enet_uint16>(port)};
        if (CreateHost(&address))
            return true;
    }
    return false;
}

bool CNetDriver::CreateHost(const ENetAddress* address) {
    // The extra byte is the kind that SendGame puts before a packet's own bytes. The callback
    // captures this driver, so the host must not outlive it.
    pHost = CEnetHost::Create(address, NET_MAX_PACKET_BYTES + 1,
                              [this](const ENetAddress& from, const uint8_t* data, size_t size) {
                                  return OnRawDatagram(from, data, size);
                              });
    return pHost != nullptr;
}

// Asking also runs Service, so a caller that only polls this still moves its connection along.
bool CNetDriver::IsActive() {
    Service();
    return bActive;
}

// False when no attempt can start: not a client, no socket, or a host link already there. An
// unusable address gives true all the same, and its failure arrives as an event, just as a refusal
// would.
bool CNetDriver::Connect(INetAddress* address, IDataStream* /*greeting*/) {
    if (!bClient || !pHost || pHostLink)
        return false;
    ENetAddress to{};
    ENetPeer* peer =
        ParseAddress(address, oSettings, &to)
            ? enet_host_connect(pHost->Get(), &to, CHANNELS_USED, static_cast<enet_uint32>(nVersion))
            : nullptr;
    if (!peer) {
        Fail(NET_ERROR_NO_SERVER, address ? address->GetText() : "");
        return true;
    }
    // With minimum and maximum equal, an unanswered packet ends the link after timeoutMs, however
    // often it was resent; the 0 keeps ENet's own default for the resend limit.
    enet_peer_timeout(peer, 0, oSettings.timeoutMs, oSettings.timeoutMs);
    // Entered before any event can arrive: OnConnected takes a peer it finds in oLinks for one we
    // called, and an unknown one for a caller.
    oLinks.Add(peer, LINK_HOST);
    pHostLink = peer;
    nError = NET_ERROR_NONE;
    // A connection on its way is not gone: the staging room polls IsActive
    // from its first frame, and a refusal still comes as the failure event.
    bActive = true;
    pHost->Flush();
    return true;
}

// Serving is not yet accepting: until bAccepting is set, OnConnected turns newcomers away with
// REFUSE_NOT_ACCEPTING. A repeated call while serving changes nothing and gives true.
bool CNetDriver::StartServer() {
    if (bClient)
        return false;
    if (bServing)
        return true;
    if (!bSettingsRead) {
        oSettings = ReadNetSettings();
        bSettingsRead = true;
    }
    // A socket made only to browse gives way to the game port's.
    pHost.reset();
    const ENetAddress address{oSettings.bindHost, static_cast<enet_uint16>(oSettings.MapPort(nPort))};
    if (!CreateHost(&address))
        return false;
    bServing = true;
    bActive = true;
    return true;
}

// OnRawDatagram answers probes from this copy, and only while the driver is also serving, so the
// description may be set before StartServer.
void CNetDriver::SetServerInfo(const SNetServerInfo& info) {
    oServerInfo = info;
    bAnnounced = true;
}

// With no socket this only clears the state, so Init and the destructor can call it at any time.
// It queues no events, and nError keeps its value.
void CNetDriver::Shutdown() {
    if (pHost) {
        // The peers hear what was sent to them, each within its window,
        // before they hear that we left.
        pHost->LetPeersGo(
            SHUTDOWN_LIMIT, [this](ENetPeer* peer) { oSendQueues.Leave(peer); },
            [this] {
                if (oSendQueues.HandOver())
                    pHost->Flush();
            });
        // The ENetPeer objects go with the host, so the tables that hold pointers to them are
        // emptied right below.
        pHost.reset();
    }
    // What had no time to go.
    oSendQueues.DropAll();
    oLinks.Clear();
    mExpected.clear();
    mIntroductions.clear();
    vHeldPackets.clear();
    pHostLink = nullptr;
    bServing = false;
    bAccepting = false;
    bAnnounced = false;
    bActive = false;
    bDraining = false;
    oQueues.Clear();
    oBrowser.Clear();
}

bool CNetDriver::EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                                  SNetServerInfo* description) {
    // Takes in answers that arrived since the last look, so the list can fill while the caller
    // polls it. Each output pointer may be null.
    Service();
    std::string host;
    int port = 0;
    float ping = 0.0f;
    const SNetServerInfo* found = oBrowser.Find(index, &host, &port, &ping);
    if (!found)
        return false;
    if (address)
        address->Resolve(host.c_str(), port);
    if (flag)
        *flag = 0;
    if (value)
        *value = ping;
    if (description)
        *description = *found;
    return true;
}

void CNetDriver::RefreshServers() {
    if (!bSettingsRead) {
        oSettings = ReadNetSettings();
        bSettingsRead = true;
    }
    // A driver that serves or is connected browses over the socket it has. Otherwise a null
    // address leaves the port to the system, since no one needs to find this socket by its number.
    if (!pHost && !CreateHost(nullptr)) {
        oBrowser.Clear();
        return;
    }
    // Answers to an earlier refresh are in before the list is cleared.
    Service();
    oBrowser.Refresh(pHost.get(), oSettings.browse, oSettings.MapPort(nBrowsedPort),
                     std::chrono::milliseconds(oSettings.timeoutMs));
}

void CNetDriver::Broadcast(IDataStream* stream) {
    const std::vector<uint8_t> bytes = WholeContent(stream);
    if (bytes.size() > NET_MAX_PACKET_BYTES || !pHost)
        return;
    // While a member is still expected, a broadcast sent now would miss it. Once anything is held,
    // later packets must queue behind it too, or they would overtake it. The peer is 0 because the
    // receivers are looked up only when the packet is sent.
    if (!mExpected.empty() || !vHeldPackets.empty()) {
        vHeldPackets.push_back({NET_EVENT_BROADCAST_PACKET, 0, bytes});
        return;
    }
    for (ENetPeer* peer : oLinks.Announced())
        SendGame(peer, NET_EVENT_BROADCAST_PACKET, bytes);
    pHost->Flush();
}

// True means that the packet was taken, not that it arrived: a held packet is dropped in
// SendHeldPackets if its peer has gone by then.
bool CNetDriver::Send(int peer, IDataStream* stream) {
    ENetPeer* to = oLinks.FindId(peer);
    if (!to)
        return false;
    const std::vector<uint8_t> bytes = WholeContent(stream);
    if (bytes.size() > NET_MAX_PACKET_BYTES)
        return false;
    // Direct packets wait behind held broadcasts as well, so each peer gets both kinds in the
    // order the game sent them.
    if (!mExpected.empty() || !vHeldPackets.empty()) {
        vHeldPackets.push_back({NET_EVENT_DIRECT_PACKET, peer, bytes});
        return true;
    }
    if (!SendGame(to, NET_EVENT_DIRECT_PACKET, bytes))
        return false;
    pHost->Flush();
    return true;
}

void CNetDriver::Disconnect(int peer) {
    ENetPeer* link = oLinks.FindId(peer);
    if (!link)
        return;
    // A client's session stands on its link to the host, so leaving the host makes the driver
    // inactive, while links to other members are not touched here.
    if (link == pHostLink) {
        pHostLink = nullptr;
        bActive = false;
    }
    // Its disconnection event is then no one's and passes unheard. What was
    // sent to it before still goes first.
    oLinks.Forget(link);
    ForgetIntroductions(link);
    oSendQueues.Leave(link);
    pHost->Flush();
}

float CNetDriver::GetPing(int peer) {
    Service();
    const ENetPeer* link = oLinks.FindId(peer);
    // ENet counts the round trip in milliseconds: 250 gives 0.25.
    return link ? static_cast<float>(link->roundTripTime) / 1000.0f : -1.0f;
}

float CNetDriver::GetPeerLag(int peer) {
    Service();
    ENetPeer* link = oLinks.FindId(peer);
    if (!link)
        return 0.0f;
    // The same silence that LoseSilentPeers compares with the time-out, so a value close to
    // timeoutMs / 1000 means the peer is about to be dropped.
    return static_cast<float>(SilenceOf(*link, *oLinks.Find(link), enet_time_get())) / 1000.0f;
}

// Does not look at the socket, so a sender waiting for the figure to fall must also make calls
// that run Service, such as the receive calls. SendGame cuts a peer off when this figure and the
// new packet together pass NET_MAX_QUEUED_BYTES.
size_t CNetDriver::GetQueuedBytes(int peer) {
    ENetPeer* link = oLinks.FindId(peer);
    return link ? oSendQueues.Queued(link) : 0;
}

bool CNetDriver::ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) {
    // Callers drain until false; one look at the socket serves the whole
    // drain, since on loopback every empty look costs as much as a datagram.
    if (!bDraining) {
        Service();
        bDraining = true;
    }
    // With three events waiting, four calls run Service once: the fourth finds the queue empty,
    // clears the flag and returns false. A caller that stops earlier leaves the flag set, and its
    // next call takes from the queue without a look at the socket.
    if (oQueues.TakeMain(kind, peer, address, stream))
        return true;
    bDraining = false;
    return false;
}

// mDrainingQueues does for each numbered queue what bDraining does for the main one: a queue is in
// it from the first call of a drain until the call that returns false.
bool CNetDriver::Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) {
    // As ReceiveMain: one look at the socket serves the whole drain.
    if (mDrainingQueues.insert(queue).second)
        Service();
    if (oQueues.Take(queue, kind, peer, address, stream))
        return true;
    mDrainingQueues.erase(queue);
    return false;
}

// The order matters. Events come first, so a greeting or welcome that has just arrived counts
// before the time-outs are applied. Held packets come after the time-outs, so dropping the last
// stale token releases them in the same pass.
void CNetDriver::Service() {
    ENetEvent event;
    for (bool more = pHost && pHost->Poll(&event); more; more = pHost && pHost->NextEvent(&event)) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnected(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnected(event.peer, event.data);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceived(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
                // A received packet belongs to whoever takes the event. OnReceived copies the
                // bytes it keeps, so nothing points into the packet any more.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    if (pHost)
        LosePeersHoldingTooMany();
    DropStaleIntroductions();
    LoseSilentPeers();
    if (mExpected.empty() && !vHeldPackets.empty())
        SendHeldPackets();
    // What was acknowledged meanwhile lets more go.
    if (pHost && oSendQueues.HandOver())
        pHost->Flush();
}

// ENet notices silence only when a resend goes unanswered, and its resends
// back off; the game's time-out counts silence itself.
void CNetDriver::LoseSilentPeers() {
    const enet_uint32 now = enet_time_get();
    // Only announced links are checked here; those still waiting for a welcome are timed by
    // DropStaleIntroductions.
    for (ENetPeer* peer : oLinks.Announced()) {
        if (SilenceOf(*peer, *oLinks.Find(peer), now) <= oSettings.timeoutMs)
            continue;
        // Resetting a peer raises no ENet event, so the loss is reported by hand, and first, while
        // the link still has its id and address.
        OnDisconnected(peer, 0);
        enet_peer_reset(peer);
    }
}

void CNetDriver::LosePeersHoldingTooMany() {
    CutOffHoldingTooMany(pHost->Get(), [this](ENetPeer* peer) {
        // As in LoseSilentPeers, ENet raises no event here for a connection we end ourselves;
        // unlike a reset, though, this sends the peer a notice.
        OnDisconnected(peer, 0);
        enet_peer_disconnect_now(peer, 0);
    });
}

void CNetDriver::OnConnected(ENetPeer* peer, uint32_t data) {
    enet_peer_timeout(peer, 0, oSettings.timeoutMs, oSettings.timeoutMs);
    if (const SPeerLink* link = oLinks.Find(peer)) {
        // Our own connection is up; the host's side announces it with its
        // welcome, a newcomer's once it has seen the token.
        if (link->role == LINK_INTRODUCED)
            SendControl(peer, {CONTROL_HELLO, 0, 0, link->token});
        return;
    }
    // The data is the version the caller passed to enet_host_connect. A serving host decides at
    // once, but a client can only note the caller as LINK_INCOMING and wait for a greeting with a
    // token.
    if (data != static_cast<uint32_t>(nVersion))
        Refuse(peer, REFUSE_VERSION);
    else if (bServing && bAccepting)
        AcceptMember(peer);
    else if (bServing)
        Refuse(peer, REFUSE_NOT_ACCEPTING);
    else
        oLinks.Add(peer, LINK_INCOMING);
}

// When C joins A and B, C is sent EXPECT t1, EXPECT t2 and WELCOME; then A is sent INTRODUCE with
// C's address and t1, and B the same with t2. A and B connect to C and greet it with their tokens,
// which C checks against those it expects.
void CNetDriver::AcceptMember(ENetPeer* peer) {
    const std::vector<ENetPeer*> members = oLinks.Announced();
    oLinks.Add(peer, LINK_MEMBER);
    std::vector<uint64_t> tokens;
    const auto now = std::chrono::steady_clock::now();
    for (ENetPeer* member : members) {
        tokens.push_back(FreshToken());
        // Remembered so that ForgetIntroductions can tell the newcomer to stop waiting if this
        // member leaves.
        mIntroductions[tokens.back()] = {peer, member, now};
        SendControl(peer, {CONTROL_EXPECT, 0, 0, tokens.back()});
    }
    // Welcomed after its expectations, the newcomer holds its game's first
    // packets for the members. Its expectations leave before any member
    // hears of it.
    SendControl(peer, {CONTROL_WELCOME, 0, 0, 0});
    pHost->Flush();
    for (size_t i = 0; i < members.size(); ++i)
        SendControl(members[i], {CONTROL_INTRODUCE, peer->address.host, peer->address.port, tokens[i]});
    pHost->Flush();
    Announce(peer);
}

void CNetDriver::Announce(ENetPeer* peer) {
    // From here on FindId and Announced give out this peer, so the game can send to it.
    const int id = oLinks.Announce(peer);
    SPeerLink* link = oLinks.Find(peer);
    if (!link)
        return;
    oQueues.Push(NET_EVENT_CONNECTED, id, link->address, {});
    // The connected event is queued before the early packets, so the game knows the id when they
    // come. Each still begins with its kind: the bytes 2, 10, 20 become a direct packet of 10, 20.
    for (const std::vector<uint8_t>& packet : std::exchange(link->early, {}))
        oQueues.Push(packet[0], id, link->address, std::vector<uint8_t>(packet.begin() + 1, packet.end()));
}

// Runs for ENet's own disconnections and, called by hand, for peers we cut off. For a peer already
// forgotten it only drops the send queue, so no loss is reported twice.
void CNetDriver::OnDisconnected(ENetPeer* peer, uint32_t data) {
    oSendQueues.Drop(peer);
    const SPeerLink* found = oLinks.Find(peer);
    if (!found)
        return;
    // A copy, because Forget removes the entry while its id, role and address are still needed
    // below.
    const SPeerLink link = *found;
    oLinks.Forget(peer);
    ForgetIntroductions(peer);
    if (peer == pHostLink) {
        pHostLink = nullptr;
        // Id 0 means the host never welcomed us, so the attempt failed and the game gets a failure
        // event. After a welcome it is a lost connection, reported as a disconnection.
        if (link.id == 0) {
            // The data is the reason the host gave to Refuse. Only a wrong version is told apart;
            // a host that is not accepting counts as no server.
            Fail(data == REFUSE_VERSION ? NET_ERROR_WRONG_VERSION : NET_ERROR_NO_SERVER, link.address);
            return;
        }
        bActive = false;
        nError = NET_ERROR_CONNECTION_LOST;
    }
    // A link that was never announced ends silently, as the game never heard of it.
    if (link.id != 0)
        oQueues.Push(NET_EVENT_DISCONNECTED, link.id, link.address, {});
}

void CNetDriver::OnReceived(ENetPeer* peer, int channel, const uint8_t* data, size_t size) {
    SPeerLink* link = oLinks.Find(peer);
    if (!link)
        return;
    if (channel == CONTROL_CHANNEL) {
        OnControl(peer, link, data, size);
        return;
    }
    // Only a greeting opens a member's connection.
    if (link->id == 0 && link->role == LINK_INCOMING) {
        Refuse(peer, 0);
        return;
    }
    // The first byte becomes the event's kind, so only the two packet kinds pass; a 0 would read
    // as NET_EVENT_CONNECTED. A packet with no content is the kind byte alone, size 1.
    if (size < 1 || size - 1 > NET_MAX_PACKET_BYTES ||
        (data[0] != NET_EVENT_DIRECT_PACKET && data[0] != NET_EVENT_BROADCAST_PACKET))
        return;
    if (link->id == 0) {
        // The welcome travels on another channel: when its datagram is lost
        // and sent again, what the peer sent after it arrives first. ENet
        // has acknowledged it, so it would never come again: what cannot be
        // held ends the connection rather than leave a hole in the stream.
        if (!HoldsEarly(*link, size)) {
            DropUnwelcomed(peer, link->address);
            return;
        }
        link->early.emplace_back(data, data + size);
        return;
    }
    oQueues.Push(data[0], link->id, link->address, std::vector<uint8_t>(data + 1, data + size));
}

void CNetDriver::OnControl(ENetPeer* peer, SPeerLink* link, const uint8_t* data, size_t size) {
    SControlMessage message{};
    const bool decoded = DecodeControl(data, size, &message);
    if (link->role == LINK_INCOMING) {
        if (link->id != 0)
            return;
        // A greeting can overtake the host's word that its sender comes (a
        // lost datagram resent): its token then waits for that word, and the
        // connection is refused when it has not come within the time-out.
        if (decoded && message.kind == CONTROL_HELLO && message.token != 0 && link->token == 0) {
            link->token = message.token;
            // Erasing gives 1 when the host's EXPECT came first, and the peer is welcomed at once.
            // Otherwise the token stays on the link, where IncomingWithToken finds it when the
            // EXPECT arrives.
            if (mExpected.erase(message.token) == 1)
                Welcome(peer);
        } else {
            Refuse(peer, 0);
        }
        return;
    }
    // Every message below except the welcome counts only from the host, and a host acts on none
    // that its members send.
    if (!decoded || message.kind == CONTROL_HELLO)
        return;
    // The id check makes a repeated welcome harmless: a link is announced once.
    if (message.kind == CONTROL_WELCOME && link->id == 0 &&
        (link->role == LINK_HOST || link->role == LINK_INTRODUCED)) {
        if (link->role == LINK_HOST) {
            bActive = true;
            nError = NET_ERROR_NONE;
        }
        Announce(peer);
    } else if (message.kind == CONTROL_GONE && link->role == LINK_HOST) {
        // What we said meanwhile goes once no other member is awaited.
        mExpected.erase(message.token);
    } else if (message.kind == CONTROL_EXPECT && link->role == LINK_HOST) {
        if (ENetPeer* waiting = IncomingWithToken(message.token))
            Welcome(waiting);
        else
            Expect(message.token);
    } else if (message.kind == CONTROL_INTRODUCE && link->role == LINK_HOST) {
        const ENetAddress to{message.address, message.port};
        if (!MayConnectTo(to))
            return;
        ENetPeer* member =
            enet_host_connect(pHost->Get(), &to, CHANNELS_USED, static_cast<enet_uint32>(nVersion));
        if (!member)
            return;
        enet_peer_timeout(member, 0, oSettings.timeoutMs, oSettings.timeoutMs);
        // The token stays on the link until the connection is up, when OnConnected sends it in the
        // greeting.
        oLinks.Add(member, LINK_INTRODUCED, message.token);
        pHost->Flush();
    }
}

void CNetDriver::Welcome(ENetPeer* peer) {
    // The welcome is queued before Announce lets the game send to this peer. Should game packets
    // still arrive first, the other side holds them as early ones.
    SendControl(peer, {CONTROL_WELCOME, 0, 0, 0});
    pHost->Flush();
    Announce(peer);
}

// Allows a connection the host asked for only to an address that fits the host's own and the
// settings, that has no link yet, and while fewer than MAX_INTRODUCED_PEERS links are introduced
// ones.
bool CNetDriver::MayConnectTo(const ENetAddress& to) {
    if (!pHostLink || !IsPeerAddress(to, pHostLink->address, oSettings))
        return false;
    size_t introduced = 0;
    for (ENetPeer* peer : oLinks.All()) {
        if (peer->address.host == to.host && peer->address.port == to.port)
            return false;
        introduced += oLinks.Find(peer)->role == LINK_INTRODUCED ? 1 : 0;
    }
    return introduced < MAX_INTRODUCED_PEERS;
}

ENetPeer* CNetDriver::IncomingWithToken(uint64_t token) {
    for (ENetPeer* peer : oLinks.All()) {
        const SPeerLink* link = oLinks.Find(peer);
        // The id check leaves out callers that were already welcomed.
        if (link->role == LINK_INCOMING && link->id == 0 && link->token == token)
            return peer;
    }
    return nullptr;
}

// For peers the game does not know: the link goes first, so nothing is reported. Unlike
// Disconnect, this does not wait for packets still queued. The reason reaches the other side as
// the data of its disconnection.
void CNetDriver::Refuse(ENetPeer* peer, uint32_t reason) {
    oLinks.Forget(peer);
    oSendQueues.Drop(peer);
    enet_peer_disconnect_now(peer, reason);
}

// A token beyond the limit is not noted, so a greeting that carries it waits until
// DropStaleIntroductions ends that link.
void CNetDriver::Expect(uint64_t token) {
    // A host tells of a few members at a time; more is someone's flood.
    if (mExpected.size() < MAX_EXPECTED_TOKENS)
        mExpected[token] = std::chrono::steady_clock::now();
}

void CNetDriver::DropStaleIntroductions() {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::milliseconds timeout(oSettings.timeoutMs);
    // This bounds how long Broadcast and Send hold packets back: a member that never greets delays
    // them by about timeoutMs.
    std::erase_if(mExpected, [&](const auto& expected) { return now - expected.second > timeout; });
    std::erase_if(mIntroductions,
                  [&](const auto& introduction) { return now - introduction.second.since > timeout; });
    for (ENetPeer* peer : oLinks.All()) {
        const SPeerLink* link = oLinks.Find(peer);
        if (link->id != 0 || now - link->since <= timeout)
            continue;
        // The host or the newcomer connected but never welcomed us.
        DropUnwelcomed(peer, link->address);
    }
}

// If member A leaves while newcomer C may still await its greeting, C is sent GONE with A's token,
// or it would hold its packets until the time-out. If C itself leaves, its entries are just
// removed.
void CNetDriver::ForgetIntroductions(ENetPeer* gone) {
    bool told = false;
    for (auto introduction = mIntroductions.begin(); introduction != mIntroductions.end();) {
        const SIntroduction& pair = introduction->second;
        if (pair.member == gone && pair.newcomer != gone) {
            SendControl(pair.newcomer, {CONTROL_GONE, 0, 0, introduction->first});
            told = true;
        }
        if (pair.member == gone || pair.newcomer == gone)
            introduction = mIntroductions.erase(introduction);
        else
            ++introduction;
    }
    if (told)
        pHost->Flush();
}

void CNetDriver::DropUnwelcomed(ENetPeer* peer, const std::string& address) {
    // Fail comes before Refuse because the address may refer to text inside the link, which Refuse
    // removes.
    if (peer == pHostLink) {
        pHostLink = nullptr;
        Fail(NET_ERROR_NO_SERVER, address);
    }
    Refuse(peer, 0);
}

bool CNetDriver::OnRawDatagram(const ENetAddress& from, const uint8_t* data, size_t size) {
    // A probe is used up here even when no answer goes out; anything else is offered to the
    // browser as an answer to our own probes.
    if (IsProbe(data, size)) {
        if (bServing && bAnnounced)
            if (const auto answer = EncodeAnswer(oServerInfo))
                pHost->SendRaw(from, *answer);
        return true;
    }
    return oBrowser.TakeAnswer(from, data, size);
}

void CNetDriver::SendControl(ENetPeer* peer, const SControlMessage& message) {
    const std::vector<uint8_t> bytes = EncodeControl(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only once the send succeeds, so a failed one is destroyed here. The
    // message is only queued and leaves with the next flush or service.
    if (packet && enet_peer_send(peer, CONTROL_CHANNEL, packet) < 0)
        enet_packet_destroy(packet);
}

bool CNetDriver::SendGame(ENetPeer* peer, int kind, const std::vector<uint8_t>& bytes) {
    // A peer that takes too little is cut off, since skipping a packet would leave a hole in its
    // stream. With a limit of 1000 and 990 bytes queued, 9 more bytes and the kind byte still fit,
    // but 10 do not.
    if (oSendQueues.Queued(peer) + bytes.size() + 1 > NET_MAX_QUEUED_BYTES) {
        OnDisconnected(peer, 0);
        enet_peer_reset(peer);
        return false;
    }
    // Without source data ENet only allocates the packet, so the kind and the content are written
    // straight into it.
    ENetPacket* packet = enet_packet_create(nullptr, bytes.size() + 1, ENET_PACKET_FLAG_RELIABLE);
    if (!packet)
        return false;
    packet->data[0] = static_cast<enet_uint8>(kind);
    if (!bytes.empty())
        std::memcpy(packet->data + 1, bytes.data(), bytes.size());
    return oSendQueues.Send(peer, packet);
}

void CNetDriver::SendHeldPackets() {
    if (!pHost)
        return;
    // Receivers are looked up now, not when the packet was held: a broadcast also reaches members
    // announced since, and a direct packet for a peer that has gone is dropped.
    for (const SHeldPacket& held : vHeldPackets) {
        if (held.kind == NET_EVENT_BROADCAST_PACKET) {
            for (ENetPeer* peer : oLinks.Announced())
                SendGame(peer, held.kind, held.bytes);
        } else if (ENetPeer* to = oLinks.FindId(held.peer)) {
            SendGame(to, held.kind, held.bytes);
        }
    }
    vHeldPackets.clear();
    pHost->Flush();
}

void CNetDriver::Fail(int error, const std::string& address) {
    bActive = false;
    nError = error;
    // The peer is -1 because a connection that failed never got an id.
    oQueues.Push(NET_EVENT_CONNECT_FAILED, -1, address, {});
}
