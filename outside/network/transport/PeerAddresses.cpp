#include "outside/network/transport/PeerAddresses.h"

#include <arpa/inet.h>

#include <cstdint>

namespace {

// How far an address reaches, nearest first; NO_PEER for what names no one
// machine (the "this network" block, multicast, reserved and broadcast).
enum EReach { THIS_MACHINE, LOCAL_NETWORK, INTERNET, NO_PEER };

bool InBlock(uint32_t address, uint32_t block, int bits) {
    return (address >> (32 - bits)) == (block >> (32 - bits));
}

EReach ReachOf(enet_uint32 networkOrder) {
    const uint32_t address = ntohl(networkOrder);
    if (InBlock(address, 0x00000000, 8) || InBlock(address, 0xE0000000, 4) || InBlock(address, 0xF0000000, 4))
        return NO_PEER;
    if (InBlock(address, 0x7F000000, 8))
        return THIS_MACHINE;
    if (InBlock(address, 0x0A000000, 8) || InBlock(address, 0xAC100000, 12) ||
        InBlock(address, 0xC0A80000, 16) || InBlock(address, 0xA9FE0000, 16))
        return LOCAL_NETWORK;
    return INTERNET;
}

}  // namespace

bool IsPeerAddress(const ENetAddress& introduced, const ENetAddress& host, const SNetSettings& settings) {
    const EReach reach = ReachOf(introduced.host);
    return settings.IsPeerPort(introduced.port) && reach != NO_PEER && reach >= ReachOf(host.host);
}
