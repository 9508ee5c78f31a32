/*
 * Sorts received events into queues and hands them out from the front. Push picks the queue by the
 * packet's first byte and stamps the time; TakeMain and Take both end in TakeFront, which asks
 * MayGoOut whether the front event may leave. A route applies only to events pushed after it was
 * set.
 */
#include "outside/network/transport/ReceiveQueues.h"

#include <algorithm>
#include <cstring>

#include "kavio/IDataStream.h"
#include "outside/network/INetDriver.h"

void CReceiveQueues::Push(int kind, int peer, const std::string& address, std::vector<uint8_t> packet) {
    // An event without a packet has no first byte to look up and goes to the main queue.
    const auto route = packet.empty() ? mRoutes.end() : mRoutes.find(packet[0]);
    std::deque<SEvent>& queue = route != mRoutes.end() ? mQueues[route->second] : vMainQueue;
    queue.push_back({kind, peer, address, std::move(packet), std::chrono::steady_clock::now()});
}

void CReceiveQueues::Route(int queue, const std::vector<uint8_t>& codes) {
    for (uint8_t code : codes)
        mRoutes[code] = queue;
}

// Pause and lag hold only the two packet kinds; other events pass unless a held packet is ahead of
// them.
bool CReceiveQueues::MayGoOut(const SEvent& event) const {
    if (event.kind != NET_EVENT_DIRECT_PACKET && event.kind != NET_EVENT_BROADCAST_PACKET)
        return true;
    if (bPaused)
        return false;
    // With a lag of 200, a packet received 150 ms ago stays and one received 200 ms ago goes.
    return nLagMs <= 0 ||
           std::chrono::steady_clock::now() - event.received >= std::chrono::milliseconds(nLagMs);
}

bool CReceiveQueues::TakeMain(int* kind, int* peer, char* address, IDataStream* stream) {
    return TakeFront(vMainQueue, kind, peer, address, stream);
}

bool CReceiveQueues::Take(int queue, int* kind, int* peer, char* address, IDataStream* stream) {
    const auto found = mQueues.find(queue);
    return found != mQueues.end() && TakeFront(found->second, kind, peer, address, stream);
}

bool CReceiveQueues::TakeFront(std::deque<SEvent>& events, int* kind, int* peer, char* address,
                               IDataStream* stream) {
    if (events.empty() || !MayGoOut(events.front()))
        return false;
    const SEvent event = std::move(events.front());
    events.pop_front();
    if (kind)
        *kind = event.kind;
    if (peer)
        *peer = event.peer;
    if (address) {
        // The caller's buffer must hold NET_ADDRESS_TEXT_SIZE characters; a longer address is cut
        // to leave room for the terminator.
        const size_t length = std::min(event.address.size(), static_cast<size_t>(NET_ADDRESS_TEXT_SIZE - 1));
        std::memcpy(address, event.address.data(), length);
        address[length] = '\0';
    }
    if (stream) {
        stream->SetSize(0);
        stream->Seek(0, SEEK_ORIGIN_BASE);
        stream->Write(event.packet.data(), static_cast<int>(event.packet.size()));
        // Rewound so that the caller reads from the packet's first byte.
        stream->Seek(0, SEEK_ORIGIN_BASE);
    }
    return true;
}

// Routes, pause and lag outlast this.
void CReceiveQueues::Clear() {
    vMainQueue.clear();
    mQueues.clear();
}
