#pragma once
// The driver that announces a game hosted through the online service (class
// 0x100D0004): StartServer opens the lobby's connection, every description
// set replaces the lobby's, and Shutdown withdraws it. The lobby lists the
// game under the address it saw this driver connect from, and drops it when
// the connection ends, so a host that dies leaves the list too.

#include <optional>

#include "outside/network/online/LobbyDriver.h"

class CLobbyAnnounceDriver : public CLobbyDriver {
public:
    // False when the lobby cannot be reached.
    bool StartServer() override;
    // A description too long for the lobby withdraws the game instead.
    void SetServerInfo(const SNetServerInfo& info) override;
    void Shutdown() override;

protected:
    void Take(const SLobbyMessage& /*message*/) override {}
};
