/*
 * Reads the lobby's address and the title key from the environment anew on each call.
 */
#include "platform/gamespy/LobbySettings.h"

#include <charconv>
#include <cstdlib>

bool ReadLobbyAddress(SLobbyAddress* address) {
    const char* setting = std::getenv("OSTENVAL_LOBBY");
    const std::string text = setting && *setting ? setting : "127.0.0.1";
    // Without a colon this is npos, and substr then takes the whole text as the host.
    const size_t colon = text.rfind(':');
    address->host = text.substr(0, colon);
    address->port = LOBBY_DEFAULT_PORT;
    if (colon == std::string::npos)
        return !address->host.empty();
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    unsigned port = 0;
    const auto [end, error] = std::from_chars(first, last, port);
    // "host:" gives an error, "host:90x" stops before the end, and "host:70000" is out of range.
    if (error != std::errc() || end != last || port == 0 || port > 65535 || address->host.empty())
        return false;
    address->port = static_cast<uint16_t>(port);
    return true;
}

std::string ReadLobbyTitleKey() {
    const char* setting = std::getenv("OSTENVAL_LOBBY_KEY");
    return setting ? setting : "";
}
