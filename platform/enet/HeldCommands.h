#pragma once
// What ENet holds for one peer on its way in, counted in commands. ENet
// bounds the bytes of the packets it holds for a peer (maximumWaitingData),
// but each packet behind a reliable one not yet come, reliable or not, costs
// it a command and a packet of a few hundred bytes however short it is: a
// peer that leaves one sequence number out and sends packets of no bytes
// would have it hold megabytes per channel, counted as nothing. A host of
// ours looks after each read of its socket and ends the peers past a bound
// that its own traffic never reaches. The packets ENet has put in order are
// not counted: the owner takes every one at each look.

#include <enet/enet.h>

#include <cstddef>

// The most commands ENet may hold for one peer. Our senders keep what can
// wait behind a loss well below it: the transport and the lobby hand ENet a
// packet only while their span of packets not yet acknowledged stays within
// half of it (platform/enet/SendSpan.h), and a kit's burst of lines is
// bounded by the lobby's allowance.
constexpr size_t ENET_HELD_COMMANDS = 1024;

// The commands ENet holds for `peer`, counted up to `most` + 1 at most, so
// that a look costs little.
inline size_t CountHeldCommands(const ENetPeer& peer, size_t most) {
    size_t held = 0;
    for (size_t i = 0; i < peer.channelCount; ++i) {
        for (const ENetList* list :
             {&peer.channels[i].incomingReliableCommands, &peer.channels[i].incomingUnreliableCommands}) {
            for (const ENetListNode* node = list->sentinel.next; node != &list->sentinel; node = node->next)
                if (++held > most)
                    return held;
        }
    }
    return held;
}

// Whether ENet holds more than ENET_HELD_COMMANDS commands for `peer`.
inline bool HoldsTooManyCommands(const ENetPeer& peer) {
    return CountHeldCommands(peer, ENET_HELD_COMMANDS) > ENET_HELD_COMMANDS;
}

// Calls `cutOff` with each peer of `host` that has ENet hold too many
// commands; `cutOff` forgets it and ends it at once. Resets the host's count
// of datagrams received, which ENet leaves to its user.
template <typename CutOff>
void CutOffHoldingTooMany(ENetHost* host, CutOff cutOff) {
    // Only a read adds to what ENet holds: the look after a frame that read
    // nothing, most of a game's, costs nothing.
    if (host->totalReceivedPackets == 0)
        return;
    host->totalReceivedPackets = 0;
    for (size_t i = 0; i < host->peerCount; ++i)
        if (HoldsTooManyCommands(host->peers[i]))
            cutOff(&host->peers[i]);
}
