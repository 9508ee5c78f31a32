#include "outside/network/discovery/ServerBrowser.h"

#include <algorithm>

#include "outside/network/transport/EnetHost.h"
#include "outside/network/wire/ServerAnswer.h"

namespace {

// Answers come from anyone who can reach the socket: a list beyond any LAN's
// games is someone's flood.
constexpr size_t MAX_FOUND = 256;

}  // namespace

void CServerBrowser::Refresh(CEnetHost* host, const std::vector<ENetAddress>& browse, int defaultPort,
                             std::chrono::milliseconds window) {
    vFound.clear();
    oProbed = std::chrono::steady_clock::now();
    oWindowEnd = oProbed + window;
    const std::vector<uint8_t> probe = EncodeProbe();
    for (ENetAddress address : browse) {
        if (address.port == 0)
            address.port = static_cast<enet_uint16>(defaultPort);
        // A probe the system refuses (a broadcast from a loopback address)
        // only finds nothing there.
        host->SendRaw(address, probe);
    }
    host->Flush();
}

bool CServerBrowser::TakeAnswer(const ENetAddress& from, const uint8_t* data, size_t size) {
    if (!IsAnswer(data, size))
        return false;
    const auto now = std::chrono::steady_clock::now();
    SNetServerInfo info;
    if (now > oWindowEnd || !DecodeAnswer(data, size, &info))
        return true;
    const float ping = std::chrono::duration<float>(now - oProbed).count();
    // A host probed twice (directly and by broadcast) is listed once.
    const auto same = std::find_if(vFound.begin(), vFound.end(), [&](const SFound& found) {
        return found.from.host == from.host && found.from.port == from.port;
    });
    if (same != vFound.end())
        same->info = std::move(info);
    else if (vFound.size() < MAX_FOUND)
        vFound.push_back({from, ping, std::move(info)});
    return true;
}

const SNetServerInfo* CServerBrowser::Find(int index, std::string* host, int* port, float* ping) const {
    if (index < 0 || index >= static_cast<int>(vFound.size()))
        return nullptr;
    const SFound& found = vFound[static_cast<size_t>(index)];
    char text[64] = {};
    enet_address_get_host_ip(&found.from, text, sizeof text);
    *host = text;
    *port = found.from.port;
    *ping = found.ping;
    return &found.info;
}
