#pragma once
// One ENet host: a UDP socket and its peers, made and ended whole. Raw
// datagrams go to the owner's handler before ENet parses them, so that the
// servers' probes and answers share the game's socket; ENet's hook gets only
// the host, so a registry finds the owner from it. Before the handler, the
// hook drops the datagrams whose fragments claim more than their packets'
// bytes need (platform/enet/FragmentClaims.h).

#include <enet/enet.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CEnetHost {
public:
    // True when the datagram was the handler's: ENet then never sees it.
    using RawHandler = std::function<bool(const ENetAddress& from, const uint8_t* data, size_t size)>;

    // The connections one address may hold: every other member of a full
    // room of 16 on one machine, as the tests run them, and as many again
    // leaving or being refused; the rest of the host's stay for the others.
    static constexpr size_t ADDRESS_PEERS = 32;
    // ENet counts a packet it receives whole from its first fragment until
    // the application takes it, and refuses every new one, a resend of a
    // lost one included, once a peer's count reaches its bound: a few of the
    // largest packets. A sender of ours keeps what can wait behind a gap, its
    // span of packets not yet acknowledged, well below that; a peer that
    // starts packets it never finishes is stopped there instead of at 32 MiB.
    static constexpr size_t WAITING_PACKETS = 4;

    // Binds `address` (null: unbound, the system picks a port at the first
    // send); packets above `maxPacketBytes` are refused both ways, and a peer
    // may have ENet hold a few such packets on their way in, no more. Null
    // when ENet or the socket fails.
    static std::unique_ptr<CEnetHost> Create(const ENetAddress* address, size_t maxPacketBytes,
                                             RawHandler handler);
    ~CEnetHost();
    CEnetHost(const CEnetHost&) = delete;
    CEnetHost& operator=(const CEnetHost&) = delete;

    ENetHost* Get() const { return pHost; }
    // Reads the socket once, without waiting, past datagrams ENet refuses,
    // and gives the first event; false when there is none.
    bool Poll(ENetEvent* event);
    // The next event of those the last Poll read, without touching the
    // socket; false when there is none.
    bool NextEvent(ENetEvent* event) { return enet_host_check_events(pHost, event) > 0; }
    void Flush() { enet_host_flush(pHost); }
    // Gives `leave` every peer still connected, to disconnect once what was
    // sent to it has gone (at once, or after the owner's `step`s, run before
    // each look at the socket, have handed it what waits), and waits for
    // every peer to be gone at most `limit`; what arrives meanwhile is
    // dropped, a peer that connects meanwhile is let go as well, and one
    // that has ENet hold too much meanwhile is cut off.
    void LetPeersGo(std::chrono::milliseconds limit, const std::function<void(ENetPeer*)>& leave,
                    const std::function<void()>& step);
    // A datagram of our own from the host's socket; false when the system
    // refused it (a broadcast from a loopback address, say).
    bool SendRaw(const ENetAddress& to, const std::vector<uint8_t>& bytes);

private:
    CEnetHost(ENetHost* host, RawHandler handler);
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);

    ENetHost* pHost;
    RawHandler pHandler;
};
