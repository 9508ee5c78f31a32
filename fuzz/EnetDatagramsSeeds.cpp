// Writes the starting corpus of the ENet datagrams fuzz target: what a real
// ENet client sends a host on loopback as it connects and sends packets
// reliable and not, whole and in fragments, one datagram per file, into the
// folder given as the only argument.

#include <enet/enet.h>

#include <chrono>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"

namespace {

std::vector<Bytes> gReceived;

int ENET_CALLBACK Record(ENetHost* host, ENetEvent*) {
    gReceived.emplace_back(host->receivedData, host->receivedData + host->receivedDataLength);
    return 0;
}

// Services both hosts until `done` holds, or a few seconds have passed;
// counts the packets the host receives.
template <class Done>
bool ServiceUntil(ENetHost* host, ENetHost* client, size_t* received, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    ENetEvent event;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        while (enet_host_service(client, &event, 1) > 0) {
        }
        while (enet_host_service(host, &event, 1) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                ++*received;
                enet_packet_destroy(event.packet);
            }
    }
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty() || enet_initialize() != 0)
        return 2;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetHost* host = enet_host_create(&address, 1, 2, 0, 0);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    if (!host || !client)
        return 1;
    enet_socket_get_address(host->socket, &address);
    host->intercept = &Record;
    ENetPeer* peer = enet_host_connect(client, &address, 2, 0);
    size_t received = 0;
    if (!peer ||
        !ServiceUntil(host, client, &received, [&] { return peer->state == ENET_PEER_STATE_CONNECTED; }))
        return 1;
    const std::vector<uint8_t> fragmented(5000, 0x5A);
    const struct {
        size_t bytes;
        enet_uint32 flags;
    } packets[] = {{3, ENET_PACKET_FLAG_RELIABLE},
                   {3, 0},
                   {3, ENET_PACKET_FLAG_UNSEQUENCED},
                   {fragmented.size(), ENET_PACKET_FLAG_RELIABLE},
                   {fragmented.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT}};
    for (const auto& packet : packets) {
        ENetPacket* sent = enet_packet_create(fragmented.data(), packet.bytes, packet.flags);
        if (enet_peer_send(peer, 1, sent) != 0)
            enet_packet_destroy(sent);
    }
    if (!ServiceUntil(host, client, &received, [&] { return received == std::size(packets); }))
        return 1;
    for (size_t i = 0; i < gReceived.size(); ++i)
        WriteSeed(folder, "datagram" + std::to_string(i) + ".bin", gReceived[i]);
    enet_host_destroy(client);
    enet_host_destroy(host);
    return 0;
}
