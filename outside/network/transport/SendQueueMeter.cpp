/*
 * Counts bytes in through Count and out through Release, which ENet calls as it destroys the
 * packet. Both use dataLength, so a counted packet must keep its size and be counted only once.
 */
#include "outside/network/transport/SendQueueMeter.h"

void CSendQueueMeter::Count(ENetPeer* peer, ENetPacket* packet) {
    std::shared_ptr<SCounter>& counter = mCounters[peer];
    if (!counter)
        counter = std::make_shared<SCounter>();
    counter->bytes += packet->dataLength;
    packet->userData = new std::shared_ptr<SCounter>(counter);
    packet->freeCallback = &CSendQueueMeter::Release;
}

size_t CSendQueueMeter::Queued(ENetPeer* peer) const {
    const auto found = mCounters.find(peer);
    return found == mCounters.end() ? 0 : found->second->bytes;
}

void CSendQueueMeter::Release(ENetPacket* packet) {
    auto* counter = static_cast<std::shared_ptr<SCounter>*>(packet->userData);
    (*counter)->bytes -= packet->dataLength;
    // Frees this packet's share; the last share frees the counter.
    delete counter;
    packet->userData = nullptr;
}
