#pragma once
// The staging room fuzz target's input, which its seed program writes too: a
// first byte of flags, then events, each a kind byte, a peer byte, two
// little-endian bytes of length and that many bytes of packet. The rooms play
// on the room map of the staging tests, written once into a data folder of
// the run, the main storage.

#include <cstddef>
#include <cstdint>

#include "tests/game/multiplayer/staging/StagingLoopbackSupport.h"
#include "tests/support/MemoryStreams.h"

// The flags of the first byte.
constexpr uint8_t ROOM_INPUT_HOST = 1;
constexpr uint8_t ROOM_INPUT_PASSWORD = 2;
constexpr uint8_t ROOM_INPUT_START = 4;

constexpr const char* ROOM_INPUT_PASSWORD_TEXT = "secret";

inline void AppendEvent(Bytes& input, int kind, int peer, const Bytes& packet) {
    input.push_back(static_cast<uint8_t>(kind));
    input.push_back(static_cast<uint8_t>(peer));
    input.push_back(static_cast<uint8_t>(packet.size()));
    input.push_back(static_cast<uint8_t>(packet.size() >> 8));
    input.insert(input.end(), packet.begin(), packet.end());
}

// The room map in a data folder of its own as the main storage, for the
// whole run.
struct SRoomMapFolder {
    SRoomMapFolder() {
        oMain.Use(oFolder);
        oQuick = WriteRoomMap(oFolder).value_or(SQuickLoadMapInfo{});
    }
    CDataFolder oFolder;
    CMainStorageSlot oMain;
    SQuickLoadMapInfo oQuick;
};
