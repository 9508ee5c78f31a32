#pragma once
// The head of a saved-game file, before the structure-saver stream of the
// game state. All integers are 4 bytes little-endian:
//   magic "Q4S\0", version, title (UTF-16 character count, characters),
//   chapter (byte count, bytes), mission (byte count, bytes), random flag
//   (1 byte), two reserved integers;
// and, for a random mission only, its record (SRandomMissionInfo) and the
// state of its random seed. A file without the magic is game state from its
// first byte (the emergency save is one).
//
// Readers trust no count: a length that passes what is left of the stream
// fails the read.

#include <cstdint>
#include <string>

#include "game/scenario/IScenarioTracker.h"

class IDataStream;

// The bytes 'Q', '4', 'S', 0 read as one little-endian integer.
constexpr uint32_t SAVE_GAME_MAGIC = 0x00533451;
constexpr int SAVE_GAME_VERSION = 4;
// Set in a stored level: the graph name and the angle follow it.
constexpr int32_t RANDOM_MISSION_LEVEL_EXTENDED = 0x8000;

struct SSaveGameHeader {
    int32_t version = SAVE_GAME_VERSION;
    std::wstring title;
    std::string chapter;
    std::string mission;
    bool random = false;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
};

// The magic and the header; false when the stream took fewer bytes.
bool WriteSaveGameHeader(IDataStream* stream, const SSaveGameHeader& header);
// The header after the magic; false when the stream ends before it does.
bool ReadSaveGameHeader(IDataStream* stream, SSaveGameHeader* header);

// The level is written with RANDOM_MISSION_LEVEL_EXTENDED set; false when the
// stream took fewer bytes.
bool WriteRandomMissionInfo(IDataStream* stream, const SRandomMissionInfo& info);
// A level without RANDOM_MISSION_LEVEL_EXTENDED ends the record: the graph
// name stays empty and the angle 0. With it, the flag is cleared and the two
// fields are read. False when the stream ends before the record does.
bool ReadRandomMissionInfo(IDataStream* stream, SRandomMissionInfo* info);
