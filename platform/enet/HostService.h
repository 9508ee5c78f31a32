#pragma once
// One look at an ENet host's socket that a stranger's datagram cannot cut
// short. ENet reads a datagram longer than its largest into a buffer of that
// size, takes it off the socket, and ends the look with an error, leaving the
// datagrams behind it unread; a caller that takes the error for "nothing
// more" would have a stranger sending such datagrams as fast as the host
// looks hold back every honest peer's packets. The look reads on past them,
// as many as ENet reads datagrams in one look at most, so that a socket that
// keeps failing still ends it.

#include <enet/enet.h>

// The datagrams ENet refuses that one look reads past.
constexpr int ENET_REFUSED_DATAGRAMS_PER_LOOK = 256;

// As enet_host_service: the first event, waiting at most `waitMs` for one
// (1), none (0), or a socket that fails time after time (-1). The events of
// what was read past a refused datagram come first, as ever.
inline int ServiceEnetHost(ENetHost* host, ENetEvent* event, enet_uint32 waitMs) {
    const int serviced = enet_host_service(host, event, waitMs);
    if (serviced >= 0)
        return serviced;
    // Without an event to give, ENet reads the socket on and queues what it
    // finds for the events taken below.
    int read = -1;
    for (int refused = 1; read < 0 && refused < ENET_REFUSED_DATAGRAMS_PER_LOOK; ++refused)
        read = enet_host_service(host, nullptr, 0);
    const int queued = enet_host_check_events(host, event);
    return queued > 0 || read >= 0 ? queued : -1;
}
