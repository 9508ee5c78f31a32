#pragma once
// The multiplayer manager's stage while the player picks a game: the servers
// its browse driver finds, each under an id of the list's own, reported to
// the screens as messages the manager takes once per frame; and the factory
// of the next stage, which hosts a game, joins a listed one or connects to an
// address, and makes the chat that goes with it. A chat slot is the caller's
// reference to its chat; the list replaces what the slot holds.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "game/multiplayer/IChat.h"
#include "game/multiplayer/IGameCreation.h"
#include "game/multiplayer/IMultiplayerMessage.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

class INetAddress;
class INetDriver;
struct SQuickLoadMapInfo;

class IServersList : public IRefCount {
public:
    // The list stops browsing; null when no transport could be made.
    virtual CRefPtr<IGameCreation> CreateGame(const SMultiplayerGameInfo& game, const SQuickLoadMapInfo& map,
                                              CRefPtr<IChat>* chat) = 0;
    // False for an unknown id, a started or full game, or a host that no
    // longer resolves.
    virtual bool CanJoin(uint16_t serverID) = 0;
    virtual bool NeedsPassword(uint16_t serverID) = 0;
    // Null for an unknown id, or as Connect.
    virtual CRefPtr<IGameCreation> Join(uint16_t serverID, CRefPtr<IChat>* chat, bool hasPassword,
                                        const std::string& password) = 0;
    // Always the game port of the address's host: `port` is not used. Null
    // when the host does not resolve. The address is resolved anew in place.
    virtual CRefPtr<IGameCreation> Connect(INetAddress* address, CRefPtr<IChat>* chat, int port,
                                           bool hasPassword, const std::string& password) = 0;
    // The oldest queued message, or null; the caller takes it.
    virtual CRefPtr<IMultiplayerMessage> GetNextMessage() = 0;
    // One pass over what the browse driver reports.
    virtual void Step() = 0;
    // Asks the browse driver for a new list.
    virtual void Refresh() = 0;
    // Always null: a list has no game transport of its own.
    virtual INetDriver* GetNetDriver() = 0;
    // The transport of a game to join; -1 stands for the game port.
    virtual CRefPtr<INetDriver> GetOrCreateNetDriver(int port) = 0;
    virtual void CreateChat(CRefPtr<IChat>* chat, INetDriver* driver) = 0;

protected:
    ~IServersList() = default;
};
