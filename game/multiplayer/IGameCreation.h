#pragma once
// One staging room, on the host or on a joining client: the game it
// announces or joins, its players' slots and sides, and the events it queues
// for the screens. The multiplayer manager owns it while players gather,
// calls Segment once per frame, drains its messages, forwards the screens'
// commands to it and, at the start, replaces it by the game that StartGame
// returns.

#include "base/RefCount.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

class IGamePlaying;
class IMultiplayerMessage;
class INetDriver;

// Which of the own slot's fields SetOwnInfo changes.
enum EOwnInfoField {
    OWN_INFO_READY = 0,
    // The next side round the side list; the record given is not read.
    OWN_INFO_NEXT_SIDE = 1,
    OWN_INFO_NAME = 2,
    // A client's share of the map files received; the host has none.
    OWN_INFO_PROGRESS = 3,
};

class IGameCreation : public IRefCount {
public:
    // Ends the announcement and the transport (host).
    virtual void Close() = 0;
    // Removes the player of the slot (host).
    virtual void Kick(int slot) = 0;
    // Does nothing; keeps the places of the operations after it.
    virtual void Unused2() {}
    // `what`, an EOwnInfoField, says which of the own slot's fields change.
    virtual void SetOwnInfo(const SMultiplayerPlayerInfo* info, const int* what) = 0;
    // Does nothing; keeps the places of the operations after it.
    virtual void Unused4() {}
    // The oldest queued message, or null when none waits. The room keeps a
    // reference until the next call; the caller takes its own to keep it.
    virtual IMultiplayerMessage* GetNextMessage() = 0;
    virtual void Segment() = 0;
    virtual bool CanStart() = 0;
    // False when joined players are on different sides, or more than one is
    // joined and one of them is on Random; the host then asks to confirm.
    virtual bool AllOnOneSide() = 0;
    virtual IGamePlaying* StartGame() = 0;
    // Copies the first joined player of exactly that name; false when none.
    virtual bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) = 0;
    // Copies this machine's slot; false on a client that has none yet.
    virtual bool GetOwnPlayer(SMultiplayerPlayerInfo* out) = 0;
    virtual void SetSettings(const SGameSettings* settings) = 0;
    // A client's map files have arrived.
    virtual void MapInfoLoaded() = 0;
    // The transport of the staging room's packets, without a reference.
    virtual INetDriver* GetNetDriver() = 0;

protected:
    ~IGameCreation() = default;
};
