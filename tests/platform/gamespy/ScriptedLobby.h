#pragma once
// A lobby whose messages the test writes, on a thread of its own so that a
// kit's or a driver's connection wait is answered. It takes one connection,
// accepts its title, login and join as a lobby of ours would, and counts
// its list requests; everything else it sends is the test's.

#include <enet/enet.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gamespy/LobbyProtocol.h"
#include "tests/outside/network/NetTestSupport.h"

class CScriptedLobby {
public:
    CScriptedLobby() {
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(FreeUdpPort());
        pHost =
            address.port != 0 && enet_initialize() == 0 ? enet_host_create(&address, 1, 1, 0, 0) : nullptr;
        if (pHost)
            oThread = std::jthread([this](std::stop_token stop) { Serve(stop); });
    }
    ~CScriptedLobby() {
        oThread = {};
        if (pHost)
            enet_host_destroy(pHost);
    }
    CScriptedLobby(const CScriptedLobby&) = delete;
    CScriptedLobby& operator=(const CScriptedLobby&) = delete;

    // "host:port"; empty when the lobby could not start.
    std::string Address() const {
        return pHost ? "127.0.0.1:" + std::to_string(pHost->address.port) : std::string();
    }
    int ListRequests() {
        const std::lock_guard<std::mutex> guard(oLock);
        return nListRequests;
    }
    void Send(const SLobbyMessage& message) {
        const std::lock_guard<std::mutex> guard(oLock);
        SendLocked(message);
        enet_host_flush(pHost);
    }
    // Whether the connection has acknowledged all that was sent: it has read it.
    bool AllRead() {
        const std::lock_guard<std::mutex> guard(oLock);
        return pPeer && pPeer->reliableDataInTransit == 0 && enet_list_empty(&pPeer->outgoingCommands);
    }

private:
    void Serve(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            {
                const std::lock_guard<std::mutex> guard(oLock);
                ENetEvent event;
                while (enet_host_service(pHost, &event, 0) > 0)
                    Take(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Take(const ENetEvent& event) {
        if (event.type == ENET_EVENT_TYPE_CONNECT)
            pPeer = event.peer;
        if (event.type != ENET_EVENT_TYPE_RECEIVE)
            return;
        SLobbyMessage message;
        const bool read = ReadKitMessage(event.packet->data, event.packet->dataLength, &message);
        enet_packet_destroy(event.packet);
        if (!read)
            return;
        if (message.type == LOBBY_GAME_LIST)
            ++nListRequests;
        if (message.type == LOBBY_TITLE)
            SendLocked({LOBBY_TITLE_ANSWER, 1, {}});
        if (message.type == LOBBY_LOGIN)
            SendLocked({LOBBY_LOGIN_ANSWER, LOBBY_LOGIN_DONE, message.fields});
        if (message.type == LOBBY_JOIN)
            SendLocked({LOBBY_JOINED, 0, {}});
    }
    void SendLocked(const SLobbyMessage& message) {
        const std::vector<uint8_t> bytes = WriteLobbyMessage(message);
        if (pPeer)
            enet_peer_send(pPeer, 0,
                           enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    ENetHost* pHost = nullptr;
    ENetPeer* pPeer = nullptr;
    int nListRequests = 0;
    std::mutex oLock;
    std::jthread oThread;
};
