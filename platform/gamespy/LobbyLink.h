#pragma once
// The online kit's one connection to the lobby server: an ENet client host
// and its peer. Messages go out whole and reliable; what comes back is read
// by the kit's side of the lobby protocol, and a message it refuses ends the
// connection as the server going away would. A datagram whose fragments
// claim more than their packets' bytes need is dropped before ENet reads it.

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/gamespy/LobbyProtocol.h"
#include "platform/gamespy/LobbySettings.h"

class CLobbyLink {
public:
    enum EReceived { NOTHING, MESSAGE, CLOSED };

    // Room for the longest message the protocol allows.
    static constexpr size_t MAX_PACKET_BYTES = 64 * 1024;
    // What ENet may hold of the server's messages on their way in, counted
    // whole from their first fragment until the kit takes them: a few of the
    // longest, twice at least the server's span of what it has not seen
    // acknowledged, so that a loss costs the server a resend, never the
    // connection, and a kit that reads as it thinks is not held up.
    static constexpr size_t WAITING_PACKETS = 4;

    // Connects and waits at most `limit` for the server to accept; null when
    // it did not.
    static std::unique_ptr<CLobbyLink> Connect(const SLobbyAddress& address, std::chrono::milliseconds limit);
    ~CLobbyLink();
    CLobbyLink(const CLobbyLink&) = delete;
    CLobbyLink& operator=(const CLobbyLink&) = delete;

    void Send(const SLobbyMessage& message);
    // The next message after one read of the socket, waiting at most
    // `waitMs` for it. CLOSED once the connection has ended, and for ever
    // after.
    EReceived Receive(SLobbyMessage* message, enet_uint32 waitMs);
    // The next message of those the reads so far brought, without reading
    // the socket again: a sender that floods cannot keep its reader here.
    EReceived ReceiveRead(SLobbyMessage* message);

private:
    CLobbyLink(ENetHost* host, ENetPeer* peer) : pHost(host), pPeer(peer) {}
    void Close();
    // Closes the connection when the server has ENet hold more of its
    // messages behind a gap than any sender of ours leaves there; whether it
    // did.
    bool LoseHoldingTooMany();
    // The message of `event`, or of the first of the events already read
    // after it that holds one; a null `event` when there was none.
    EReceived TakeEvents(ENetEvent* event, SLobbyMessage* message);

    ENetHost* pHost;
    ENetPeer* pPeer;
};
