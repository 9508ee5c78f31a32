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

// The most commands ENet may hold for one peer. Our senders keep few packets
// unacknowledged: a game sends a block per segment and a handful more as
// players act, a map's chunks are held to ENet's window, and a kit's burst
// of lines is bounded by the lobby's allowance; room to spare for each.
constexpr size_t ENET_HELD_COMMANDS = 1024;

// Whether ENet holds more than ENET_HELD_COMMANDS commands for `peer`; the
// count stops past the bound, so that a look costs little.
inline bool HoldsTooManyCommands(const ENetPeer& peer) {
    size_t held = 0;
    for (size_t i = 0; i < peer.channelCount; ++i) {
        for (const ENetList* list :
             {&peer.channels[i].incomingReliableCommands, &peer.channels[i].incomingUnreliableCommands}) {
            for (const ENetListNode* node = list->sentinel.next; node != &list->sentinel; node = node->next)
                if (++held > ENET_HELD_COMMANDS)
                    return true;
        }
    }
    return false;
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
