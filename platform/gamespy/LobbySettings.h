#pragma once
// Where the online kit finds its lobby and the title key it proves itself
// with, both read from the environment when asked. OSTENVAL_LOBBY is
// "host:port" or "host" (the port then 9089), 127.0.0.1:9089 when unset:
// nothing leaves the machine unless the setting says so. OSTENVAL_LOBBY_KEY
// is the title key; it has no built-in value.

#include <cstdint>
#include <string>

constexpr uint16_t LOBBY_DEFAULT_PORT = 9089;

struct SLobbyAddress {
    std::string host;
    uint16_t port = 0;
};

// False when the setting is not a host with an optional port from 1 to 65535.
bool ReadLobbyAddress(SLobbyAddress* address);
// Empty when the setting is unset.
std::string ReadLobbyTitleKey();
