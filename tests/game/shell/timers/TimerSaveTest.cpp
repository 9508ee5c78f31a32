// Timers saved and loaded through the structure saver, with the classes in
// the common factory as in a saved game.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/shell/timers/GameTimer.h"
#include "game/shell/timers/ObjectReference.h"
#include "game/shell/timers/SegmentTimer.h"
#include "game/shell/timers/SingleTimer.h"
#include "game/shell/timers/TimeSlider.h"
#include "kavio/serial/ValueForms.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Writes the object's own chunks at the top level instead of a reference to it, so LoadObject can
// read them into an object that already exists. The common factory is needed for the timers the
// object refers to.
Bytes SaveObject(IRefCount* object) {
    return Save([&](IStructureSaver* saver) { object->Serialize(saver); }, CommonFactoryWithTimers());
}

void LoadObject(const Bytes& bytes, IRefCount* object) {
    object->Serialize(Open(bytes, CommonFactoryWithTimers()));
}

// The saved game time is 950: the update at 1000 records the clock, then 300 ms at speed 2, which
// triples time, adds 900. The absolute timer was paused before that and stays at 50, and real time
// takes one fixed step of 40 to reach 90.
TEST(TimerSaveTest, AGameTimerLoadsInPlaceWithTheSavedTimersAndReasons) {
    CRefPtr<CGameTimer> saved = InitedGameTimer();
    saved->Update(1000);
    saved->SetSpeed(2);
    saved->GetRealTimer()->SetFixedRate(25.0f);
    saved->GetSegmentTimer1()->SetLength(20);
    saved->GetSegmentTimer2()->SetSegment(6);
    saved->PauseAbs(true, 5);
    saved->Update(1300);
    saved->PauseGame(true, 3);
    saved->PauseGame(true, 9);
    const Bytes bytes = SaveObject(saved);

    CRefPtr<CGameTimer> loaded = InitedGameTimer();
    ISingleTimer* fresh = loaded->GetGameTimer();
    LoadObject(bytes, loaded);
    EXPECT_NE(loaded->GetGameTimer(), fresh);
    EXPECT_EQ(loaded->GetGameTime(), 950u);
    EXPECT_EQ(loaded->GetAbsTime(), 50u);
    EXPECT_EQ(loaded->GetRealTime(), 90u);
    EXPECT_EQ(loaded->GetRealTimer()->GetFixedRate(), 25.0f);
    EXPECT_EQ(loaded->GetSegmentTimer1()->GetLength(), 20);
    EXPECT_EQ(loaded->GetSegmentTimer2()->GetSegment(), 6);
    EXPECT_EQ(loaded->GetSpeed(), 2);
    EXPECT_EQ(loaded->GetPauseReason(), 9);
    EXPECT_TRUE(loaded->IsPausedBy(3));
    EXPECT_TRUE(loaded->IsPausedBy(9));

    // The first update after a load only records the clock.
    loaded->PauseGame(false, 3);
    // The pause reasons came with the save, so each one must be released before the updates below
    // can move game and absolute time.
    loaded->PauseGame(false, 9);
    loaded->PauseAbs(false, 5);
    loaded->Update(70000);
    EXPECT_EQ(loaded->GetGameTime(), 950u);
    // Ten milliseconds at the loaded speed 2 add 30 to both scaled timers. Real time has stepped
    // on both updates, 90 + 2 * 40 = 170.
    loaded->Update(70010);
    EXPECT_EQ(loaded->GetGameTime(), 980u);
    EXPECT_EQ(loaded->GetAbsTime(), 80u);
    // A fixed step needs no clock.
    EXPECT_EQ(loaded->GetRealTime(), 170u);

    // Each pause-reason map alternates reason and value chunks.
    CRefPtr<IStructureSaver> reader = Open(bytes, CommonFactoryWithTimers());
    // Chunk 7 holds two reasons, matching the 3 and 9 given to the game timer; the absolute timer
    // has just one. Chunks 1 and 2 are counted inside chunk 7, so it must be opened first.
    ASSERT_TRUE(reader->StartChunk(7));
    EXPECT_EQ(reader->CountChunks(1), 2);
    EXPECT_EQ(reader->CountChunks(2), 2);
}

// The slider took its reading at 400, before the timer moved to 450, and that reading is saved
// with it. After loading, 475 - 400 = 75 comes out only if the slider and the separate reference
// share one timer object; two copies would leave the slider's timer at 450.
TEST(TimerSaveTest, ASliderAndItsTimerLoadAsOnePair) {
    CRefPtr<ISingleTimer> timer = new CSingleTimer;
    timer->SetValue(400);
    CRefPtr<ITimeSlider> slider = timer->CreateSlider();
    timer->SetValue(450);
    const Bytes bytes = Save(
        [&](IStructureSaver* saver) {
            SerializeObjectReference(saver, 1, slider);
            SerializeObjectReference(saver, 2, timer);
        },
        CommonFactoryWithTimers());

    CRefPtr<ITimeSlider> loadedSlider;
    CRefPtr<ISingleTimer> loadedTimer;
    CRefPtr<IStructureSaver> reader = Open(bytes, CommonFactoryWithTimers());
    // The slider is read first and brings its timer along, so the second reference has to resolve
    // to that same timer instead of making another.
    SerializeObjectReference(reader.Get(), 1, loadedSlider);
    SerializeObjectReference(reader.Get(), 2, loadedTimer);
    ASSERT_NE(loadedSlider.Get(), nullptr);
    ASSERT_NE(loadedTimer.Get(), nullptr);
    loadedTimer->SetValue(475);
    EXPECT_EQ(loadedSlider->GetDelta(), 75u);
}

// Chunks 1 to 5 each referring to the object.
template <class I>
Bytes ReferencesTo(I* object) {
    return Save(
        [&](IStructureSaver* saver) {
            // Holds the object for the whole save and gives SerializeObjectReference the pointer
            // variable it works on, which it fills when loading.
            CRefPtr<I> held = object;
            for (ChunkID id = 1; id <= 5; ++id)
                SerializeObjectReference(saver, id, held);
        },
        CommonFactoryWithTimers());
}

// Covers a reference that is absent, null or of the wrong type. In each case loading must leave
// the game timer's five timers as they were, because its methods go on using them.
TEST(TimerSaveTest, ASaveWithoutTheRightTimersKeepsTheTimersHeld) {
    CRefPtr<ITimeSlider> slider = new CTimeSlider;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no references", Save([](IStructureSaver*) {})},
        {"null references", ReferencesTo<ISingleTimer>(nullptr)},
        {"another kind of object", ReferencesTo<ITimeSlider>(slider)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CGameTimer> timer = InitedGameTimer();
        // Taken before the load, so that comparing addresses afterwards shows whether a timer was
        // replaced, even by an equal one.
        ISingleTimer* held[] = {timer->GetGameTimer(), timer->GetAbsTimer(), timer->GetRealTimer()};
        ISegmentTimer* segmentsHeld[] = {timer->GetSegmentTimer1(), timer->GetSegmentTimer2()};
        LoadObject(c.bytes, timer);
        EXPECT_EQ(timer->GetGameTimer(), held[0]);
        EXPECT_EQ(timer->GetAbsTimer(), held[1]);
        EXPECT_EQ(timer->GetRealTimer(), held[2]);
        EXPECT_EQ(timer->GetSegmentTimer1(), segmentsHeld[0]);
        EXPECT_EQ(timer->GetSegmentTimer2(), segmentsHeld[1]);
        // The kept timer still works: this is its first update, which records the clock and leaves
        // it at 50.
        timer->Update(10);
        EXPECT_EQ(timer->GetGameTime(), 50u);

        // A slider given no timer reads none.
        CRefPtr<CTimeSlider> loadedSlider = new CTimeSlider;
        // The same bytes are read by a slider, whose timer reference is then missing, null or a
        // slider instead of a timer.
        LoadObject(c.bytes, loadedSlider);
        EXPECT_EQ(loadedSlider->Reset(), 0u);
    }
}

// A missing length or one of 0 must not replace the default of 50, since starts are rounded by the
// remainder of a division by the length.
TEST(TimerSaveTest, ASegmentTimerSavedWithoutALengthKeepsItsOwn) {
    const struct {
        const char* what;
        bool lengthSaved;
        Milliseconds length;
        int expected;
    } cases[] = {
        {"no length chunk", false, 0, 50},
        {"a length of 0", true, 0, 50},
        {"a length of 30", true, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Save([&](IStructureSaver* saver) {
            // These are variables because SerializeChunk uses one call for saving and loading and
            // so takes something it can write to.
            Milliseconds start = 120, last = 130, length = c.length;
            int segment = 4;
            SerializeChunk(saver, 1, start);
            SerializeChunk(saver, 2, last);
            if (c.lengthSaved)
                SerializeChunk(saver, 3, length);
            SerializeChunk(saver, 4, segment);
        });
        CRefPtr<CSegmentTimer> timer = new CSegmentTimer;
        LoadObject(bytes, timer);
        EXPECT_EQ(timer->GetLength(), c.expected);
        EXPECT_EQ(timer->GetSegment(), 4);
        // The saved start is taken as it is: 120 is not a multiple of 50, yet loading does not
        // round it.
        EXPECT_EQ(timer->GetValue(), 120u);
        timer->SetValue(137);
        // SetValue does round, with the length now in force: 137 becomes 100 for a length of 50
        // and 120 for 30.
        const Milliseconds start = 137u - 137u % static_cast<Milliseconds>(c.expected);
        EXPECT_EQ(timer->GetValue(), start);
        timer->Update(400);
        // Shows the length at work and not just reported: (400 - 100) / 50 gives 6 segments, and
        // (400 - 120) / 30 gives 9.
        EXPECT_EQ(RunDueSegments(timer), static_cast<int>((400 - start) / c.expected));
    }
}

// A segment timer's chunks with any values, as a damaged or crafted file
// holds them; it saves under the segment timer's class.
class CCraftedSegmentTimer : public CTRefCount<IRefCount> {
public:
    // Plain fields with no checks, so a case can write values that the real setters would refuse
    // or round, such as a length of 0.
    Milliseconds start = 0, last = 0, length = 0;
    int segment = 0;

    // The chunk numbers and value types must match those the real segment timer reads, or the load
    // would miss the crafted values.
    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, 1, start);
        SerializeChunk(saver, 2, last);
        SerializeChunk(saver, 3, length);
        SerializeChunk(saver, 4, segment);
        return 0;
    }
};

// Only for writing: the crafted timer and the real one share the class.
class CCraftedTimerClasses : public CBasicObjectFactory {
public:
    // Writing a reference needs the class of the object behind it, so both segment timer types are
    // registered: the crafted one goes into chunk 4 and a real one into chunk 5.
    CCraftedTimerClasses() {
        RegisterType<CSingleTimer>(CLASS_ID_SINGLE_TIMER);
        RegisterType<CSegmentTimer>(CLASS_ID_SEGMENT_TIMER);
        RegisterType<CCraftedSegmentTimer>(CLASS_ID_SEGMENT_TIMER);
    }
};

// A game timer's chunks: the game time, the crafted segment timer 1 and a
// fresh segment timer 2.
Bytes CraftedGameTimer(Milliseconds gameTime, CCraftedSegmentTimer* crafted) {
    CRefPtr<CSingleTimer> clock = new CSingleTimer;
    clock->SetValue(gameTime);
    CRefPtr<CCraftedSegmentTimer> segments = crafted;
    CRefPtr<CSegmentTimer> second = new CSegmentTimer;
    // Static, so the classes are registered once and the factory lives on after each call.
    static CCraftedTimerClasses classes;
    return Save(
        [&](IStructureSaver* saver) {
            // Only references 1, 4 and 5 are written. The loading game timer keeps its own
            // absolute and real timers, as it does for any missing reference.
            SerializeObjectReference(saver, 1, clock);
            SerializeObjectReference(saver, 4, segments);
            SerializeObjectReference(saver, 5, second);
        },
        &classes);
}

// Loading compares a segment timer with the game time. A start more than BOUND segments behind is
// moved to the game time's grid point, which drops the backlog but keeps the segment count. A
// length of 0, a negative one or one of years falls back to 50, while a whole minute is still
// accepted.
TEST(TimerSaveTest, ALoadedSegmentTimerHoldsOnlyWhatARunningGameCan) {
    constexpr Milliseconds MINUTE = 60 * 1000;
    // A hundred hours, 360,000,000 ms, which leaves room below it for a backlog of BOUND segments
    // of 50 ms.
    constexpr Milliseconds FAR = 100 * 60 * MINUTE;
    // Sixteen below the wrap of 32-bit time. Its grid point for length 50 is TOP - 30, as the
    // remainder is 30.
    constexpr Milliseconds TOP = 0xFFFFFFF0u;
    constexpr auto BOUND = static_cast<Milliseconds>(CGameTimer::MAX_SAVED_DUE_SEGMENTS);
    const struct {
        const char* what;
        Milliseconds gameTime, start, last, length;
        int segment;
        // Read straight after the load, before any update. A start later than the game time is
        // therefore still the saved one here, and the update that follows pulls it down, leaving
        // nothing due.
        Milliseconds expectedStart;
        int expectedLength;
        int due;  // after an update at the game time
        // The saved count plus the segments run. From INT32_MAX two more wrap round to INT32_MIN +
        // 1.
        int expectedSegment;
    } cases[] = {
        {"a running game", MINUTE, MINUTE - 50, MINUTE, 50, 7, MINUTE - 50, 50, 1, 8},
        {"a backlog a running game can have", FAR, FAR - BOUND * 50, FAR - 1000, 50, 0, FAR - BOUND * 50, 50,
         static_cast<int>(BOUND), static_cast<int>(BOUND)},
        {"a start far before the game time", FAR, 0, 0, 50, 0, FAR, 50, 0, 0},
        {"one segment more than a running game can have", FAR, FAR - (BOUND + 1) * 50, FAR, 50, 0, FAR, 50, 0,
         0},
        {"a start far before the top of the clock", TOP, 50, TOP, 50, 3, TOP - TOP % 50, 50, 0, 3},
        {"a restarted grid", MINUTE, 0xFFFFFFFFu - 0xFFFFFFFFu % 50, 1000, 50, 0,
         0xFFFFFFFFu - 0xFFFFFFFFu % 50, 50, 0, 0},
        {"a start far after the game time", MINUTE, 0xF0000000u, 0xF0000000u, 50, 0, 0xF0000000u, 50, 0, 0},
        {"a length of 0", MINUTE, MINUTE - 100, MINUTE, 0, 0, MINUTE - 100, 50, 2, 2},
        {"a negative length", MINUTE, MINUTE - 100, MINUTE, static_cast<Milliseconds>(-5), 0, MINUTE - 100,
         50, 2, 2},
        {"a length of years", MINUTE, MINUTE - 100, MINUTE, 0x7FFFFFFF, 0, MINUTE - 100, 50, 2, 2},
        {"the longest length", 2 * MINUTE, 0, 2 * MINUTE, MINUTE, 0, 0, static_cast<int>(MINUTE), 2, 2},
        {"a count at its top", MINUTE, MINUTE - 100, MINUTE, 50, INT32_MAX, MINUTE - 100, 50, 2,
         INT32_MIN + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CCraftedSegmentTimer> crafted = new CCraftedSegmentTimer;
        crafted->start = c.start;
        crafted->last = c.last;
        crafted->length = c.length;
        crafted->segment = c.segment;
        const Bytes bytes = CraftedGameTimer(c.gameTime, crafted);
        CRefPtr<CGameTimer> timer = InitedGameTimer();
        LoadObject(bytes, timer);
        // The game time is what the loaded start is judged against, so the remaining checks mean
        // nothing if it differs.
        ASSERT_EQ(timer->GetGameTime(), c.gameTime);
        ISegmentTimer* segments = timer->GetSegmentTimer1();
        EXPECT_EQ(segments->GetValue(), c.expectedStart);
        EXPECT_EQ(segments->GetLength(), c.expectedLength);
        // Updating the game timer does not reach its segment timers, so the game time is handed
        // over here; only then are segments due.
        segments->Update(timer->GetGameTime());
        EXPECT_EQ(RunDueSegments(segments, 2 * static_cast<int>(BOUND)), c.due);
        EXPECT_EQ(segments->GetSegment(), c.expectedSegment);
        // Segment timer 2 is not fed the game time: its start loads as saved.
        EXPECT_EQ(timer->GetSegmentTime2(), 50u);
    }
}

}  // namespace
