#pragma once
// What one connection's sender has handed ENet and not yet seen go. ENet
// acknowledges a packet as it arrives, in order or not, and its receiver
// holds every packet after a gap until the gap's is resent, refusing all new
// ones, the gap's included, once it holds its bound: so a sender that
// streams behind a loss would end its own connection. The receiver holds at
// most the packets from the sender's oldest not yet wholly acknowledged to
// its newest sent; that span is what is bounded here, in bytes and in
// packets (each packet, fragmented or not, is one command to the receiver).
// ENet frees a reliable packet once every fragment is acknowledged, or when
// its peer is reset; each packet handed carries a share of the span's count
// and gives itself back then, so the count stays right however the packet
// goes, even after its connection or the span has ended.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

// A span's bounds: its bytes and its packets, each below what the receiver
// holds for one peer, with room to spare.
struct SSendWindow {
    size_t bytes = 0;
    size_t packets = 0;
};

class CSendSpan {
public:
    // Each packet counts its bytes and `packetCost` more, what it costs the
    // sender's memory beside them (0: its bytes alone).
    explicit CSendSpan(SSendWindow window, size_t packetCost = 0)
        : oWindow(window), pState(std::make_shared<SState>(packetCost)) {}

    // Whether a packet of `bytes` may be handed now: while the span, with it,
    // stays within the window, and always when the span is empty, so that the
    // largest packet goes.
    bool Fits(size_t bytes) const {
        const SState& state = *pState;
        return state.span.empty() || (state.spanBytes + bytes + state.packetCost <= oWindow.bytes &&
                                      state.span.size() + 1 <= oWindow.packets);
    }

    // Hands `packet` to ENet for `peer` on `channel` and counts it until ENet
    // frees it; its user data and free callback are the span's from then on.
    // False when ENet refused it: it is then destroyed.
    bool Hand(ENetPeer* peer, enet_uint8 channel, ENetPacket* packet) {
        if (enet_peer_send(peer, channel, packet) < 0) {
            enet_packet_destroy(packet);
            return false;
        }
        SState& state = *pState;
        const size_t bytes = packet->dataLength + state.packetCost;
        state.span.push_back({bytes, false});
        state.spanBytes += bytes;
        state.heldBytes += bytes;
        packet->userData = new STicket{pState, state.first + state.span.size() - 1};
        packet->freeCallback = &CSendSpan::Release;
        return true;
    }

    // What ENet has been handed and not yet freed, in bytes (each with its
    // packet's cost) and in packets.
    size_t HeldBytes() const { return pState->heldBytes; }
    size_t HeldPackets() const { return pState->HeldPackets(); }
    // The span, from the oldest packet not yet freed to the newest handed.
    size_t SpanBytes() const { return pState->spanBytes; }
    size_t SpanPackets() const { return pState->span.size(); }

private:
    struct SHanded {
        size_t bytes;
        bool freed;
    };
    struct SState {
        explicit SState(size_t cost) : packetCost(cost) {}
        size_t HeldPackets() const { return span.size() - freedInSpan; }

        size_t packetCost;
        // Every packet handed from the oldest not yet freed; `first` is its
        // number among all handed.
        std::deque<SHanded> span;
        uint64_t first = 0;
        size_t spanBytes = 0;
        size_t heldBytes = 0;
        size_t freedInSpan = 0;
    };
    struct STicket {
        std::shared_ptr<SState> state;
        uint64_t number;
    };

    static void Release(ENetPacket* packet) {
        auto* ticket = static_cast<STicket*>(packet->userData);
        packet->userData = nullptr;
        SState& state = *ticket->state;
        SHanded& handed = state.span[ticket->number - state.first];
        handed.freed = true;
        state.heldBytes -= handed.bytes;
        ++state.freedInSpan;
        for (; !state.span.empty() && state.span.front().freed; ++state.first) {
            state.spanBytes -= state.span.front().bytes;
            --state.freedInSpan;
            state.span.pop_front();
        }
        delete ticket;
    }

    SSendWindow oWindow;
    std::shared_ptr<SState> pState;
};
