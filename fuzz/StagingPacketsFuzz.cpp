// Reads arbitrary bytes as a packet of the staging room, or as the chat line
// that travels beside its packets, by the reader of its code, as a host and a
// client take them. What a reader accepts is written again; that packet must
// read back and write the very same bytes, or the reader let through
// something the writer cannot say.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/multiplayer/chat/ChatPacket.h"
#include "game/multiplayer/protocol/RecordForms.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "tests/support/MemoryStreams.h"

namespace {

// The packet read and written again; nothing when it was refused.
std::optional<Bytes> ReadAndWriteAgain(const Bytes& packet) {
    CRefPtr<IDataStream> stream = MemoryStream(packet);
    // The accessor reads through the same stream, so taking the code moves the position past it.
    // The readers that take the accessor go on from there, while those that take the stream itself
    // need it wound back first.
    CStreamAccessor accessor(stream);
    const uint8_t code = ReadPacketCode(accessor);
    // Except for the transfer packets, a case writes its packet even when the read was refused,
    // from whatever its variables then hold. Such output never leaves this function, because the
    // test of read after the switch drops it.
    CRefPtr<IDataStream> written = MemoryStream(Bytes{});
    bool read = false;
    switch (code) {
        case PACKET_SLOT_GIVEN:
        case PACKET_PLAYER_LEFT:
        case PACKET_PLAYER_KICKED: {
            // Starts at 0 because the value is written below even when the reader refuses the
            // packet.
            int slot = 0;
            read = ReadSlotPacket(accessor, &slot);
            // These three codes share one body, a slot number, so the code that was read is passed
            // on to keep a kicked player's packet from turning into a departure.
            StartPacket(written, code) << static_cast<int32_t>(slot);
            break;
        }
        case PACKET_PLAYER_ANNOUNCE:
        case PACKET_PLAYER_ANSWER: {
            SMultiplayerPlayerInfo player;
            read = ReadPlayerInfo(accessor, &player);
            (code == PACKET_PLAYER_ANNOUNCE ? WritePlayerAnnounce : WritePlayerAnswer)(written, player);
            break;
        }
        case PACKET_GAME_INFO: {
            SMultiplayerGameInfo game;
            read = ReadGameInfo(accessor, &game);
            WriteGameInfoPacket(written, game);
            break;
        }
        case PACKET_START_DATA: {
            SStartData start;
            read = ReadStartData(accessor, &start);
            // An accepted start packet must list no more old IDs than there are slots, and one
            // place for each ID: two IDs with three places would trap. A refused packet may be
            // half filled, so it is not checked.
            if (read && (start.oldLogicIDs.size() > static_cast<size_t>(MAX_PLAYER_SLOTS) ||
                         start.places.size() != start.oldLogicIDs.size()))
                __builtin_trap();
            WriteStartData(written, start);
            break;
        }
        case PACKET_NAME_REQUEST: {
            int slot = 0;
            std::wstring name;
            std::string password;
            read = ReadNameRequest(accessor, &slot, &name, &password);
            WriteNameRequest(written, slot, name, password);
            break;
        }
        case PACKET_NAME_GIVEN: {
            std::wstring name;
            read = ReadNameGiven(accessor, &name);
            WriteNameGiven(written, name);
            break;
        }
        case PACKET_SETTINGS: {
            SGameSettings settings;
            read = ReadGameSettings(accessor, &settings);
            WriteSettingsPacket(written, settings);
            break;
        }
        case PACKET_CHAT: {
            std::wstring text;
            std::wstring sender;
            // The chat reader takes the whole packet, its code included, so the stream goes back
            // to the start.
            stream->Seek(0, SEEK_ORIGIN_BASE);
            read = ReadChatPacket(stream, &text, &sender);
            WriteChatPacket(written, text, sender);
            break;
        }
        case PACKET_KEEP_ALIVE:
        case PACKET_GAME_RUNNING:
        case PACKET_WRONG_PASSWORD:
            // Nothing after the code is looked at, so extra bytes are accepted here and missing
            // from the packet written. This is one reason the input itself is never compared with
            // what is written.
            read = true;
            StartPacket(written, code);
            break;
        // Every code not named above lands here, unknown ones too, and it is left to the transfer
        // reader to refuse them.
        default: {
            stream->Seek(0, SEEK_ORIGIN_BASE);
            STransferPacket transfer;
            read = ReadTransferPacket(stream, &transfer);
            if (!read)
                break;
            // These limits are tested whatever the code, so the fields that a packet does not
            // carry must hold harmless values as well.
            if (transfer.code != code || transfer.bytes.size() > static_cast<size_t>(MAX_FILE_CHUNK) ||
                transfer.totalBytes < 0 || transfer.packedSize < 0 || transfer.realSize < 0 ||
                transfer.size < 0)
                __builtin_trap();
            // Only the fields that belong to the code are written, so the next pass shows whether
            // they are enough to rebuild the packet.
            switch (code) {
                case PACKET_MAP_REQUEST:
                    WriteTransferRequest(written);
                    break;
                case PACKET_MAP_TOTAL_SIZE:
                    WriteTransferTotal(written, transfer.totalBytes);
                    break;
                case PACKET_MAP_PACKED_FILE:
                    WriteFileHeader(written, transfer.fileName, transfer.packedSize, transfer.realSize);
                    break;
                case PACKET_MAP_TEXT_FILE:
                    WriteTextHeader(written, transfer.fileName, transfer.size);
                    break;
                case PACKET_MAP_FILE_PART:
                    WriteFileChunk(written, transfer.bytes);
                    break;
                case PACKET_MAP_ALL_SENT:
                    WriteTransferDone(written);
                    break;
                case PACKET_MAP_FILE_END:
                    WriteFileEnd(written);
                    break;
                default:
                    // A reader took a code that is no transfer packet.
                    __builtin_trap();
            }
        }
    }
    if (!read)
        return std::nullopt;
    return StreamBytes(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Bytes> written = ReadAndWriteAgain(Bytes(data, data + size));
    // Refusing an input is a good outcome; only an accepted one has anything to prove.
    if (!written)
        return 0;
    // A wide name may change once, when a lone surrogate becomes U+FFFD.
    const std::optional<Bytes> again = ReadAndWriteAgain(*written);
    // The second writing is compared with the third, not with the input. A refusal on the last
    // pass traps too, since an empty optional never equals one that holds bytes.
    if (!again || ReadAndWriteAgain(*again) != again)
        __builtin_trap();
    return 0;
}
