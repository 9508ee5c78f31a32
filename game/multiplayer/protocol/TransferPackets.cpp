/*
 * Writes the map transfer's packets and reads any of them back into one STransferPacket. The
 * writers share StartPacket with the staging room. ReadTransferPacket takes the code, reads the
 * fields that code calls for into a fresh record, and hands it over after one final completeness
 * check.
 */
#include "game/multiplayer/protocol/TransferPackets.h"

#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/protocol/StreamAccessor.h"

void WriteTransferRequest(IDataStream* stream) { StartPacket(stream, PACKET_MAP_REQUEST); }

void WriteTransferTotal(IDataStream* stream, int totalBytes) {
    StartPacket(stream, PACKET_MAP_TOTAL_SIZE) << static_cast<int32_t>(totalBytes);
}

// The name comes before both sizes, and ReadTransferPacket depends on that order.
void WriteFileHeader(IDataStream* stream, const std::string& fileName, int packedSize, int realSize) {
    StartPacket(stream, PACKET_MAP_PACKED_FILE).WriteString(fileName)
        << static_cast<int32_t>(packedSize) << static_cast<int32_t>(realSize);
}

void WriteTextHeader(IDataStream* stream, const std::string& fileName, int size) {
    StartPacket(stream, PACKET_MAP_TEXT_FILE).WriteString(fileName) << static_cast<int32_t>(size);
}

// The chunk carries no length: the end of the packet bounds it, so nothing may be written after
// the bytes. An empty span still makes a valid packet of the code alone.
void WriteFileChunk(IDataStream* stream, std::span<const uint8_t> bytes) {
    StartPacket(stream, PACKET_MAP_FILE_PART);
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
}

void WriteFileEnd(IDataStream* stream) { StartPacket(stream, PACKET_MAP_FILE_END); }

void WriteTransferDone(IDataStream* stream) { StartPacket(stream, PACKET_MAP_ALL_SENT); }

bool ReadTransferPacket(IDataStream* stream, STransferPacket* packet) {
    CStreamAccessor accessor(stream);
    STransferPacket read;
    // An empty packet gives NO_PACKET_CODE, which falls to the default case and is refused.
    read.code = ReadPacketCode(accessor);
    switch (read.code) {
        case PACKET_MAP_REQUEST:
        case PACKET_MAP_ALL_SENT:
        case PACKET_MAP_FILE_END:
            break;
        case PACKET_MAP_TOTAL_SIZE:
            accessor >> read.totalBytes;
            // Catches negative numbers only. A missing number leaves 0, passes here and is refused
            // by the IsComplete test at the end.
            if (read.totalBytes < 0)
                return false;
            break;
        case PACKET_MAP_PACKED_FILE:
            // The result can be ignored because a failed name makes the sizes after it fail too,
            // and the final test sees it.
            accessor.ReadString(read.fileName);
            accessor >> read.packedSize >> read.realSize;
            if (read.packedSize < 0 || read.realSize < 0)
                return false;
            break;
        case PACKET_MAP_TEXT_FILE:
            accessor.ReadString(read.fileName);
            accessor >> read.size;
            if (read.size < 0)
                return false;
            break;
        case PACKET_MAP_FILE_PART:
            // Refused before it is copied.
            if (accessor.BytesLeft() > MAX_FILE_CHUNK)
                return false;
            accessor.ReadRest(read.bytes);
            break;
        default:
            return false;
    }
    if (!accessor.IsComplete())
        return false;
    *packet = std::move(read);
    return true;
}
