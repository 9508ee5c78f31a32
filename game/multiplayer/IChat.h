#pragma once
// The players' chat of a multiplayer game, owned by the multiplayer manager:
// lines go out to everybody or to one player, and what arrives (lines, and
// with the online service its lobby's events) waits as multiplayer messages
// until the manager takes them, once per frame, on the main thread.

#include <string>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayerMessage.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

class INetDriver;

// Where a player of the online service is, as its lobby publishes it.
enum CHAT_PRESENCE {
    CHAT_PRESENCE_NONE = 0,
    CHAT_PRESENCE_AWAY = 1,
    CHAT_PRESENCE_NOT_AWAY = 2,
    // In the lobby's chat room.
    CHAT_PRESENCE_IN_GS_CHAT = 3,
    CHAT_PRESENCE_IN_SERVERS_LIST = 4,
    CHAT_PRESENCE_IN_STAGING_ROOM = 5,
    CHAT_PRESENCE_IN_GAME = 6,
};

class IChat : public IRefCount {
public:
    // The online service's lobby; a game's own chat ignores it.
    virtual void Connect(const std::wstring& nick) = 0;
    // The driver of the game being created or joined; a reference is taken.
    virtual void SetNetDriver(INetDriver* driver) = 0;
    virtual void DropGameChat() = 0;
    virtual void SendLobbyMessage(const std::wstring& text, const std::wstring& target, bool isPrivate) = 0;
    // The sender's record also decides whether the player sees the own line.
    virtual void SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) = 0;
    virtual void SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                              const SMultiplayerPlayerInfo& sender) = 0;
    // Takes in what arrived since the last step.
    virtual void Step() = 0;
    // The oldest queued message, or null; the caller takes the reference.
    virtual CRefPtr<IMultiplayerMessage> GetNextMessage() = 0;
    virtual void SetPresence(CHAT_PRESENCE presence) = 0;

protected:
    ~IChat() = default;
};
