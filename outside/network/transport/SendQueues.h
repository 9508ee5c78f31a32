#pragma once
// The game packets on their way to each connection: handed to ENet within
// the connection's send window (platform/enet/SendSpan.h), so that a loss
// costs a resend, never the connection, and waiting here, in order, for the
// acknowledgements that make room. A reliable packet stays queued until the
// peer acknowledges it, so a peer that does not read would make its queue
// grow without end: what waits here and what ENet holds are counted
// together against the driver's bound. A queue belongs to one connection of
// its ENet peer slot: what waits for a connection that has ended is dropped,
// never handed to the next one on the slot.

#include <enet/enet.h>

#include <cstddef>
#include <deque>
#include <map>

#include "platform/enet/SendSpan.h"

class CSendQueues {
public:
    CSendQueues(enet_uint8 channel, SSendWindow window) : nChannel(channel), oWindow(window) {}
    ~CSendQueues() { DropAll(); }
    CSendQueues(const CSendQueues&) = delete;
    CSendQueues& operator=(const CSendQueues&) = delete;

    // Takes `packet` for the peer: handed to ENet at once when nothing waits
    // for it and its window has room, queued behind the others otherwise.
    // False when ENet refused it, which destroys it.
    bool Send(ENetPeer* peer, ENetPacket* packet);
    // Hands each connection what its window has room for now, as the
    // acknowledgements read since the last call have freed it, and lets go
    // the leaving ones that have nothing left waiting; what waits for a
    // connection that has ended is dropped. Whether anything was handed.
    bool HandOver();
    // Disconnects the peer once everything that waits for it has been handed
    // to ENet, within its window as ever, so that what was sent to it goes
    // first even behind a loss; at once when nothing waits.
    void Leave(ENetPeer* peer);
    // Drops what waits for the peer, whose connection has ended.
    void Drop(ENetPeer* peer);
    void DropAll();
    // The bytes queued to the peer's connection: waiting here, and handed to
    // ENet and not yet freed.
    size_t Queued(ENetPeer* peer) const;

private:
    struct SQueue {
        explicit SQueue(const ENetPeer* peer, SSendWindow window)
            : connectId(peer->connectID), span(window) {}
        enet_uint32 connectId;
        CSendSpan span;
        std::deque<ENetPacket*> waiting;
        size_t waitingBytes = 0;
        // To be disconnected once nothing waits.
        bool leaving = false;
    };

    // The peer's queue for its connection now; a queue of an ended one on
    // the slot gives way to a new one.
    SQueue& QueueOf(ENetPeer* peer);
    // Hands what fits of the queue's waiting packets; false when ENet refused
    // one, the connection being gone.
    bool HandWaiting(ENetPeer* peer, SQueue& queue);
    static void DropWaiting(SQueue& queue);

    const enet_uint8 nChannel;
    const SSendWindow oWindow;
    std::map<ENetPeer*, SQueue> mQueues;
};
