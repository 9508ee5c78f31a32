#pragma once
// A hosted game as the lobby lists it: the description a host announces, in
// the form of the LAN answer (wire/ServerAnswer.h), and the lobby's entry for
// it, which adds where the lobby saw the host connect from. The entry is
// outside data: it is read whole or refused.

#include <cstdint>
#include <optional>
#include <string>

#include "outside/network/INetDriver.h"
#include "platform/gamespy/LobbyProtocol.h"

struct SLobbyGame {
    std::string host;
    int port = 0;
    SNetServerInfo info;
};

// The announcement of the description; nothing when it does not fit one
// lobby text.
std::optional<SLobbyMessage> MakeGameAnnouncement(const SNetServerInfo& info);
// False when the message is not a game entry with a numeric IPv4 host, a
// port from 1 to 65535 and a well-formed description.
bool ReadGameEntry(const SLobbyMessage& message, SLobbyGame* game);
