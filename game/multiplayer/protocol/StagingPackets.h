#pragma once
// The staging room's packets in the main receive queue (codes 0 to 11): each
// is one packet stream whose first byte is its code and whose fields follow
// in the forms of CStreamAccessor. The map transfer's packets are in
// TransferPackets.h.
//
// A writer empties the stream and writes the whole packet; the caller hands
// it to INetDriver::Send or INetDriver::Broadcast as the code's direction
// asks. A receiver takes the code with ReadPacketCode, asks
// IsPacketAccepted (PacketAcceptance.h), then reads the body with the reader
// of that code; a body reader changes its outputs only when the whole body
// was there.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/multiplayer/protocol/StreamAccessor.h"
#include "game/multiplayer/staging/GameCreationRecords.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"

enum ELobbyPacketCode : uint8_t {
    // Host to a joining client: its slot.
    PACKET_SLOT_GIVEN = 0,
    // A player's record to everybody, and the answer of each to the sender.
    PACKET_PLAYER_ANNOUNCE = 1,
    PACKET_PLAYER_ANSWER = 2,
    // Host to all: the slot of a player who left, or was kicked.
    PACKET_PLAYER_LEFT = 3,
    PACKET_PLAYER_KICKED = 4,
    // Host to a joining client: the game.
    PACKET_GAME_INFO = 5,
    PACKET_START_DATA = 6,
    // Client to host: its slot, the name it wants and the password it was
    // given; the host answers with the name it gives, or with
    // PACKET_WRONG_PASSWORD.
    PACKET_NAME_REQUEST = 7,
    PACKET_NAME_GIVEN = 8,
    // Host to a client that comes too late.
    PACKET_GAME_RUNNING = 10,
    PACKET_SETTINGS = 11,
    // Host to a client whose password it refused, just before it lets the
    // client go. The game information never carries the password, so that
    // only the host ever compares it.
    PACKET_WRONG_PASSWORD = 40,
};

// What ReadPacketCode gives for an empty packet; no packet has this code.
constexpr uint8_t NO_PACKET_CODE = 255;

// Where each joined player goes at the start.
struct SStartPlace {
    int logicID = -1;
    int side = -1;
};

// The start data: for every joined slot in slot order, its LogicID in the
// staging room, then, in the same order, its place in the game.
struct SStartData {
    std::vector<int> oldLogicIDs;
    std::vector<SStartPlace> places;
};

// The joined slots among the first MAX_PLAYER_SLOTS of `before` (the slots
// before the sides and LogicIDs were assigned) with their places in `after`.
SStartData CollectStartData(std::span<const SMultiplayerPlayerInfo> before,
                            std::span<const SMultiplayerPlayerInfo> after);

// Empties the stream and writes the code; the fields follow through the
// accessor returned.
CStreamAccessor StartPacket(IDataStream* stream, uint8_t code);
// The code at the stream's position; NO_PACKET_CODE when it is empty.
uint8_t ReadPacketCode(CStreamAccessor& accessor);

void WriteSlotGiven(IDataStream* stream, int slot);
void WritePlayerAnnounce(IDataStream* stream, const SMultiplayerPlayerInfo& player);
void WritePlayerAnswer(IDataStream* stream, const SMultiplayerPlayerInfo& player);
// The slot's LogicID, which in the staging room is the slot.
void WritePlayerLeft(IDataStream* stream, int slot);
void WritePlayerKicked(IDataStream* stream, int slot);
void WriteGameInfoPacket(IDataStream* stream, const SMultiplayerGameInfo& game);
// At most MAX_PLAYER_SLOTS players, as many places as LogicIDs.
void WriteStartData(IDataStream* stream, const SStartData& start);
// The password is empty for a game without one.
void WriteNameRequest(IDataStream* stream, int slot, const std::wstring& name, const std::string& password);
void WriteNameGiven(IDataStream* stream, const std::wstring& name);
void WriteKeepAlive(IDataStream* stream);
void WriteGameRunning(IDataStream* stream);
void WriteSettingsPacket(IDataStream* stream, const SGameSettings& settings);
void WriteWrongPassword(IDataStream* stream);

// The bodies after the code. Packets 1 and 2 are read with ReadPlayerInfo,
// 5 with ReadGameInfo, 11 with ReadGameSettings (RecordForms.h).
// Packets 0, 3 and 4.
bool ReadSlotPacket(CStreamAccessor& accessor, int* slot);
// False as well when more than MAX_PLAYER_SLOTS LogicIDs come before the
// end mark.
bool ReadStartData(CStreamAccessor& accessor, SStartData* start);
bool ReadNameRequest(CStreamAccessor& accessor, int* slot, std::wstring* name, std::string* password);
bool ReadNameGiven(CStreamAccessor& accessor, std::wstring* name);
