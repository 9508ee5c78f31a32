#pragma once
// The first bytes of the staging room's packets, by which each side tells
// them apart, and the transport's receive queue that keeps the map transfer
// apart from the rest.

#include <cstdint>

enum EStagingPacketCode : uint8_t {
    // To every other player every 200 ms, so that the transport keeps the
    // connections; nobody reads it.
    PACKET_KEEP_ALIVE = 9,
    PACKET_MAP_REQUEST = 30,
    PACKET_MAP_TOTAL_SIZE = 31,
    PACKET_MAP_PACKED_FILE = 32,
    PACKET_MAP_TEXT_FILE = 33,
    PACKET_MAP_FILE_PART = 34,
    PACKET_MAP_ALL_SENT = 35,
    PACKET_MAP_FILE_END = 36,
};

constexpr int MAP_TRANSFER_QUEUE = 2;

// Kavio's memory stream, which carries every packet.
constexpr int CLASS_ID_PACKET_STREAM = 0x100B0004;
