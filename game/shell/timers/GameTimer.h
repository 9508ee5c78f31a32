#pragma once
// The game timer behind IGameTimer: it owns its five timers, made through the
// common object factory by Init and replaced by the saved ones when a game is
// loaded, and keeps the pause reasons of the game and absolute timers.

#include <cstdint>
#include <unordered_map>

#include "game/shell/IGameTimer.h"
#include "game/shell/ISegmentTimer.h"
#include "game/shell/ISingleTimer.h"
#include "kavio/IStructureSaver.h"

constexpr int CLASS_ID_GAME_TIMER = 0x10010020;

class CGameTimer : public CTRefCount<IGameTimer> {
public:
    // The most segments that segment timer 1 may have due against the game
    // time when a game is loaded: an hour of play at the game's 50 ms. A
    // running game falls behind only by what its frames have yet to catch
    // up, which takes a stall of minutes at the top speed to reach this.
    static constexpr int64_t MAX_SAVED_DUE_SEGMENTS = 72000;

    void Init() override;
    ISingleTimer* GetGameTimer() override { return pGameTimer; }
    ISingleTimer* GetAbsTimer() override { return pAbsTimer; }
    ISingleTimer* GetRealTimer() override { return pRealTimer; }
    Milliseconds GetGameTime() override { return pGameTimer->GetValue(); }
    Milliseconds GetAbsTime() override { return pAbsTimer->GetValue(); }
    Milliseconds GetRealTime() override { return pRealTimer->GetValue(); }
    ISegmentTimer* GetSegmentTimer1() override { return pSegmentTimer1; }
    ISegmentTimer* GetSegmentTimer2() override { return pSegmentTimer2; }
    Milliseconds GetSegmentTime1() override { return pSegmentTimer1->GetValue(); }
    Milliseconds GetSegmentTime2() override { return pSegmentTimer2->GetValue(); }
    void PauseGame(bool pause, int reason) override;
    void PauseAbs(bool pause, int reason) override;
    int GetPauseReason() override { return nHighestPauseReason; }
    bool IsPausedBy(int reason) override { return mGamePauseReasons.contains(reason); }
    void SetFixedRate(float fps) override;
    void Update(const Milliseconds& clock) override;
    int SetSpeed(int speed) override;
    int GetSpeed() override { return nGameSpeed; }
    // Chunks 1 to 5 references to the game, absolute and real timers and the
    // segment timers 1 and 2 (a load that names none of the right kind keeps
    // the one held), 6 speed, 7 game and 8 absolute pause reasons, 9 the
    // highest pause reason. A loaded segment timer 1 with more than
    // MAX_SAVED_DUE_SEGMENTS due at the loaded game time starts its grid
    // anew at that time.
    int Serialize(IStructureSaver* saver) override;

private:
    // Pause reason -> 1.
    using PauseReasonMap = std::unordered_map<int, int>;

    static constexpr ChunkID CHUNK_GAME_TIMER = 1;
    static constexpr ChunkID CHUNK_ABS_TIMER = 2;
    static constexpr ChunkID CHUNK_REAL_TIMER = 3;
    static constexpr ChunkID CHUNK_SEGMENT_TIMER_1 = 4;
    static constexpr ChunkID CHUNK_SEGMENT_TIMER_2 = 5;
    static constexpr ChunkID CHUNK_SPEED = 6;
    static constexpr ChunkID CHUNK_GAME_PAUSE_REASONS = 7;
    static constexpr ChunkID CHUNK_ABS_PAUSE_REASONS = 8;
    static constexpr ChunkID CHUNK_HIGHEST_PAUSE_REASON = 9;

    static void ChangePause(PauseReasonMap& reasons, ISingleTimer* timer, bool pause, int reason);
    void RestartSegmentsFarBehind();

    CRefPtr<ISingleTimer> pGameTimer;
    CRefPtr<ISingleTimer> pAbsTimer;
    CRefPtr<ISingleTimer> pRealTimer;
    CRefPtr<ISegmentTimer> pSegmentTimer1;
    CRefPtr<ISegmentTimer> pSegmentTimer2;
    PauseReasonMap mGamePauseReasons;
    PauseReasonMap mAbsPauseReasons;
    int nHighestPauseReason = -1;
    int nGameSpeed = 0;
};
