#include "outside/network/NetDriver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kavio/IDataStream.h"
#include "outside/network/INetAddress.h"

namespace {

// Clients get ports of their own from here, as a system would give them.
constexpr int FIRST_CLIENT_PORT = 50000;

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

std::vector<CNetDriver*>& CNetDriver::Hosts() {
    static std::vector<CNetDriver*> hosts;
    return hosts;
}

CNetDriver::~CNetDriver() { Shutdown(); }

bool CNetDriver::Init(int version, int port, bool client) {
    Shutdown();
    static int nextClientPort = FIRST_CLIENT_PORT;
    nVersion = version;
    bClient = client;
    nPort = client ? nextClientPort++ : port;
    nError = NET_ERROR_NONE;
    return true;
}

std::string CNetDriver::GetAddressText() const { return "127.0.0.1:" + std::to_string(nPort); }

bool CNetDriver::Connect(INetAddress* address, IDataStream* /*greeting*/) {
    if (!bClient || pHost)
        return false;
    const int port = PortOf(address);
    const auto found = std::find_if(Hosts().begin(), Hosts().end(), [&](CNetDriver* host) {
        return host->nPort == port && host->bAccepting;
    });
    if (found == Hosts().end() || (*found)->nVersion != nVersion) {
        nError = found == Hosts().end() ? NET_ERROR_NO_SERVER : NET_ERROR_WRONG_VERSION;
        vMainQueue.push_back({NET_EVENT_CONNECT_FAILED, -1, address ? address->GetText() : "", {}});
        return true;
    }
    CNetDriver* host = *found;
    std::vector<CNetDriver*> others;
    for (const auto& [peer, link] : host->mPeers)
        others.push_back(link.driver);
    pHost = host;
    bActive = true;
    nError = NET_ERROR_NONE;
    Link(this, host);
    for (CNetDriver* other : others)
        Link(this, other);
    return true;
}

void CNetDriver::Link(CNetDriver* first, CNetDriver* second) {
    const int firstPeer = first->nNextPeer++;
    const int secondPeer = second->nNextPeer++;
    first->mPeers[firstPeer] = {second, secondPeer};
    second->mPeers[secondPeer] = {first, firstPeer};
    first->vMainQueue.push_back({NET_EVENT_CONNECTED, firstPeer, second->GetAddressText(), {}});
    second->vMainQueue.push_back({NET_EVENT_CONNECTED, secondPeer, first->GetAddressText(), {}});
}

void CNetDriver::Unlink(int peer, bool tellPeer) {
    const auto found = mPeers.find(peer);
    if (found == mPeers.end())
        return;
    const SLink link = found->second;
    mPeers.erase(found);
    mPeerLags.erase(peer);
    if (pHost == link.driver) {
        pHost = nullptr;
        bActive = false;
    }
    CNetDriver* remote = link.driver;
    remote->mPeers.erase(link.remotePeer);
    remote->mPeerLags.erase(link.remotePeer);
    if (remote->pHost == this) {
        remote->pHost = nullptr;
        remote->bActive = false;
        remote->nError = NET_ERROR_CONNECTION_LOST;
    }
    if (tellPeer)
        remote->vMainQueue.push_back({NET_EVENT_DISCONNECTED, link.remotePeer, GetAddressText(), {}});
}

bool CNetDriver::StartServer() {
    if (bClient)
        return false;
    if (!bServing)
        Hosts().push_back(this);
    bServing = true;
    bActive = true;
    return true;
}

void CNetDriver::SetServerInfo(const SNetServerInfo& info) {
    oServerInfo = info;
    bAnnounced = true;
}

void CNetDriver::Shutdown() {
    while (!mPeers.empty())
        Unlink(mPeers.begin()->first, true);
    std::erase(Hosts(), this);
    bServing = false;
    bAccepting = false;
    bAnnounced = false;
    bActive = false;
    pHost = nullptr;
    vMainQueue.clear();
    mQueues.clear();
    vFoundServers.clear();
}

bool CNetDriver::EnumerateServers(int index, INetAddress* address, int* /*flag*/, float* value,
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

void CNetDriver::RefreshServers() {
    vFoundServers.clear();
    for (CNetDriver* host : Hosts())
        if (host->bAnnounced)
            vFoundServers.push_back({host->nPort, host->oServerInfo});
}

void CNetDriver::Broadcast(IDataStream* stream) {
    const std::vector<uint8_t> packet = StreamContent(stream);
    for (const auto& [peer, link] : mPeers)
        link.driver->Deliver(NET_EVENT_BROADCAST_PACKET, link.remotePeer, GetAddressText(), packet);
}

bool CNetDriver::Send(int peer, IDataStream* stream) {
    const auto found = mPeers.find(peer);
    if (found == mPeers.end())
        return false;
    found->second.driver->Deliver(NET_EVENT_DIRECT_PACKET, found->second.remotePeer, GetAddressText(),
                                  StreamContent(stream));
    return true;
}

void CNetDriver::Disconnect(int peer) { Unlink(peer, true); }

float CNetDriver::GetPeerLag(int peer) {
    const auto found = mPeerLags.find(peer);
    return found != mPeerLags.end() ? found->second : 0.0f;
}

void CNetDriver::Deliver(int kind, int fromPeer, const std::string& fromAddress,
                         const std::vector<uint8_t>& packet) {
    const auto route = packet.empty() ? mRoutes.end() : mRoutes.find(packet[0]);
    std::deque<SEvent>& queue = route != mRoutes.end() ? mQueues[route->second] : vMainQueue;
    queue.push_back({kind, fromPeer, fromAddress, packet});
}

bool CNetDriver::TakeEvent(std::deque<SEvent>& queue, int* kind, int* peer, char* address,
                           IDataStream* stream) {
    if (queue.empty())
        return false;
    const SEvent event = std::move(queue.front());
    queue.pop_front();
    if (kind)
        *kind = event.kind;
    if (peer)
        *peer = event.peer;
    if (address) {
        const size_t length = std::min(event.address.size(), static_cast<size_t>(NET_ADDRESS_TEXT_SIZE - 1));
        std::memcpy(address, event.address.data(), length);
        address[length] = '\0';
    }
    if (stream) {
        stream->SetSize(0);
        stream->Seek(0, SEEK_ORIGIN_BASE);
        stream->Write(event.packet.data(), static_cast<int>(event.packet.size()));
        stream->Seek(0, SEEK_ORIGIN_BASE);
    }
    return true;
}

bool CNetDriver::ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) {
    return TakeEvent(vMainQueue, kind, peer, address, stream);
}

void CNetDriver::RouteCodes(int queue, const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes)
        mRoutes[code] = queue;
}

bool CNetDriver::Receive(int* kind, int* peer, char* address, IDataStream* stream, int queue) {
    return TakeEvent(mQueues[queue], kind, peer, address, stream);
}
