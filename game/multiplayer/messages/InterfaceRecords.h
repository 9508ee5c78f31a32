#pragma once
// The records that multiplayer messages post to the interface screens, and
// the notification codes they are posted under. The screens hold them by
// reference; a record whose last owning reference goes returns to its
// defaults. The staging room's configuration and a server's description also
// save themselves, so that a screen that keeps them saves with the game.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

enum EInterfaceNotificationCode {
    NOTIFY_SERVER_INFO_REFRESHED = 0,
    NOTIFY_SERVER_REMOVED = 1,
    // The address the player typed does not resolve.
    NOTIFY_ADDRESS_NOT_RESOLVED = 2,
    NOTIFY_WRONG_RESOURCES = 4,
    NOTIFY_WRONG_PASSWORD = 7,
    NOTIFY_GAME_IS_ALREADY_STARTED = 8,
    NOTIFY_CONNECTION_FAILED = 10,
    NOTIFY_PLAYER_INFO_REFRESHED = 11,
    NOTIFY_PLAYER_LEFT = 12,
    NOTIFY_PLAYER_KICKED = 13,
    NOTIFY_AIM_KICKED = 14,
    // A player joined the lobby room or changed presence: SUIChatPlayerInfo.
    NOTIFY_CHAT_PLAYER_INFO = 15,
    NOTIFY_CHAT_PLAYER_CHANGED_NICK = 16,
    NOTIFY_CHAT_PLAYER_LEFT = 17,
    // The manager has made the host's staging room.
    NOTIFY_GAME_CREATED = 18,
    NOTIFY_GAME_STARTED = 19,
    NOTIFY_STAGING_ROOM_CONFIGURE = 20,
    // The chosen server wants a password: the screens ask for it.
    NOTIFY_PASSWORD_REQUIRED = 21,
    NOTIFY_CAN_START_GAME_STATE = 22,
    // The host starts with every player on one side: the screens ask to confirm.
    NOTIFY_CONFIRM_ONE_SIDE_START = 23,
    NOTIFY_GAME_SETTINGS_CHANGED = 24,
};

// A record of fields T that the screens hold by reference; it returns to
// T's defaults when its last owning reference goes, keeping its count word.
template <class T>
struct CTCountedRecord : public CTRefCount<IRefCount>, public T {
protected:
    void ClearContents() override { static_cast<T&>(*this) = T{}; }
};

struct SNotificationSimpleFields {
    int value = -1;
};
struct SNotificationSimpleParam : public CTCountedRecord<SNotificationSimpleFields> {};

struct SUIPlayerInfoFields {
    // The LogicID; in the staging room the slot.
    int player = -1;
    std::string sideName;
    bool ready = false;
    // -1 while unknown.
    float ping = -1.0f;
    // 0 to 100.
    int progress = 100;
    std::wstring name;
};
struct SUIPlayerInfo : public CTCountedRecord<SUIPlayerInfoFields> {};

struct SUIStagingRoomConfigureFields {
    int isHost = 0;
    // Empty while the map is not loaded.
    std::string mapName;
    std::wstring gameName;
    int maxPlayers = 0;
    int ownSlot = 0;
    SGameSettings settings;
};
// Chunks 1 is host, 2 map name, 3 game name, 4 maximum players, 5 own slot,
// 6 the settings in their own chunks.
struct SUIStagingRoomConfigure : public CTCountedRecord<SUIStagingRoomConfigureFields> {
    int Serialize(IStructureSaver* saver) override;
};

struct SServerNewSettingsFields {
    SGameSettings settings;
};
struct SServerNewSettings : public CTCountedRecord<SServerNewSettingsFields> {};

struct SUIServerInfoFields {
    int16_t serverID = 0;
    std::wstring gameName;
    std::string mapName;
    int currentPlayers = 0;
    int maxPlayers = 0;
    bool passwordRequired = false;
    // The game has not started.
    bool open = false;
    float ping = 0.0f;
    // The servers list's flag of the entry.
    bool flag = false;
    std::string modName;
    std::string modVersion;
    int gameType = 0;
    SGameSettings settings;
};
// Chunks 1 identifier (2 bytes), 2 game name, 3 map name, 4 current and 5
// maximum players, 6 password flag, 7 open flag, 8 ping, 9 game type, 14 the
// settings in their own chunks, 16 and 17 MOD name and version, 18 the flag.
struct SUIServerInfo : public CTCountedRecord<SUIServerInfoFields> {
    int Serialize(IStructureSaver* saver) override;
};

struct SUIChatPlayerInfoFields {
    // The user profile's chat relation of the nick.
    int relation = 0;
    // The status the screens show for the player's presence.
    int status = 0;
    std::wstring nick;
    std::wstring text;
};
struct SUIChatPlayerInfo : public CTCountedRecord<SUIChatPlayerInfoFields> {};

struct SUIChatPlayerChangedNickFields {
    std::wstring oldNick;
    std::wstring newNick;
};
struct SUIChatPlayerChangedNick : public CTCountedRecord<SUIChatPlayerChangedNickFields> {};

// What the screens get for a server that left the list: only its identifier.
CRefPtr<SUIServerInfo> MakeRemovedServerInfo(int16_t serverID);
