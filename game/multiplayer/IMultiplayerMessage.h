#pragma once
// An event of a multiplayer stage (servers list, staging room, chat) on its
// way to the interface screens. The stage queues it; the multiplayer manager
// takes it out once per frame on the main thread, lets it deliver itself and
// then reacts to its identifier (leaving the staging room on a failure,
// switching to the game on a start).

#include "base/RefCount.h"

// The identifiers GetMessageID answers.
enum EMultiplayerMessageID {
    MM_SERVER_INFO_REFRESHED = 1,
    MM_SERVER_REMOVED = 2,
    MM_CONNECTION_FAILED = 100,
    MM_PLAYER_INFO_REFRESHED = 101,
    MM_PLAYER_DELETED = 102,
    MM_GAME_INFO_RECEIVED = 103,
    MM_GAME_STARTED = 200,
    MM_WRONG_RESOURCES = 201,
    MM_WRONG_PASSWORD = 204,
    MM_GAME_IS_ALREADY_STARTED = 205,
    MM_CAN_START_GAME_STATE = 206,
    MM_GAME_SETTINGS_CHANGED = 207,
    MM_AIM_KICKED = 209,
    MM_CHAT_MESSAGE = 300,
    MM_SIMPLE_CHAT_MESSAGE = 301,
    MM_CHAT_USER_CHANGED = 302,
    MM_CHAT_USER_CHANGED_NICK = 303,
};

class IMultiplayerMessage : public IRefCount {
public:
    virtual int GetMessageID() = 0;
    // Posts the message's interface record to the screens' queue (singleton
    // 0x100E00CE), which takes its own reference; nothing without screens.
    virtual void Deliver() = 0;

protected:
    ~IMultiplayerMessage() = default;
};
