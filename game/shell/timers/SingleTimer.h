#pragma once
// The single timer behind ISingleTimer. The clock of the last update is 0
// until the first update, which therefore only records the clock.

#include "game/shell/ISingleTimer.h"
#include "kavio/IStructureSaver.h"

constexpr int CLASS_ID_SINGLE_TIMER = 0x1001001E;

class CSingleTimer : public CTRefCount<ISingleTimer> {
public:
    Milliseconds GetValue() override { return nValue; }
    void SetValue(const Milliseconds& value) override { nValue = value; }
    void Init() override;
    void SetPause(bool pause) override { bPaused = pause; }
    ITimeSlider* CreateSlider() override;
    void Update(const Milliseconds& clock) override;
    bool IsPaused() override { return bPaused; }
    void SetFixedRate(float fps) override;
    float GetFixedRate() override { return fFixedRate; }
    void SetScale(float scale) override { fScale = scale; }
    // Chunks 1 value, 2 paused, 3 scale, 4 remainder, 5 fixed rate, 6 fixed
    // step. A loaded timer forgets its last clock, so the first update after
    // a load adds nothing.
    int Serialize(IStructureSaver* saver) override;

private:
    static constexpr Milliseconds INITIAL_VALUE = 50;
    static constexpr ChunkID CHUNK_VALUE = 1;
    static constexpr ChunkID CHUNK_PAUSED = 2;
    static constexpr ChunkID CHUNK_SCALE = 3;
    static constexpr ChunkID CHUNK_REMAINDER = 4;
    static constexpr ChunkID CHUNK_FIXED_RATE = 5;
    static constexpr ChunkID CHUNK_FIXED_STEP = 6;

    Milliseconds nLastClock = 0;
    Milliseconds nValue = INITIAL_VALUE;
    bool bPaused = false;
    float fScale = 1.0f;
    // Fractional milliseconds carried between updates.
    float fRemainder = 0.0f;
    float fFixedRate = 0.0f;
    // Milliseconds per update in fixed-rate mode; 0 when the mode is off.
    int nFixedStep = 0;
};
