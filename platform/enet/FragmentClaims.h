#pragma once
// What a packet's fragments claim of it, against what its bytes need. ENet
// takes the first fragment of a packet at its word: it sets aside a packet of
// the total length claimed and a bit for each fragment claimed, up to 2^20,
// yet counts only the length against what a peer may have it hold. A packet
// of one byte claiming 2^20 fragments would have it hold 128 KiB for it. An
// honest sender cuts a packet into fragments as long as its MTU allows, and
// ENet never agrees an MTU below its smallest, so a fragment claiming more
// fragments than its packet's length needs at that MTU, none at all, or a
// packet shorter than its own bytes, is a stranger's: our hosts drop the
// datagram that carries it whole, before ENet reads a command of it.

#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

#include "platform/enet/DatagramCommands.h"

// The fewest bytes ENet's sender puts into a fragment that is not a packet's
// last: the smallest MTU less the longest datagram header, its checksum
// included, and the fragment's command.
constexpr size_t ENET_SMALLEST_FRAGMENT_BYTES = ENET_PROTOCOL_MINIMUM_MTU - sizeof(ENetProtocolHeader) -
                                                sizeof(enet_uint32) - sizeof(ENetProtocolSendFragment);

// Whether `fragment` claims a fragment count no honest sender gives its
// packet (more than its total length needs in fragments of
// ENET_SMALLEST_FRAGMENT_BYTES, or none), or a total length below the bytes
// it carries itself.
inline bool ClaimsMoreFragmentsThanItsBytesNeed(const ENetProtocolSendFragment& fragment) {
    const uint64_t count = ntohl(fragment.fragmentCount);
    const uint64_t total = ntohl(fragment.totalLength);
    const uint64_t needed = (total + ENET_SMALLEST_FRAGMENT_BYTES - 1) / ENET_SMALLEST_FRAGMENT_BYTES;
    return count == 0 || count > needed || total < ntohs(fragment.dataLength);
}

// Whether ENet would read such a fragment from the datagram: one of the
// commands it reads whole is a fragment that claims too much.
inline bool CarriesOverclaimingFragment(const uint8_t* datagram, size_t size) {
    bool overclaiming = false;
    ForEachDatagramCommand(
        datagram, size, [&overclaiming](const ENetProtocol& command, const uint8_t*, size_t) {
            const int number = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
            if (number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
                number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
                overclaiming = overclaiming || ClaimsMoreFragmentsThanItsBytesNeed(command.sendFragment);
        });
    return overclaiming;
}

// An intercept for a host that needs it for nothing else: ENet skips each
// datagram that carries a fragment claiming too much.
inline int ENET_CALLBACK DropOverclaimingFragments(ENetHost* host, ENetEvent* /*event*/) {
    return CarriesOverclaimingFragment(host->receivedData, host->receivedDataLength) ? 1 : 0;
}
