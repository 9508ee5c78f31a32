#include "platform/gamespy/LobbyLink.h"

#include "platform/enet/FragmentClaims.h"
#include "platform/enet/HeldCommands.h"
#include "platform/enet/HostService.h"

namespace {

// A server that stopped answering is given up within a few seconds, not
// ENet's half a minute, so that the kit reports it while the player waits.
constexpr enet_uint32 TIMEOUT_MINIMUM_MS = 2000;
constexpr enet_uint32 TIMEOUT_MAXIMUM_MS = 4000;

bool StartEnet() {
    // ENet keeps nothing per process on this system that would need ending.
    static const bool started = enet_initialize() == 0;
    return started;
}

}  // namespace

std::unique_ptr<CLobbyLink> CLobbyLink::Connect(const SLobbyAddress& address,
                                                std::chrono::milliseconds limit) {
    if (!StartEnet())
        return nullptr;
    ENetAddress server{};
    if (enet_address_set_host(&server, address.host.c_str()) != 0)
        return nullptr;
    server.port = address.port;
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host)
        return nullptr;
    host->maximumPacketSize = MAX_PACKET_BYTES;
    host->maximumWaitingData = WAITING_PACKETS * MAX_PACKET_BYTES;
    host->intercept = &DropOverclaimingFragments;
    ENetPeer* peer = enet_host_connect(host, &server, 1, 0);
    if (!peer) {
        enet_host_destroy(host);
        return nullptr;
    }
    enet_peer_timeout(peer, 0, TIMEOUT_MINIMUM_MS, TIMEOUT_MAXIMUM_MS);
    std::unique_ptr<CLobbyLink> link(new CLobbyLink(host, peer));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ServiceEnetHost(host, &event, 10) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
                return link;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                break;
        }
        if (link->LoseHoldingTooMany())
            break;
    }
    return nullptr;
}

CLobbyLink::~CLobbyLink() {
    Close();
    enet_host_destroy(pHost);
}

void CLobbyLink::Close() {
    if (!pPeer)
        return;
    // The server learns of the end at once rather than by its time-out.
    enet_peer_disconnect_now(pPeer, 0);
    pPeer = nullptr;
}

void CLobbyLink::Send(const SLobbyMessage& message) {
    if (!pPeer)
        return;
    const std::vector<uint8_t> bytes = WriteLobbyMessage(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(pPeer, 0, packet) != 0)
        enet_packet_destroy(packet);
    enet_host_flush(pHost);
}

CLobbyLink::EReceived CLobbyLink::Receive(SLobbyMessage* message, enet_uint32 waitMs) {
    ENetEvent event;
    const bool serviced = pPeer && ServiceEnetHost(pHost, &event, waitMs) > 0;
    // What the read brought before the server went past its bound is still
    // the kit's; the next call says the connection has ended.
    const EReceived received = TakeEvents(serviced ? &event : nullptr, message);
    return LoseHoldingTooMany() && received == NOTHING ? CLOSED : received;
}

bool CLobbyLink::LoseHoldingTooMany() {
    bool lost = false;
    CutOffHoldingTooMany(pHost, [this, &lost](ENetPeer*) {
        Close();
        lost = true;
    });
    return lost;
}

CLobbyLink::EReceived CLobbyLink::ReceiveRead(SLobbyMessage* message) {
    ENetEvent event;
    return TakeEvents(pPeer && enet_host_check_events(pHost, &event) > 0 ? &event : nullptr, message);
}

CLobbyLink::EReceived CLobbyLink::TakeEvents(ENetEvent* event, SLobbyMessage* message) {
    for (; event && pPeer; event = enet_host_check_events(pHost, event) > 0 ? event : nullptr) {
        if (event->type == ENET_EVENT_TYPE_DISCONNECT) {
            pPeer = nullptr;
            break;
        }
        if (event->type != ENET_EVENT_TYPE_RECEIVE)
            continue;
        const bool read = ReadServerMessage(event->packet->data, event->packet->dataLength, message);
        enet_packet_destroy(event->packet);
        if (!read) {
            Close();
            break;
        }
        return MESSAGE;
    }
    return pPeer ? NOTHING : CLOSED;
}
