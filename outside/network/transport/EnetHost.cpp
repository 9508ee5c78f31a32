/*
 * Wraps one ENet host and shows its raw datagrams to a handler first. Create configures the host,
 * and the constructor registers it before installing Intercept, which ENet calls on receipt and
 * which finds the owner by host pointer. Poll and LetPeersGo both drive the host through
 * ServiceEnetHost, so the handler can run inside either. The destructor unregisters the host
 * before destroying it.
 */
#include "outside/network/transport/EnetHost.h"

#include <map>
#include <mutex>

#include "platform/enet/FragmentClaims.h"
#include "platform/enet/HeldCommands.h"
#include "platform/enet/HostService.h"

namespace {

// The game packets' channel and the control messages' one.
constexpr size_t CHANNEL_COUNT = 2;
// Room for every member of a game and a few connections being refused.
constexpr size_t PEER_COUNT = 64;
static_assert(CEnetHost::ADDRESS_PEERS < PEER_COUNT);

std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::map<ENetHost*, CEnetHost*>& Registry() {
    static std::map<ENetHost*, CEnetHost*> owners;
    return owners;
}

// A failed start is remembered: no later Create tries again.
bool StartEnet() {
    // ENet keeps nothing per process on this system that would need ending.
    static const bool started = enet_initialize() == 0;
    return started;
}

}  // namespace

std::unique_ptr<CEnetHost> CEnetHost::Create(const ENetAddress* address, size_t maxPacketBytes,
                                             RawHandler handler) {
    if (!StartEnet())
        return nullptr;
    ENetHost* host = enet_host_create(address, PEER_COUNT, CHANNEL_COUNT, 0, 0);
    if (!host)
        return nullptr;
    host->maximumPacketSize = maxPacketBytes;
    // With maxPacketBytes at 65536, a peer may have 262144 bytes waiting.
    host->maximumWaitingData = CEnetHost::WAITING_PACKETS * maxPacketBytes;
    host->duplicatePeers = ADDRESS_PEERS;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_BROADCAST, 1);
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<CEnetHost>(new CEnetHost(host, std::move(handler)));
}

CEnetHost::CEnetHost(ENetHost* host, RawHandler handler) : pHost(host), pHandler(std::move(handler)) {
    {
        const std::lock_guard<std::mutex> guard(RegistryLock());
        Registry()[pHost] = this;
    }
    pHost->intercept = &CEnetHost::Intercept;
}

CEnetHost::~CEnetHost() {
    {
        const std::lock_guard<std::mutex> guard(RegistryLock());
        Registry().erase(pHost);
    }
    enet_host_destroy(pHost);
}

bool CEnetHost::Poll(ENetEvent* event) { return ServiceEnetHost(pHost, event, 0) > 0; }

bool CEnetHost::SendRaw(const ENetAddress& to, const std::vector<uint8_t>& bytes) {
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    // ENet's send gives 0 when the socket would block and a negative number on error; neither
    // matches the size of a non-empty datagram.
    return enet_socket_send(pHost->socket, &to, &buffer, 1) == static_cast<int>(bytes.size());
}

int ENET_CALLBACK CEnetHost::Intercept(ENetHost* host, ENetEvent* event) {
    if (DropOverclaimingFragments(host, event))
        return 1;
    // The lock covers only the lookup. The handler runs after its release, so it may itself create
    // or destroy another CEnetHost without deadlock.
    CEnetHost* owner = nullptr;
    {
        const std::lock_guard<std::mutex> guard(RegistryLock());
        const auto found = Registry().find(host);
        owner = found != Registry().end() ? found->second : nullptr;
    }
    if (!owner || !owner->pHandler)
        return 0;
    // 1 tells ENet the datagram is dealt with; 0 lets it parse the bytes as its own protocol.
    return owner->pHandler(host->receivedAddress, host->receivedData, host->receivedDataLength) ? 1 : 0;
}

void CEnetHost::LetPeersGo(std::chrono::milliseconds limit, const std::function<void(ENetPeer*)>& leave,
                           const std::function<void()>& step) {
    const auto connected = [this] {
        for (size_t i = 0; i < pHost->peerCount; ++i) {
            if (pHost->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < pHost->peerCount; ++i) {
        if (pHost->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
            leave(&pHost->peers[i]);
    }
    constexpr enet_uint32 STEP_MS = 5;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ENetEvent event;
    // With a limit of 0, leave has still run for each connected peer, but this loop never does.
    while (connected() && std::chrono::steady_clock::now() < deadline) {
        // Runs before the service call so that packets it queues can go out in the same round.
        step();
        if (ServiceEnetHost(pHost, &event, STEP_MS) > 0) {
            // A receive event hands the packet to the caller, so dropping it means destroying it.
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            // One that comes now leaves with the others.
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                leave(event.peer);
        }
        // A peer kept until what waits for it has gone is bounded as ever
        // in what it has ENet hold meanwhile.
        CutOffHoldingTooMany(pHost, [](ENetPeer* peer) { enet_peer_disconnect_now(peer, 0); });
    }
}
