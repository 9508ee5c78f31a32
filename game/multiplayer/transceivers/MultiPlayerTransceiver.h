#pragma once
// The transceiver of a multiplayer game (class 0x10010004): every machine
// runs the AI logic of every player in lock-step. The local player's orders
// wait in a ring of RING_SLOTS segment slots, one list per player, at the
// slot of the next block boundary (every block length segments); at that
// boundary they go to the other players as one block through the multiplayer
// manager, and the other players' blocks come back as game records into their
// own lists. A slot's orders run a latency after their boundary, on every
// machine alike and in player order, once every player's block for the slot
// is in; until then the game timer is held (pause reason 100) and the whole
// simulation waits. The AI logic's checksums travel inside the blocks, each
// player's block filing his own alone, and are compared block by block. The
// lag keeper watches lag and drops players, the time-out keeper runs the
// game time-outs.
//
// While a multiplayer replay plays, nothing is sent or waited for: the
// history hands its orders in at their segments.
//
// Init with a kind other than 0 (LAN), 1 (Internet) or 2 (online service)
// makes no manager and releases the one of an earlier Init: the transceiver
// stays idle.

#include <array>
#include <cstdint>
#include <vector>

#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/IMultiplayer.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/multiplayer/transceivers/LagKeeper.h"
#include "game/multiplayer/transceivers/PlayerSetup.h"
#include "game/multiplayer/transceivers/TimeOutKeeper.h"

class IDataStream;
class IGameTimer;
class ISegmentTimer;

constexpr int CLASS_ID_MULTI_PLAYER_TRANSCEIVER = 0x10010004;

constexpr int DEFAULT_LATENCY = 14;
constexpr int DEFAULT_BLOCK_LENGTH = 7;
// The game timer's pause reason while a block is missing.
constexpr int PAUSE_REASON_MISSING_BLOCK = 100;
// The console channel of the AI logic's checksums, one line per segment.
constexpr int CHECK_SUM_CHANNEL = 7;

class CMultiPlayerTransceiver : public CTRefCount<ITransceiver> {
public:
    using CCommandList = std::vector<CRefPtr<IAILogicCommand>>;
    // RING_SLOTS slots of one list per player in the map.
    using CCommandRing = std::vector<std::vector<CCommandList>>;

    // The lock-step's state, as a saved game carries it.
    struct SLockStep {
        int32_t latency = DEFAULT_LATENCY;
        int32_t blockLength = DEFAULT_BLOCK_LENGTH;
        int32_t gamingPlayers = 0;
        // 0 to LOCK_STEP_PLAYERS; the ring has a list for each.
        int32_t playersInMap = 0;
        // The slot of the current segment, 0 to RING_SLOTS - 1.
        int32_t ringPosition = 0;
        SLockStepPlayers players;
        // Per player (RING_SLOTS allocated): the segment of his last block.
        std::vector<int32_t> lastBlockSegments;
        CCommandRing ring;
        // Commands received whose block end has not come yet.
        CCommandList pending;
        // The segments started since the game began.
        int32_t segment = 0;
        bool replaying = false;
        bool outOfSync = false;
        bool speedApplied = false;
        // The last value GetGameTime answered.
        float gameTime = 0.0f;

        SLockStep();
        // The bits of the players in the map.
        uint16_t MapMask() const { return static_cast<uint16_t>((1u << playersInMap) - 1u); }
        // A positive multiple of the block length below RING_SLOTS: any
        // other latency waits for a slot that no block ever fills.
        bool RunsWithLatency(int segments) const;
        // Puts every table at its full size and the ring at one list per
        // player in the map; false for values the lock-step cannot run with.
        bool Normalize();
    };

    ~CMultiPlayerTransceiver() override;

    // Reads the drop-by-lag time, binds the commands history of `registry`
    // and creates the manager of the kind.
    void Init(ISingleton* registry, int kind) override;
    void Done() override;
    void Reset() override {}
    // Ignores a latency the lock-step cannot run with (RunsWithLatency).
    void SetLatency(int segments) override;
    // LockStep.cpp.
    void Segment() override;
    // The order operations queue a command through AddCommand and are
    // refused (0 or nothing) while a replay plays or without an AI logic.
    GroupID RegisterGroup(SGroupUnit* units, int count) override;
    void UnregisterGroup(int group) override;
    void GroupCommand(const SUnitOrder* order, int group, bool placeToQueue) override;
    GroupID UnitCommand(const SUnitOrder* order) override;
    void ShowAreas(int group, int areaType, bool show) override;
    // Queues the command for our player at the next block boundary and
    // writes it into the outgoing block. Takes a reference; a command
    // without a list for our player is dropped.
    void AddCommand(IAILogicCommand* command) override;
    // 0 without a manager.
    int GetNumPlayers() override;
    bool JoinGame(const char* address, int port, bool hasPassword, const char* password) override;
    void ResetMultiplayer() override;
    void ShowServersList() override;
    void TogglePause() override {}
    void ChangeSpeed(int /*direction*/) override {}
    void DropPlayerByName(const wchar_t* name) override;
    void SetTimeOut(bool on) override;
    float GetGameTime() override;
    // Starts the lock-step of a mission; true while a replay plays. Nothing
    // (false) without a manager.
    bool PrepareMission() override;
    void SetOutOfSync() override { oLockStep.outOfSync = true; }
    void LeaveGame() override;
    INetDriver* GetNetDriver() override;
    // TransceiverSaving.cpp. Reading binds the AI logic and the history of
    // the registry anew and refuses (-1, the state and the program's
    // checksum lists kept) damaged counts and sizes, a missing or damaged
    // latency, ring position, own player, player mask, segment counter,
    // players in the map or block length, values the lock-step cannot run
    // with, and any object in the ring or the pending list that is no
    // AI-logic command.
    int Serialize(IStructureSaver* saver) override;

    const SLockStep& GetLockStep() const { return oLockStep; }
    bool IsStarted() const { return bStarted; }

protected:
    void ClearContents() override;
    // The players of the mission; the real set-up reads the staging room's
    // variables.
    virtual SPlayerSetup SetUpMissionPlayers();

private:
    void StartLockStep(const SPlayerSetup& setup);
    // The player leaves the game on this machine, his time-out with him.
    void DropPlayer(int player);
    // The list of the slot and the player, or null when there is none.
    CCommandList* FindList(int slot, int player);
    // The slot of the next block boundary: ours to fill until it is sent.
    int NextBoundarySlot() const;
    // TransceiverSaving.cpp: our block as far as it is collected.
    void RewriteBlock();
    // The number is taken modulo RING_SLOTS, and kept positive.
    static int SlotOf(int64_t segment);

    // LockStep.cpp.
    void ReceiveRecords();
    void HandleRecord(const IMultiplayer::CCommand& record);
    // Up to `wanted` of the messages the player's records may still post to
    // the main loop this frame; the number granted.
    int64_t TakeFrameMessages(int player, int64_t wanted);
    void ReceiveBlockEnd(int player);
    void RelayChat();
    void RunDueSegments(IGameTimer* timer);
    // False when a missing block makes the game wait.
    bool RunSegment(IGameTimer* timer, ISegmentTimer* segments);
    bool RunBoundary(IGameTimer* timer, ISegmentTimer* segments);
    void SendBlock();
    void ExecuteSlot(int slot, int segment);
    void StepAILogic();

    CRefPtr<IAILogic> pAILogic;
    CRefPtr<IMultiplayer> pMultiplayer;
    // The commands of our block being collected.
    CRefPtr<IDataStream> pStream;
    CRefPtr<ICommandsHistory> pHistory;
    bool bStarted = false;
    SLockStep oLockStep;
    CLagKeeper oLagKeeper;
    CTimeOutKeeper oTimeOutKeeper;
    // Per player: the messages his records posted to the main loop in this
    // frame.
    std::array<int64_t, LOCK_STEP_PLAYERS> vFrameMessages{};
};
