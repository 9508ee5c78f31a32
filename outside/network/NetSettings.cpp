/*
 * Builds the network settings from environment variables, the numbers falling back on defaults
 * when unusable. ReadNetSettings takes them through a range-checking reader and cuts the browse
 * list at its commas; AddBrowsedHost appends each piece as an address or drops it. MapPort later
 * turns the game's two fixed ports into the configured ones. Nothing is cached here, so each read
 * looks at the environment anew.
 */
#include "outside/network/NetSettings.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "outside/network/INetDriver.h"

namespace {

// A decimal number within [low, high]; `fallback` for anything else.
constexpr long MIN_TIMEOUT_MS = 1000;

long ReadNumber(const char* name, long low, long high, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The text must be used up to its end: "8889x" stops at the x and gives the fallback. A number
    // too large for a long comes back clamped to the type's limit, which the range check rejects.
    return *end == '\0' && value >= low && value <= high ? value : fallback;
}

void AddBrowsedHost(std::string_view entry, std::vector<ENetAddress>* browse) {
    while (!entry.empty() && entry.front() == ' ')
        entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ')
        entry.remove_suffix(1);
    std::string host(entry);
    int port = 0;
    if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
        const std::string portText = host.substr(colon + 1);
        char* end = nullptr;
        const long parsed = std::strtol(portText.c_str(), &end, 10);
        // A colon demands a port from 1 to 65535: "host:" and "host:0" drop the entry, so a stored
        // port of 0 can only mean that none was given.
        if (portText.empty() || *end != '\0' || parsed <= 0 || parsed > 0xFFFF)
            return;
        port = static_cast<int>(parsed);
        host.resize(colon);
    }
    ENetAddress address{};
    if (host.empty() || enet_address_set_host(&address, host.c_str()) != 0)
        return;
    address.port = static_cast<enet_uint16>(port);
    browse->push_back(address);
}

}  // namespace

int SNetSettings::MapPort(int port) const {
    if (port == NET_GAME_PORT)
        return gamePort;
    if (port == NET_ONLINE_PORT)
        return onlinePort;
    return port;
}

SNetSettings ReadNetSettings() {
    SNetSettings settings;
    if (const char* bind = std::getenv("OSTENVAL_NET_BIND"); bind && *bind) {
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, bind) == 0)
            settings.bindHost = address.host;
    }
    settings.gamePort = static_cast<int>(ReadNumber("OSTENVAL_NET_GAME_PORT", 1, 0xFFFF, NET_GAME_PORT));
    settings.onlinePort =
        static_cast<int>(ReadNumber("OSTENVAL_NET_ONLINE_PORT", 1, 0xFFFF, NET_ONLINE_PORT));
    // ENet keeps a quiet link alive with a ping every half second: a shorter
    // silence than a second is no sign of a lost peer.
    settings.timeoutMs =
        static_cast<enet_uint32>(ReadNumber("OSTENVAL_NET_TIMEOUT", MIN_TIMEOUT_MS, 3600000, 30000));
    const char* browse = std::getenv("OSTENVAL_NET_BROWSE");
    std::string_view list = browse && *browse ? browse : "255.255.255.255";
    while (!list.empty()) {
        const size_t comma = list.find(',');
        AddBrowsedHost(list.substr(0, comma), &settings.browse);
        // Without a comma the piece above was the whole rest, and the empty view ends the loop.
        // "a,,b" yields an empty middle piece, which AddBrowsedHost drops.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return settings;
}
