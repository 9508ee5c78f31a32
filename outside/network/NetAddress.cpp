#include "outside/network/NetAddress.h"

#include <arpa/inet.h>

#include <cstring>

void CNetAddress::Reset() {
    sText.clear();
    nPort = 0;
}

bool CNetAddress::Resolve(const char* host, int port) {
    // Cleared first, so a failed call leaves no earlier address behind.
    Reset();
    if (!host || port <= 0 || port > 0xFFFF)
        return false;
    // Only this machine's names: the stand-in reaches nothing else.
    const char* numeric = std::strcmp(host, "localhost") == 0 ? "127.0.0.1" : host;
    in_addr parsed{};
    if (inet_pton(AF_INET, numeric, &parsed) != 1)
        return false;
    sText = std::string(numeric) + ":" + std::to_string(port);
    nPort = port;
    return true;
}

bool CNetAddress::Equals(INetAddress* other) { return other && sText == other->GetText(); }
