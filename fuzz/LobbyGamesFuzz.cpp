// Reads arbitrary bytes as a message from the lobby to the online browse
// driver. A game entry the driver's reader takes must name a numeric IPv4
// host and a port, and its description must fit one lobby text again.

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "outside/network/online/LobbyGameEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SLobbyMessage message;
    SLobbyGame game;
    if (!ReadServerMessage(data, size, &message) || !ReadGameEntry(message, &game))
        return 0;
    in_addr parsed{};
    if (inet_pton(AF_INET, game.host.c_str(), &parsed) != 1 || game.port <= 0 || game.port > 0xFFFF)
        std::abort();
    if (!MakeGameAnnouncement(game.info))
        std::abort();
    return 0;
}
