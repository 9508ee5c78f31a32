#pragma once
// Which staging-room packets each side takes from which receive queue and on
// which kind of transport event. Everything else, the keep-alive included,
// is dropped without a message.

#include <cstdint>

// The queue of INetDriver::ReceiveMain; the map transfer's packets come from
// MAP_TRANSFER_QUEUE.
constexpr int MAIN_RECEIVE_QUEUE = 0;

enum EStagingRole {
    STAGING_HOST,
    STAGING_CLIENT,
};

// `kind` is the ENetEventKind of the event that carried the packet.
bool IsPacketAccepted(EStagingRole role, int queue, int kind, uint8_t code);
