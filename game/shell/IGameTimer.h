#pragma once
// The source of all game time, published in the singleton registry. The main
// loop feeds it the clock once per frame, which drives three single timers:
// the game timer, paused for the game's pause reasons and scaled by the game
// speed; the absolute timer, paused for reasons of its own and scaled by the
// game speed too; and the real timer, never paused nor scaled. It also holds
// two segment timers, which the command transceiver updates itself.
//
// A pause reason is any number; a timer stays paused while any of its
// reasons is held, and runs again when the last one is released.

#include "game/shell/IBaseTimer.h"

class ISegmentTimer;
class ISingleTimer;

constexpr int SINGLETON_GAME_TIMER = 0x10050002;

class IGameTimer : public IRefCount {
public:
    // Creates the timers anew through the common object factory, which must
    // hold their classes; comes before any other call. Normal speed, no pause.
    virtual void Init() = 0;
    // The timers, without a reference.
    virtual ISingleTimer* GetGameTimer() = 0;
    virtual ISingleTimer* GetAbsTimer() = 0;
    virtual ISingleTimer* GetRealTimer() = 0;
    virtual Milliseconds GetGameTime() = 0;
    virtual Milliseconds GetAbsTime() = 0;
    virtual Milliseconds GetRealTime() = 0;
    virtual ISegmentTimer* GetSegmentTimer1() = 0;
    virtual ISegmentTimer* GetSegmentTimer2() = 0;
    // The start of each segment timer's current segment.
    virtual Milliseconds GetSegmentTime1() = 0;
    virtual Milliseconds GetSegmentTime2() = 0;
    // Holds (pause) or releases a pause reason of the game timer.
    virtual void PauseGame(bool pause, int reason) = 0;
    // Holds (pause) or releases a pause reason of the absolute timer.
    virtual void PauseAbs(bool pause, int reason) = 0;
    // The highest pause reason the game timer holds; -1 when none.
    virtual int GetPauseReason() = 0;
    // Whether the game timer holds the reason.
    virtual bool IsPausedBy(int reason) = 0;
    // Passed to the three single timers.
    virtual void SetFixedRate(float fps) = 0;
    // Passed to the three single timers; the segment timers are left alone.
    virtual void Update(const Milliseconds& clock) = 0;
    // Clamps the speed to [-"minspeed", "maxspeed"] (global variables, 10
    // when missing) and returns the speed kept. A speed s >= 0 makes the game
    // and absolute timers run s + 1 times as fast, s < 0 1 - s times as slowly.
    virtual int SetSpeed(int speed) = 0;
    virtual int GetSpeed() = 0;

protected:
    ~IGameTimer() = default;
};
