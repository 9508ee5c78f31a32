#pragma once
// The slider behind ITimeSlider. It holds a reference to its timer; one made
// by the object factory has no timer until a load gives it one, and reads 0
// meanwhile.

#include "game/shell/ISingleTimer.h"
#include "game/shell/ITimeSlider.h"
#include "kavio/IStructureSaver.h"

constexpr int CLASS_ID_TIME_SLIDER = 0x10010021;

class CTimeSlider : public CTRefCount<ITimeSlider> {
public:
    CTimeSlider() = default;
    // Starts at the timer's current value.
    explicit CTimeSlider(ISingleTimer* timer);

    Milliseconds GetDelta() override;
    Milliseconds Reset() override;
    // Chunk 1 a reference to the timer, 2 the value last read. A load that
    // names no single timer keeps the timer held.
    int Serialize(IStructureSaver* saver) override;

private:
    static constexpr ChunkID CHUNK_TIMER = 1;
    static constexpr ChunkID CHUNK_LAST_READ = 2;

    Milliseconds ReadTimer() const;

    CRefPtr<ISingleTimer> pTimer;
    Milliseconds nLastRead = 0;
};
