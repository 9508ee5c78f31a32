#pragma once
// What each connection has queued and ENet still holds: a reliable packet
// stays queued until the peer acknowledges it, so a peer that does not read
// would make its queue grow without end. Each packet counted carries a share
// of its peer's counter and gives its bytes back when ENet destroys it
// (acknowledged, or dropped with its connection), so the count stays right
// however the packet goes, even after the meter.

#include <enet/enet.h>

#include <cstddef>
#include <map>
#include <memory>

class CSendQueueMeter {
public:
    // Counts the queued packet against the peer until ENet destroys it; the
    // packet's user data and free callback are the meter's from then on.
    void Count(ENetPeer* peer, ENetPacket* packet);
    // The bytes queued to the peer and not yet let go.
    size_t Queued(ENetPeer* peer) const;

private:
    struct SCounter {
        size_t bytes = 0;
    };
    static void Release(ENetPacket* packet);

    // One per ENet peer slot; a connection that ends gives back every byte
    // of its packets, so the next connection on the slot starts at 0.
    std::map<ENetPeer*, std::shared_ptr<SCounter>> mCounters;
};
