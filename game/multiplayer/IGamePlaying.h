#pragma once
// A multiplayer game once it has started, on the host or on a client: it owns
// the game's transport, sends the local player's blocks and control records
// to the other players, reads their packets into IMultiplayer::CCommand
// records, and watches every peer's delay to report lag. The staging room
// creates it at the start; the multiplayer manager calls Segment once per
// frame and the transceiver drains its records.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayer.h"
#include "game/multiplayer/staging/GameCreationRecords.h"

class IDataStream;
class INetDriver;

class IGamePlaying : public IRefCount {
public:
    // Takes references to the driver and the announcer (null on a client)
    // and copies the players and the side of each LogicID. The host starts at
    // once: it tells the clients, queues the start and zeroes the random seed.
    virtual void Init(INetDriver* driver, INetDriver* announcer,
                      const std::vector<SMultiplayerPlayerInfo>& players, bool host, int ownLogicID,
                      const std::vector<uint8_t>& sides) = 0;
    // The oldest queued record, or null. The game keeps a reference until
    // the next call; the caller takes its own to keep it longer.
    virtual IMultiplayer::CCommand* GetNextCommand() = 0;
    // The stream's whole content to every other player.
    virtual void Broadcast(IDataStream* stream) = 0;
    virtual void ReleaseNetDriver() = 0;
    // Reads every waiting event of the transport, then checks the delays.
    virtual void Segment() = 0;
    // The first player in the game of exactly that name; false when none.
    virtual bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) = 0;
    // False when no player of the table has our LogicID.
    virtual bool GetOwnPlayer(SMultiplayerPlayerInfo* out) = 0;
    // The players in the game on our side, ourselves included.
    virtual int GetNumAllies() = 0;
    // The n-th of them (from 0, in table order); false past the last.
    virtual bool GetAlly(int n, SMultiplayerPlayerInfo* out) = 0;
    virtual int GetNumPlayers() = 0;
    virtual void SendPause() = 0;
    virtual void SendSpeed(int steps) = 0;
    // Removes the player as if his connection had been lost, and closes it.
    virtual void DropPlayer(int logicID) = 0;
    virtual void SendTimeOut(bool on) = 0;
    virtual void SendAlive() = 0;
    virtual void SendLeave() = 0;
    // Without a reference; null after ReleaseNetDriver.
    virtual INetDriver* GetNetDriver() = 0;

protected:
    ~IGamePlaying() = default;
};
