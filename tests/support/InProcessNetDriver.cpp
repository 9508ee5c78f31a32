/*
 * Links drivers by plain pointers. A started server enters a static list, Connect searches that
 * list by port, and each link is a pair of entries, one in each driver's peer map, holding the
 * other driver and the id it uses for this one. Sending follows the entry and pushes a copy of the
 * stream into the remote queue, which the remote empties with its own Receive calls. A server is
 * reachable only after both StartServer and StartAccepting, and is listed only after StartServer,
 * SetServerInfo and a later RefreshServers.
 */
#include "tests/support/InProcessNetDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kavio/IDataStream.h"
#include "outside/network/INetAddress.h"

namespace {

// Clients get ports of their own from here, as a system would give them.
constexpr int FIRST_CLIENT_PORT = 50000;

// Reads the whole stream whatever its position and then puts the position back, so the caller can
// go on using it. A null stream gives an empty packet, and a negative size or read count is taken
// as 0.
std::vector<uint8_t> StreamContent(IDataStream* stream) {
    if (!stream)
        return {};
    const int position = stream->GetPos();
    std::vector<uint8_t> packet(static_cast<size_t>(std::max(stream->GetSize(), 0)));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    packet.resize(
        static_cast<size_t>(std::max(stream->Read(packet.data(), static_cast<int>(packet.size())), 0)));
    stream->Seek(position, SEEK_ORIGIN_BASE);
    return packet;
}

// The port after the last colon of "host:port"; 0 when there is none.
int PortOf(INetAddress* address) {
    const char* text = address ? address->GetText() : nullptr;
    const char* colon = text ? std::strrchr(text, ':') : nullptr;
    return colon ? std::atoi(colon + 1) : 0;
}

}  // namespace

// Pointers without ownership; Shutdown, which the destructor calls too, takes a driver out before
// it goes away.
std::vector<CInProcessNetDriver*>& CInProcessNetDriver::Hosts() {
    static std::vector<CInProcessNetDriver*> hosts;
    return hosts;
}

CInProcessNetDriver::~CInProcessNetDriver() { Shutdown(); }

bool CInProcessNetDriver::Init(int version, int port, bool client) {
    Shutdown();
    // Shared by every driver of the process and never reset: the first client gets 50000, the next
    // 50001. The port argument counts only for servers.
    static int nextClientPort = FIRST_CLIENT_PORT;
    nVersion = version;
    bClient = client;
    nPort = client ? nextClientPort++ : port;
    nError = NET_ERROR_NONE;
    return true;
}

std::string CInProcessNetDriver::GetAddressText() const { return "127.0.0.1:" + std::to_string(nPort); }

// True means that an attempt was made, not that it succeeded: a missing server or another version
// gives a failure event with peer -1 and an error code. False is for a driver that is no client or
// already has a host.
bool CInProcessNetDriver::Connect(INetAddress* address, IDataStream* /*greeting*/) {
    if (!bClient || pHost)
        return false;
    const int port = PortOf(address);
    const auto found = std::find_if(Hosts().begin(), Hosts().end(), [&](CInProcessNetDriver* host) {
        return host->nPort == port && host->bAccepting;
    });
    if (found == Hosts().end() || (*found)->nVersion != nVersion) {
        nError = found == Hosts().end() ? NET_ERROR_NO_SERVER : NET_ERROR_WRONG_VERSION;
        oQueues.Push(NET_EVENT_CONNECT_FAILED, -1, address ? address->GetText() : "", {});
        return true;
    }
    CInProcessNetDriver* host = *found;
    // Taken before the client is linked to the host, or the list would hold the client and link it
    // to itself.
    std::vector<CInProcessNetDriver*> others;
    for (const auto& [peer, link] : host->mPeers)
        others.push_back(link.driver);
    pHost = host;
    bActive = true;
    nError = NET_ERROR_NONE;
    Link(this, host);
    for (CInProcessNetDriver* other : others)
        Link(this, other);
    return true;
}

// Each side numbers its peers itself, from 1. When B joins host H after A, all of them new, H
// knows B as 2, B knows H as 1 and A as 2, and A knows B as 2.
void CInProcessNetDriver::Link(CInProcessNetDriver* first, CInProcessNetDriver* second) {
    const int firstPeer = first->nNextPeer++;
    const int secondPeer = second->nNextPeer++;
    first->mPeers[firstPeer] = {second, secondPeer};
    second->mPeers[secondPeer] = {first, firstPeer};
    first->oQueues.Push(NET_EVENT_CONNECTED, firstPeer, second->GetAddressText(), {});
    second->oQueues.Push(NET_EVENT_CONNECTED, secondPeer, first->GetAddressText(), {});
}

void CInProcessNetDriver::Unlink(int peer, bool tellPeer) {
    const auto found = mPeers.find(peer);
    if (found == mPeers.end())
        return;
    // A copy, since the erase below destroys the map's entry.
    const SLink link = found->second;
    mPeers.erase(found);
    mPeerLags.erase(peer);
    if (pHost == link.driver) {
        pHost = nullptr;
        bActive = false;
    }
    CInProcessNetDriver* remote = link.driver;
    remote->mPeers.erase(link.remotePeer);
    remote->mPeerLags.erase(link.remotePeer);
    // Only a client whose host dropped it gets the error; one that leaves by itself just becomes
    // inactive.
    if (remote->pHost == this) {
        remote->pHost = nullptr;
        remote->bActive = false;
        remote->nError = NET_ERROR_CONNECTION_LOST;
    }
    if (tellPeer)
        remote->oQueues.Push(NET_EVENT_DISCONNECTED, link.remotePeer, GetAddressText(), {});
}

bool CInProcessNetDriver::StartServer() {
    if (bClient)
        return false;
    if (!bServing)
        Hosts().push_back(this);
    bServing = true;
    bActive = true;
    return true;
}

void CInProcessNetDriver::SetServerInfo(const SNetServerInfo& info) {
    oServerInfo = info;
    bAnnounced = true;
}

void CInProcessNetDriver::Shutdown() {
    // Unlink erases the entry, so begin() is read anew each time.
    while (!mPeers.empty())
        Unlink(mPeers.begin()->first, true);
    std::erase(Hosts(), this);
    bServing = false;
    bAccepting = false;
    bAnnounced = false;
    bActive = false;
    pHost = nullptr;
    oQueues.Clear();
    vFoundServers.clear();
}

bool CInProcessNetDriver::EnumerateServers(int index, INetAddress* address, int* /*flag*/, float* value,
                                           SNetServerInfo* description) {
    if (index < 0 || index >= static_cast<int>(vFoundServers.size()))
        return false;
    const SFoundServer& server = vFoundServers[static_cast<size_t>(index)];
    if (address)
        address->Resolve("127.0.0.1", server.port);
    if (value)
        *value = 0.0f;
    if (description)
        *description = server.info;
    return true;
}

// Copies the announced info, so a server's later changes show only after another refresh.
void CInProcessNetDriver::RefreshServers() {
    vFoundServers.clear();
    for (CInProcessNetDriver* host : Hosts())
        if (host->bAnnounced)
            vFoundServers.push_back({host->nPort, host->oServerInfo});
}

void CInProcessNetDriver::Broadcast(IDataStream* stream) {
    const std::vector<uint8_t> packet = StreamContent(stream);
    for (const auto& [peer, link] : mPeers)
        link.driver->oQueues.Push(NET_EVENT_BROADCAST_PACKET, link.remotePeer, GetAddressText(), packet);
}

bool CInProcessNetDriver::Send(int peer, IDataStream* stream) {
    const auto found = mPeers.find(peer);
    if (found == mPeers.end())
        return false;
    found->second.driver->oQueues.Push(NET_EVENT_DIRECT_PACKET, found->second.remotePeer, GetAddressText(),
                                       StreamContent(stream));
    return true;
}

void CInProcessNetDriver::Disconnect(int peer) { Unlink(peer, true); }

float CInProcessNetDriver::GetPeerLag(int peer) {
    const auto found = mPeerLags.find(peer);
    return found != mPeerLags.end() ? found->second : 0.0f;
}

bool CInProcessNetDriver::ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) {
    return oQueues.TakeMain(kind, peer, address, stream);
}

void CInProcessNetDriver::RouteCodes(int queue, const std::vector<uint8_t>& codes) {
    oQueues.Route(queue, codes);
}

bool CInProcessNetDriver::Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) {
    return oQueues.Take(queue, kind, peer, address, stream);
}
