/*
 * Builds and parses the staging room's packets. Writers go through StartPacket, which resets the
 * stream and puts the code first, and then append fields in a fixed order that the matching reader
 * repeats. Readers start after ReadPacketCode has taken the code, collect fields in locals and
 * copy them out at the end, so a cut packet leaves the caller's values alone. Failed reads stick
 * in the accessor, which lets several fields share one check.
 */
#include "game/multiplayer/protocol/StagingPackets.h"

#include <algorithm>

#include "game/multiplayer/protocol/RecordForms.h"

namespace {

// Ends the start data's LogicIDs in the staging room.
constexpr int32_t START_DATA_END = -1;

// Five bytes in all: slot 3 with PACKET_PLAYER_KICKED gives 04 03 00 00 00.
void WriteSlotPacket(IDataStream* stream, uint8_t code, int slot) {
    StartPacket(stream, code) << static_cast<int32_t>(slot);
}

void WritePlayerPacket(IDataStream* stream, uint8_t code, const SMultiplayerPlayerInfo& player) {
    CStreamAccessor accessor = StartPacket(stream, code);
    WritePlayerInfo(accessor, player);
}

}  // namespace

// The two lists run in parallel: if slots 0 and 2 are joined, index 1 of both describes slot 2.
// Code that filters or sorts one list must do the same to the other.
SStartData CollectStartData(std::span<const SMultiplayerPlayerInfo> before,
                            std::span<const SMultiplayerPlayerInfo> after) {
    SStartData start;
    // The shortest length bounds the loop, so the index is valid in both spans.
    const size_t slots = std::min({before.size(), after.size(), static_cast<size_t>(MAX_PLAYER_SLOTS)});
    for (size_t slot = 0; slot < slots; ++slot) {
        // Whether a slot counts is judged by `before` alone; `after` gives just the LogicID and
        // side.
        if (before[slot].state != PLAYER_SLOT_JOINED)
            continue;
        start.oldLogicIDs.push_back(before[slot].logicID);
        start.places.push_back({after[slot].logicID, after[slot].side});
    }
    return start;
}

CStreamAccessor StartPacket(IDataStream* stream, uint8_t code) {
    // A stream may still hold an earlier packet. Without the cut, a shorter packet would carry the
    // tail of the longer one, and without the rewind the code might not be the first byte.
    stream->SetSize(0);
    stream->Seek(0, SEEK_ORIGIN_BASE);
    CStreamAccessor accessor(stream);
    accessor.WriteByte(code);
    return accessor;
}

uint8_t ReadPacketCode(CStreamAccessor& accessor) {
    // A failed read leaves its target alone, so this default is what an empty packet returns.
    uint8_t code = NO_PACKET_CODE;
    accessor.ReadByte(code);
    return code;
}

void WriteSlotGiven(IDataStream* stream, int slot) { WriteSlotPacket(stream, PACKET_SLOT_GIVEN, slot); }

void WritePlayerAnnounce(IDataStream* stream, const SMultiplayerPlayerInfo& player) {
    WritePlayerPacket(stream, PACKET_PLAYER_ANNOUNCE, player);
}

void WritePlayerAnswer(IDataStream* stream, const SMultiplayerPlayerInfo& player) {
    WritePlayerPacket(stream, PACKET_PLAYER_ANSWER, player);
}

void WritePlayerLeft(IDataStream* stream, int slot) { WriteSlotPacket(stream, PACKET_PLAYER_LEFT, slot); }

void WritePlayerKicked(IDataStream* stream, int slot) { WriteSlotPacket(stream, PACKET_PLAYER_KICKED, slot); }

void WriteGameInfoPacket(IDataStream* stream, const SMultiplayerGameInfo& game) {
    CStreamAccessor accessor = StartPacket(stream, PACKET_GAME_INFO);
    WriteGameInfo(accessor, game);
}

// No count is written: the reader learns the number of places from the LogicIDs before the end
// mark. Two players take 1 + 8 + 4 + 16 = 29 bytes. An old LogicID of -1 would be read as the mark
// and shift everything after it.
void WriteStartData(IDataStream* stream, const SStartData& start) {
    CStreamAccessor accessor = StartPacket(stream, PACKET_START_DATA);
    for (const int logicID : start.oldLogicIDs)
        accessor << static_cast<int32_t>(logicID);
    accessor << START_DATA_END;
    for (const SStartPlace& place : start.places)
        accessor << static_cast<int32_t>(place.logicID) << static_cast<int32_t>(place.side);
}

void WriteNameRequest(IDataStream* stream, int slot, const std::wstring& name, const std::string& password) {
    CStreamAccessor accessor = StartPacket(stream, PACKET_NAME_REQUEST);
    accessor << static_cast<int32_t>(slot);
    accessor.WriteWString(name).WriteString(password);
}

void WriteNameGiven(IDataStream* stream, const std::wstring& name) {
    StartPacket(stream, PACKET_NAME_GIVEN).WriteWString(name);
}

void WriteKeepAlive(IDataStream* stream) { StartPacket(stream, PACKET_KEEP_ALIVE); }

void WriteGameRunning(IDataStream* stream) { StartPacket(stream, PACKET_GAME_RUNNING); }

void WriteWrongPassword(IDataStream* stream) { StartPacket(stream, PACKET_WRONG_PASSWORD); }

void WriteSettingsPacket(IDataStream* stream, const SGameSettings& settings) {
    CStreamAccessor accessor = StartPacket(stream, PACKET_SETTINGS);
    WriteGameSettings(accessor, settings);
}

bool ReadSlotPacket(CStreamAccessor& accessor, int* slot) {
    int32_t read = 0;
    if (!(accessor >> read).IsComplete())
        return false;
    *slot = read;
    return true;
}

bool ReadStartData(CStreamAccessor& accessor, SStartData* start) {
    SStartData read;
    for (;;) {
        int32_t logicID = START_DATA_END;
        if (!(accessor >> logicID).IsComplete())
            return false;
        if (logicID == START_DATA_END)
            break;
        // Tested after the end mark, so exactly MAX_PLAYER_SLOTS LogicIDs followed by the mark
        // still pass, while one more is refused before the list grows.
        if (read.oldLogicIDs.size() == static_cast<size_t>(MAX_PLAYER_SLOTS))
            return false;
        read.oldLogicIDs.push_back(logicID);
    }
    read.places.resize(read.oldLogicIDs.size());
    // After a failure the remaining places keep -1, and the single check below rejects them all.
    for (SStartPlace& place : read.places)
        accessor >> place.logicID >> place.side;
    if (!accessor.IsComplete())
        return false;
    *start = std::move(read);
    return true;
}

bool ReadNameRequest(CStreamAccessor& accessor, int* slot, std::wstring* name, std::string* password) {
    int32_t readSlot = 0;
    std::wstring readName;
    std::string readPassword;
    // Needs no check of its own: if the slot is missing, ReadWString fails as well.
    accessor >> readSlot;
    if (!accessor.ReadWString(readName) || !accessor.ReadString(readPassword))
        return false;
    *slot = readSlot;
    *name = std::move(readName);
    *password = std::move(readPassword);
    return true;
}

bool ReadNameGiven(CStreamAccessor& accessor, std::wstring* name) {
    std::wstring read;
    if (!accessor.ReadWString(read))
        return false;
    *name = std::move(read);
    return true;
}
