#pragma once
// A driver's connections: each ENet peer of its host with what it is to the
// game, and the peer ids that the game knows. A connection gets its id when
// it is announced (a connection event), keeps it while it lasts, and the id
// is never given again in the driver's life.

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum ELinkRole {
    LINK_HOST,        // a client's connection to the host it joined
    LINK_MEMBER,      // a client that joined the host
    LINK_INTRODUCED,  // ours to a newcomer the host introduced
    LINK_INCOMING,    // a member's to us, waiting for its greeting
};

struct SPeerLink {
    ELinkRole role = LINK_HOST;
    // 0 until announced.
    int id = 0;
    // The introduction's token, which the greeting carries.
    uint64_t token = 0;
    std::chrono::steady_clock::time_point since;
    // ENet's clock when the link began, which a peer not yet heard has
    // been silent since.
    enet_uint32 began = 0;
    // "ip:port" of the remote end.
    std::string address;
    // Game packets that came ahead of the welcome, kind byte first, handed
    // on once the connection is announced.
    std::vector<std::vector<uint8_t>> early;
};

// The most game packets, and bytes, a connection holds ahead of its welcome;
// a peer that sends more before welcoming us is dropped.
constexpr size_t MAX_EARLY_PACKETS = 16;
constexpr size_t MAX_EARLY_BYTES = 1024 * 1024;

// How long, on ENet's clock at `now`, the peer of `link` has not been heard.
enet_uint32 SilenceOf(const ENetPeer& peer, const SPeerLink& link, enet_uint32 now);

// Whether `link` can hold one more early packet of `size` bytes.
bool HoldsEarly(const SPeerLink& link, size_t size);

class CPeerLinks {
public:
    SPeerLink& Add(ENetPeer* peer, ELinkRole role, uint64_t token = 0);
    // Null when the peer is none of ours.
    SPeerLink* Find(ENetPeer* peer);
    // Null when no announced connection has the id.
    ENetPeer* FindId(int id) const;
    // The new id of the peer's connection.
    int Announce(ENetPeer* peer);
    void Forget(ENetPeer* peer);
    // The announced connections' peers, by id.
    std::vector<ENetPeer*> Announced() const;
    std::vector<ENetPeer*> All() const;
    // Forgets every connection; ids go on from where they were.
    void Clear();

private:
    std::map<ENetPeer*, SPeerLink> mLinks;
    std::map<int, ENetPeer*> mIds;
    int nNextId = 1;
};
