#pragma once
// Lag and dropped players of a multiplayer game, for the multi-player
// transceiver. The transceiver owns what the lock-step knows of each player
// (SLockStepPlayers), saves it with a game and hands it to the keeper's
// operations, which it calls where the game records, the frame and the
// segment loop ask for them: a player heard (a block end, an alive record,
// our own block sent), a player dropped (a player-left record, a drop by
// name), a lag record, the lag report before each frame's segments, and the
// lag check and keep-alive while a block is missing and after the segments.
//
// Every report reaches the screens as a multiplayer notice posted to the
// input module: its parameter's low byte is the notice, the next one the
// player, the upper 16 bits the seconds left before a lagging player may be
// dropped. The keeper never drops a silent player by itself.
//
// Real times are the game timer's real time in ms; they wrap, so every
// comparison goes through an unsigned difference.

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
    // Real time in ms.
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
    SMultiplayerPlayerRecord* FindRecord(int player);
};

class CLagKeeper {
public:
    // The manager that carries the alive records (null: none).
    void SetUp(IMultiplayer* multiplayer) { pMultiplayer = multiplayer; }

    // A block end or an alive record of the player, or our own block sent:
    // a standing report of his silence ends.
    void Heard(SLockStepPlayers& players, int player);
    // A lag record of the player, or our own finding: on (true) or off.
    // Nothing for a player without a record or reported not connected.
    void SetLag(SLockStepPlayers& players, int player, bool on);
    // Each frame before the segments: the countdown of every lagging player,
    // once a second.
    void ReportLag(SLockStepPlayers& players);
    // While a block is missing: reports the players never heard as not
    // connected and lagging, and unless any stands not connected, those
    // silent too long as lagging.
    void CheckLag(SLockStepPlayers& players);
    // While a block is missing and after each frame's segments: tells the
    // others we are there when we have sent nothing for a while.
    void KeepAlive(SLockStepPlayers& players, int segment);

    // The player leaves the game on this machine; when he has a record,
    // `transceiver` queues his removal from the AI logic, which runs on every
    // machine at the same segment.
    static void DropPlayer(SLockStepPlayers& players, int player, ITransceiver* transceiver);
    // The player of the record named exactly `name`; -1 for an unknown name,
    // ourselves or a player already out.
    static int FindPlayerToDrop(const SLockStepPlayers& players, const wchar_t* name);

private:
    static void SetNotConnected(SLockStepPlayers& players, int player, bool on);
    // Starts or ends the record's lag and tells the screens.
    static void MarkLag(SLockStepPlayers& players, SMultiplayerPlayerRecord& record, bool on);

    CRefPtr<IMultiplayer> pMultiplayer;
};
