/*
 * Feeds ENet no more for a peer than its send span accepts and keeps the rest in that peer's
 * queue, first in, first out. Send adds packets, HandOver drains the queues into the room that has
 * come free, and Leave postpones a disconnect until the queue is empty. They share mQueues, keyed
 * by peer slot; the connectID kept in each queue tells a new connection on a reused slot from the
 * one its packets were meant for. A waiting packet is owned here until Hand passes it on or
 * DropWaiting destroys it.
 */
#include "outside/network/transport/SendQueues.h"

bool CSendQueues::Send(ENetPeer* peer, ENetPacket* packet) {
    SQueue& queue = QueueOf(peer);
    // A packet that would fit still waits behind earlier ones, or it would overtake them.
    if (queue.waiting.empty() && queue.span.Fits(packet->dataLength))
        return queue.span.Hand(peer, nChannel, packet);
    queue.waiting.push_back(packet);
    queue.waitingBytes += packet->dataLength;
    return true;
}

bool CSendQueues::HandOver() {
    bool handed = false;
    for (auto found = mQueues.begin(); found != mQueues.end();) {
        ENetPeer* peer = found->first;
        SQueue& queue = found->second;
        const size_t waiting = queue.waiting.size();
        const bool connected = peer->state == ENET_PEER_STATE_CONNECTED && peer->connectID == queue.connectId;
        if (!connected || !HandWaiting(peer, queue)) {
            // One leaving that ENet refused is nobody's any more: it goes.
            if (connected && queue.leaving)
                enet_peer_disconnect_later(peer, 0);
            // Must come before the erase: the queue holds raw pointers, which its own destruction
            // would not free.
            DropWaiting(queue);
            found = mQueues.erase(found);
            continue;
        }
        handed = handed || queue.waiting.size() != waiting;
        if (queue.leaving && queue.waiting.empty()) {
            enet_peer_disconnect_later(peer, 0);
            found = mQueues.erase(found);
            continue;
        }
        ++found;
    }
    return handed;
}

void CSendQueues::Leave(ENetPeer* peer) {
    const auto found = mQueues.find(peer);
    if (found != mQueues.end() && found->second.connectId == peer->connectID &&
        !found->second.waiting.empty()) {
        found->second.leaving = true;
        return;
    }
    Drop(peer);
    enet_peer_disconnect_later(peer, 0);
}

void CSendQueues::Drop(ENetPeer* peer) {
    const auto found = mQueues.find(peer);
    if (found == mQueues.end())
        return;
    DropWaiting(found->second);
    mQueues.erase(found);
}

void CSendQueues::DropAll() {
    for (auto& [peer, queue] : mQueues)
        DropWaiting(queue);
    mQueues.clear();
}

size_t CSendQueues::Queued(ENetPeer* peer) const {
    const auto found = mQueues.find(peer);
    if (found == mQueues.end() || found->second.connectId != peer->connectID)
        return 0;
    return found->second.waitingBytes + found->second.span.HeldBytes();
}

CSendQueues::SQueue& CSendQueues::QueueOf(ENetPeer* peer) {
    auto found = mQueues.find(peer);
    if (found != mQueues.end() && found->second.connectId != peer->connectID) {
        DropWaiting(found->second);
        mQueues.erase(found);
        found = mQueues.end();
    }
    if (found == mQueues.end())
        found = mQueues.try_emplace(peer, peer, oWindow).first;
    return found->second;
}

bool CSendQueues::HandWaiting(ENetPeer* peer, SQueue& queue) {
    // Stops at the first packet that does not fit, even if a smaller one follows, to keep the
    // order.
    while (!queue.waiting.empty() && queue.span.Fits(queue.waiting.front()->dataLength)) {
        ENetPacket* packet = queue.waiting.front();
        // Taken out and subtracted before Hand, since a refused packet is already destroyed: left
        // in the queue, it would be destroyed again by the DropWaiting that follows in HandOver.
        queue.waiting.pop_front();
        queue.waitingBytes -= packet->dataLength;
        if (!queue.span.Hand(peer, nChannel, packet))
            return false;
    }
    return true;
}

void CSendQueues::DropWaiting(SQueue& queue) {
    for (ENetPacket* packet : queue.waiting)
        enet_packet_destroy(packet);
    queue.waiting.clear();
    queue.waitingBytes = 0;
}
