/*
 * Converts between game descriptions and lobby messages. An announcement carries the encoded
 * description as its single text field; an entry coming back has the host and the description as
 * its two fields, with the port in the message number.
 */
#include "outside/network/online/LobbyGameEntry.h"

#include <arpa/inet.h>

#include "outside/network/wire/ServerAnswer.h"

namespace {

constexpr uint32_t MAX_PORT = 0xFFFF;

}  // namespace

std::optional<SLobbyMessage> MakeGameAnnouncement(const SNetServerInfo& info) {
    const std::optional<std::vector<uint8_t>> answer = EncodeAnswer(info);
    if (!answer || answer->size() > LOBBY_MAX_TEXT)
        return std::nullopt;
    return SLobbyMessage{LOBBY_GAME_SET, 0, {std::string(answer->begin(), answer->end())}};
}

bool ReadGameEntry(const SLobbyMessage& message, SLobbyGame* game) {
    if (message.type != LOBBY_GAME_ENTRY || message.fields.size() != 2 || message.number == 0 ||
        message.number > MAX_PORT)
        return false;
    in_addr parsed{};
    const std::string& host = message.fields[0];
    // inet_pton stops at the first NUL, so without the search a host with bytes after one would
    // pass and be kept whole.
    if (host.find('\0') != std::string::npos || inet_pton(AF_INET, host.c_str(), &parsed) != 1)
        return false;
    const std::string& description = message.fields[1];
    // Decoded into a local so that a refused entry leaves *game untouched.
    SNetServerInfo info;
    if (!DecodeAnswer(reinterpret_cast<const uint8_t*>(description.data()), description.size(), &info))
        return false;
    game->host = host;
    game->port = static_cast<int>(message.number);
    game->info = std::move(info);
    return true;
}
