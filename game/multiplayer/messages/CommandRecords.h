#pragma once
// The commands the interface screens leave for the multiplayer manager, and
// the records that carry their parameters. The screens module makes the
// records; the manager only reads them, and drops a command whose record is
// missing or of another kind.

#include <cstdint>
#include <string>

#include "game/map/info/QuickLoadMapInfo.h"
#include "game/multiplayer/messages/InterfaceRecords.h"

enum EInterfaceCommandCode {
    // Back from a game, or from a left game, to the servers list.
    COMMAND_LEAVE_PLAYED_GAME = 1,
    COMMAND_SHOW_LOBBY_CHAT = 3,
    COMMAND_SHOW_SERVERS_LIST = 4,
    // SNotificationSimpleParam: not 0 for ready.
    COMMAND_SET_READY = 5,
    COMMAND_NEXT_SIDE = 6,
    // SCreateGameParam.
    COMMAND_CREATE_GAME = 7,
    // SJoinServerParam.
    COMMAND_JOIN_SERVER = 8,
    // SPasswordParam: the answer to NOTIFY_PASSWORD_REQUIRED.
    COMMAND_ENTER_PASSWORD = 9,
    COMMAND_CLOSE_GAME = 10,
    // SNotificationSimpleParam: the slot.
    COMMAND_KICK_PLAYER = 11,
    // SChatRelationParam.
    COMMAND_SET_CHAT_RELATION = 13,
    // SNotificationSimpleParam: not 0 to start even with every player on one side.
    COMMAND_START_GAME = 14,
    // SAwayParam.
    COMMAND_SET_AWAY = 15,
    // SServerNewSettings.
    COMMAND_CHANGE_SETTINGS = 16,
    // SConnectAddressParam.
    COMMAND_CONNECT_ADDRESS = 17,
    COMMAND_BACK_TO_SERVERS_LIST = 18,
    COMMAND_RETURN_FROM_GAME = 19,
    COMMAND_MAP_INFO_LOADED = 20,
};

struct SCreateGameFields {
    SQuickLoadMapInfo mapInfo;
    std::string mapName;
    uint8_t hasPassword = 0;
    std::string password;
    SGameSettings settings;
};
struct SCreateGameParam : public CTCountedRecord<SCreateGameFields> {};

struct SJoinServerFields {
    uint16_t serverID = 0;
};
struct SJoinServerParam : public CTCountedRecord<SJoinServerFields> {};

struct SPasswordFields {
    std::string password;
    uint8_t cancelled = 0;
};
struct SPasswordParam : public CTCountedRecord<SPasswordFields> {};

struct SChatRelationFields {
    int relation = 0;
    std::wstring nick;
};
struct SChatRelationParam : public CTCountedRecord<SChatRelationFields> {};

struct SAwayFields {
    int away = 0;
};
struct SAwayParam : public CTCountedRecord<SAwayFields> {};

// The password, when the player gave one with the address, answers a room
// that asks for it.
struct SConnectAddressFields {
    std::string address;
    uint8_t hasPassword = 0;
    std::string password;
};
struct SConnectAddressParam : public CTCountedRecord<SConnectAddressFields> {};
