#pragma once
// Lag, dropped players and game time-outs of a multiplayer game, for the
// multi-player transceiver. The transceiver owns what the lock-step knows of
// each player (SLockStepPlayers), saves it with a game and hands it to the
// keeper's operations, which it calls where the game records, the frame and
// the segment loop ask for them: a player heard (a block end, an alive
// record, our own block sent), a player dropped (a player-left record, a
// drop by name), a lag or time-out record, the lag report and the time-out
// upkeep before each frame's segments, and the lag check and keep-alive
// while a block is missing and after the segments.
//
// What it does so far: a heard player's last-heard time becomes the real
// time; a dropped player leaves the player mask, the checksum comparison and
// the received masks, and every machine drops him from the AI logic at the
// same segment; a drop by name is passed on to the other players. Lag
// reports, keep-alives and time-outs change nothing yet.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayer.h"
#include "game/multiplayer/transceivers/PlayerSetup.h"

class ITransceiver;

// Player numbers run from 0 to 15.
constexpr int LOCK_STEP_PLAYERS = 16;
// The command ring's slots: a segment's slot is its number modulo this.
constexpr int RING_SLOTS = 128;
// A last-heard time of a player never heard.
constexpr uint32_t NEVER_HEARD = 0xFFFFFFFF;

// What the lock-step knows of each player. Every vector keeps its full size
// (a slot or a player number always indexes it).
struct SLockStepPlayers {
    // -1 until a mission starts; may be a number without a list in the ring.
    int32_t ourPlayer = -1;
    // Bit p set for every player p still in the game, only for players in
    // the map.
    uint16_t playerMask = 0;
    // One per ring slot: bit p set when player p's block for it is in.
    std::vector<uint16_t> receivedMasks;
    // Real time in ms, NEVER_HEARD when never heard.
    std::vector<uint32_t> lastHeard;
    int32_t lastLagCheck = 0;
    // Per player: set while a report of his silence stands.
    std::vector<int32_t> lagFlags;
    std::vector<int32_t> notConnected;
    int32_t notConnectedCount = 0;
    // Drop-by-lag time in seconds.
    int32_t dropByLagTime = 0;
    std::vector<SMultiplayerPlayerRecord> records;

    // The tables at their full sizes, nobody heard, nobody in the game.
    SLockStepPlayers();
    // Bit p of player p; 0 for a number that names no player.
    static uint16_t Bit(int player);
    bool IsInGame(int player) const { return (playerMask & Bit(player)) != 0; }
    // The player's record, or null.
    const SMultiplayerPlayerRecord* FindRecord(int player) const;
};

// The value of entry `entry` of row "Net" of consts.xml in the main storage,
// or `defaultValue` when the file, the entry or the table is missing.
int ReadNetConst(const char* entry, int defaultValue);

class CTimeOutKeeper {
public:
    // The manager that carries drops, alive and time-out records (null: none).
    void SetUp(IMultiplayer* multiplayer);
    // At a mission's start and after a load, with the transceiver's own
    // player number: no time-out runs (a saved game carries none).
    void Reset(int ourPlayer);

    // A block end or an alive record of the player, or our own block sent.
    void Heard(SLockStepPlayers& players, int player);
    // The player leaves the game on this machine; when he has a record,
    // `transceiver` queues his removal from the AI logic, which runs on every
    // machine at the same segment.
    void DropPlayer(SLockStepPlayers& players, int player, ITransceiver* transceiver);
    // Nothing for an unknown name, ourselves or a player already out; the
    // other players are told unless we are out of sync.
    void DropPlayerByName(SLockStepPlayers& players, const wchar_t* name, bool outOfSync,
                          ITransceiver* transceiver);

    // A lag record of the player: on (true) or off.
    void SetLag(SLockStepPlayers& players, int player, bool on);
    // A time-out record of the player, or our own request.
    void StartTimeOut(int player);
    // With `send`, the other players are told.
    void EndTimeOut(bool send);

    // Each frame before the segments.
    void ReportLag(SLockStepPlayers& players);
    void Update();
    // While a block is missing; KeepAlive also after each frame's segments.
    void CheckLag(SLockStepPlayers& players);
    void KeepAlive(SLockStepPlayers& players, int segment);

private:
    CRefPtr<IMultiplayer> pMultiplayer;
    int nOurPlayer = -1;
};
