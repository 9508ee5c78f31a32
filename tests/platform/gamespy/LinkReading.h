#pragma once
// A test's kit link read as the kit reads it: one service of the socket, then
// every message that service brought.

#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"

// Gives `take` each message one service of the link brings; false once the
// link has closed.
template <typename F>
bool ReadLink(CLobbyLink& link, F take) {
    SLobbyMessage message;
    for (CLobbyLink::EReceived received = link.Receive(&message, 0);; received = link.ReceiveRead(&message)) {
        if (received != CLobbyLink::MESSAGE)
            return received != CLobbyLink::CLOSED;
        take(message);
    }
}
