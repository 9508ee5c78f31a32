#pragma once
// The packets of the map transfer (codes 30 to 36 of the staging room), which
// travel in the transport's receive queue MAP_TRANSFER_QUEUE: a client asks
// for the map files (30); the host announces how many file bytes will follow
// (31), then for each file its header (32 packed, 33 the unpacked text), its
// bytes in chunks of at most MAX_FILE_CHUNK (34) and its end (36), and last
// that everything has been sent (35).
//
// A writer empties the stream and writes the whole packet from its start; the
// stream then goes to INetDriver::Send. The reader takes a packet from the
// stream's position as the transport leaves it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "kavio/IDataStream.h"

// The most file bytes one packet 34 carries.
constexpr int MAX_FILE_CHUNK = 7000;

void WriteTransferRequest(IDataStream* stream);
// The bytes that all the packets 34 to come will carry together.
void WriteTransferTotal(IDataStream* stream, int totalBytes);
// A file packed with raw deflate: `packedSize` bytes will follow, which
// inflate to `realSize`.
void WriteFileHeader(IDataStream* stream, const std::string& fileName, int packedSize, int realSize);
// A file sent as it is, `size` bytes.
void WriteTextHeader(IDataStream* stream, const std::string& fileName, int size);
// At most MAX_FILE_CHUNK bytes; the caller splits a file.
void WriteFileChunk(IDataStream* stream, std::span<const uint8_t> bytes);
void WriteFileEnd(IDataStream* stream);
void WriteTransferDone(IDataStream* stream);

// One transfer packet as read: the code and the fields of that code; the
// fields of other codes stay at their defaults.
struct STransferPacket {
    uint8_t code = 255;
    // 31.
    int totalBytes = 0;
    // 32 and 33, as the host named it: the caller checks it before any use.
    std::string fileName;
    // 32.
    int packedSize = 0;
    int realSize = 0;
    // 33.
    int size = 0;
    // 34.
    std::vector<uint8_t> bytes;
};

// False, with `packet` untouched, for a code outside 30 to 36, a packet that
// ends before its last field, a negative size or count, a name longer than
// the rest of the packet, or more than MAX_FILE_CHUNK bytes in a packet 34.
// Bytes after the fields of the other codes are ignored.
bool ReadTransferPacket(IDataStream* stream, STransferPacket* packet);
