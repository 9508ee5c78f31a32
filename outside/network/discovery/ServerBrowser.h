#pragma once
// The games found on the network: a refresh forgets the last list and
// probes every browsed address from the driver's socket; each answer that
// arrives there afterwards adds its sender's description, with the time
// from the probe to the answer as its ping.

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "outside/network/INetDriver.h"

class CEnetHost;

class CServerBrowser {
public:
    // Probes each address; a port of 0 stands for `defaultPort`. Answers are
    // taken for `window` afterwards.
    void Refresh(CEnetHost* host, const std::vector<ENetAddress>& browse, int defaultPort,
                 std::chrono::milliseconds window);
    // True when the datagram is an answer, taken or dropped: malformed, out
    // of a refresh's window, or past the list's room.
    bool TakeAnswer(const ENetAddress& from, const uint8_t* data, size_t size);
    // Server `index` of the list: its description, which lives until the next
    // refresh; null past the list's end.
    const SNetServerInfo* Find(int index, std::string* host, int* port, float* ping) const;
    void Clear() { vFound.clear(); }

private:
    struct SFound {
        ENetAddress from;
        float ping;
        SNetServerInfo info;
    };

    std::vector<SFound> vFound;
    std::chrono::steady_clock::time_point oProbed;
    // Nothing is taken before the first refresh.
    std::chrono::steady_clock::time_point oWindowEnd;
};
