// Reads arbitrary bytes as a segment timer's chunks in a saved game. The
// timer is loaded as segment timer 1 of the game timer, against game times
// low, middling and near the top of the clock, and single play then runs
// frames on it. A load must leave no more segments due than a running game
// can have, and every frame must end after at most MAX_SEGMENTS_PER_FRAME
// segments; either failing aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/shell/timers/ObjectReference.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

// The game timer's chunks of its game clock and of segment timer 1.
constexpr ChunkID GAME_CLOCK_CHUNK = 1;
constexpr ChunkID SEGMENT_TIMER_1_CHUNK = 4;

// A game timer's chunks: the game time and the segment timer as timer 1.
Bytes SavedGameTimer(Milliseconds gameTime, CSegmentTimer* segments) {
    CRefPtr<ISingleTimer> clock = new CSingleTimer;
    clock->SetValue(gameTime);
    CRefPtr<ISegmentTimer> held = segments;
    return Save(
        [&](IStructureSaver* saver) {
            SerializeObjectReference(saver, GAME_CLOCK_CHUNK, clock);
            SerializeObjectReference(saver, SEGMENT_TIMER_1_CHUNK, held);
        },
        CommonFactoryWithGameClasses());
}

void CheckLoaded(ISegmentTimer* segments, Milliseconds gameTime) {
    const int64_t length = segments->GetLength();
    if (length < 1 || length > CSegmentTimer::MAX_LENGTH)
        std::abort();
    const Milliseconds start = segments->GetValue();
    if (start <= gameTime && (gameTime - start) / length > CGameTimer::MAX_SAVED_DUE_SEGMENTS)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CRefPtr<CSegmentTimer> saved = new CSegmentTimer;
    {
        CRefPtr<IStructureSaver> saver =
            new CStructureSaver2(MemoryStream(data, size), SSM_READ, nullptr, nullptr, nullptr);
        saved->Serialize(saver);
    }
    for (Milliseconds gameTime : {50u, 3600u * 1000u, 0xFFFFF000u}) {
        CSinglePlayerGame game;
        LoadObject(SavedGameTimer(gameTime, saved), game.pTimer);
        CheckLoaded(game.pTimer->GetSegmentTimer1(), gameTime);
        // The first frame after a load only notes the clock; the last passes
        // the top of the clock from the highest game time.
        for (Milliseconds frame : {0u, 40u, 1000u, 0u, 60000u}) {
            game.Frame(frame);
            if (game.TakeLog().size() > static_cast<size_t>(MAX_SEGMENTS_PER_FRAME))
                std::abort();
        }
    }
    return 0;
}
