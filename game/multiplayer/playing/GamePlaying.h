#pragma once
// The running game's side of the network. Every packet of a started game is a
// stream of records, each a code byte and its body; the reader turns them
// into IMultiplayer::CCommand records at the back of a queue that the
// transceiver drains from the front.
//
// Packets come from other machines, so the reader trusts no more than an
// honest peer would send. It drops the rest of a packet at the first record
// it refuses:
// - any code before the game started, except the start (15) from the host's
//   peer; a start from anyone else, or a second one, would reseed the random
//   generator and prepare the mission again in mid-game;
// - a code of no record (13, 14, 20, 25, below 12, above 28);
// - a command body the command's class refuses, a speed (24) or time-out
//   (26) shorter than its body;
// - a unit command (19), a checksum (21) or a time-out (26) naming a player
//   other than the sender: a forged checksum would make the others report
//   that player out of sync and drop him.
// Commands wait for the block end (12) of their own packet and are dropped
// when the packet ends first, so that no peer leaves commands for another
// player's block to carry. A drop (22) is taken from every player: any
// machine may drop a lagging player, and every machine must remove him at
// the same segment.

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/multiplayer/IGamePlaying.h"
#include "outside/network/INetDriver.h"

enum EGamePacketCode : uint8_t {
    GAME_PACKET_NEW_CONNECTION_ANSWER = 10,
    GAME_PACKET_BLOCK_END = 12,
    GAME_PACKET_START = 15,
    GAME_PACKET_PAUSE = 23,
    GAME_PACKET_SPEED = 24,
    GAME_PACKET_TIME_OUT = 26,
    GAME_PACKET_ALIVE = 27,
    GAME_PACKET_LEAVE = 28,
};

class CGamePlaying : public CTRefCount<IGamePlaying> {
public:
    ~CGamePlaying() override;

    void Init(INetDriver* driver, INetDriver* announcer, const std::vector<SMultiplayerPlayerInfo>& players,
              bool host, int ownLogicID, const std::vector<uint8_t>& sides) override;
    IMultiplayer::CCommand* GetNextCommand() override;
    void Broadcast(IDataStream* stream) override;
    void ReleaseNetDriver() override { pNetDriver = nullptr; }
    void Segment() override;
    bool FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) override;
    bool GetOwnPlayer(SMultiplayerPlayerInfo* out) override;
    int GetNumAllies() override;
    bool GetAlly(int n, SMultiplayerPlayerInfo* out) override;
    int GetNumPlayers() override;
    void SendPause() override;
    void SendSpeed(int steps) override;
    void DropPlayer(int logicID) override;
    void SendTimeOut(bool on) override;
    void SendAlive() override;
    void SendLeave() override;
    INetDriver* GetNetDriver() override { return pNetDriver; }

    // One packet of the peer, as Segment hands it on.
    void ReadPacket(int peer, IDataStream* stream);
    // The peer's connection has ended.
    void LosePlayer(int peer);
    bool IsStarted() const { return bStarted; }
    // The player still in the game whose connection is the peer; nothing
    // when none is. The chat names the sender of a line by it.
    std::optional<SMultiplayerPlayerInfo> FindPlayerOfPeer(int peer) const;

protected:
    void ClearContents() override;

private:
    // REFUSED drops the rest of the packet.
    enum class ERead { NEXT, REFUSED };

    ERead ReadRecord(uint8_t code, int logicID, IDataStream* stream,
                     std::vector<CRefPtr<IMultiplayer::CCommand>>& openCommands);
    ERead ReadCommand(uint8_t code, int logicID, IDataStream* stream,
                      std::vector<CRefPtr<IMultiplayer::CCommand>>& openCommands);
    void Start();
    void Queue(int kind, int player, int parameter, IRefCount* payload = nullptr);
    // A packet of the code and its body to every other player.
    void BroadcastRecord(uint8_t code, const void* body = nullptr, int size = 0);
    void CheckDelays();
    bool IsInGame(const SMultiplayerPlayerInfo& player) const;
    // The table's records that the game uses.
    size_t UsedPlayers() const;

    CRefPtr<INetDriver> pNetDriver;
    CRefPtr<INetDriver> pAnnouncer;
    std::deque<CRefPtr<IMultiplayer::CCommand>> vQueue;
    CRefPtr<IMultiplayer::CCommand> pLastCommand;
    std::vector<SMultiplayerPlayerInfo> vPlayers;
    int nOwnLogicID = -1;
    uint16_t nLagBits = 0;
    std::unordered_map<int, int> mPeerLogicIDs;
    std::vector<uint8_t> vSides;
    // The host's peer, from which alone a client takes the start; -1 on the
    // host.
    int nHostPeer = -1;
    bool bStarted = false;
};
