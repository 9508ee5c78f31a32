/*
 * Keeps two maps in step: mLinks holds the record of each peer, and mIds leads from an announced
 * id back to its peer. Add makes a link without an id, Announce gives it one and enters it in
 * mIds, and Forget removes both. The free functions judge a single link: its early packets and its
 * silence.
 */
#include "outside/network/transport/PeerLinks.h"

#include <enet/time.h>

SPeerLink& CPeerLinks::Add(ENetPeer* peer, ELinkRole role, uint64_t token) {
    // ENet reuses its peer slots, so an old link on this pointer must go together with its id.
    Forget(peer);
    SPeerLink& link = mLinks[peer];
    link.role = role;
    link.token = token;
    link.since = std::chrono::steady_clock::now();
    link.began = enet_time_get();
    char host[64] = {};
    enet_address_get_host_ip(&peer->address, host, sizeof host);
    link.address = std::string(host) + ":" + std::to_string(peer->address.port);
    return link;
}

SPeerLink* CPeerLinks::Find(ENetPeer* peer) {
    const auto found = mLinks.find(peer);
    return found != mLinks.end() ? &found->second : nullptr;
}

ENetPeer* CPeerLinks::FindId(int id) const {
    const auto found = mIds.find(id);
    return found != mIds.end() ? found->second : nullptr;
}

int CPeerLinks::Announce(ENetPeer* peer) {
    SPeerLink* link = Find(peer);
    if (!link)
        return 0;
    // A repeated call returns the id already given.
    if (link->id == 0) {
        link->id = nNextId++;
        mIds[link->id] = peer;
    }
    return link->id;
}

void CPeerLinks::Forget(ENetPeer* peer) {
    const auto found = mLinks.find(peer);
    if (found == mLinks.end())
        return;
    // An unannounced link has id 0, which is never in mIds as ids start at 1, so this erases
    // nothing.
    mIds.erase(found->second.id);
    mLinks.erase(found);
}

std::vector<ENetPeer*> CPeerLinks::Announced() const {
    std::vector<ENetPeer*> peers;
    for (const auto& [id, peer] : mIds)
        peers.push_back(peer);
    return peers;
}

std::vector<ENetPeer*> CPeerLinks::All() const {
    std::vector<ENetPeer*> peers;
    for (const auto& [peer, link] : mLinks)
        peers.push_back(peer);
    return peers;
}

void CPeerLinks::Clear() {
    mLinks.clear();
    mIds.clear();
}

bool HoldsEarly(const SPeerLink& link, size_t size) {
    size_t held = size;
    for (const std::vector<uint8_t>& packet : link.early)
        held += packet.size();
    // With 3 packets of 1000000 bytes in total held, one of 48576 just fits and one of 48577 does
    // not.
    return link.early.size() < MAX_EARLY_PACKETS && held <= MAX_EARLY_BYTES;
}

enet_uint32 SilenceOf(const ENetPeer& peer, const SPeerLink& link, enet_uint32 now) {
    // ENet notes a peer heard only when one of its acknowledgements comes:
    // until the first, the time is 0, not the distant past. Its clock runs
    // on from one start and wraps as unsigned.
    const enet_uint32 heard = peer.lastReceiveTime != 0 ? peer.lastReceiveTime : link.began;
    // Unsigned subtraction survives the clock's wrap: heard at 4294967290 and now 10 gives 16.
    // Heard at 1005 with now 1000 gives a huge number, which the test below turns into 0.
    const enet_uint32 silence = now - heard;
    // Heard during the service that came after `now` was read.
    return silence > ENET_TIME_OVERFLOW ? 0 : silence;
}
