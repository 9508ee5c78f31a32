// Sprite animations: the frame chosen by time, speed, direction and scale,
// the hit tests on it, and the animation carried through saved games.
#include "anim/sprites/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "anim/sprites/ComplexSprite.h"
#include "tests/anim/AnimFileFixture.h"
#include "tests/anim/RecordingAnimationVisitor.h"

namespace {

using SAnimation = SSpriteAnimationFormat::SAnimation;
using Sequences = std::vector<std::vector<int16_t>>;

// Frame numbers start at this pixel, so a frame's left edge names it.
constexpr int16_t FIRST_FRAME_PIXEL = 100;
// What a frame shows when no animation's frame was ever copied in.
constexpr int DEFAULT_FRAME = -FIRST_FRAME_PIXEL;

// Frame i has its left pixel at 100 + i, so frame 3 gets the rectangle {103, -20, 143, 0}, and
// handedOn1 repeats the number. The directions hold frame numbers, and with the default count 0 to
// 9 are valid.
SAnimation Animation(const Sequences& directions, int32_t frameTime = 100, bool looped = false,
                     int frameCount = 10) {
    SAnimation animation;
    for (int i = 0; i < frameCount; ++i) {
        SSpriteFrame frame;
        const auto pixel = static_cast<int16_t>(FIRST_FRAME_PIXEL + i);
        frame.texture = {0.5f, 0.25f, 0.75f, 1.0f};
        frame.pixels = {pixel, -20, static_cast<int16_t>(pixel + 40), 0};
        frame.handedOn1 = static_cast<float>(i);
        animation.frames.push_back(frame);
    }
    animation.directions = directions;
    animation.frameTime = frameTime;
    animation.looped = looped;
    return animation;
}

// The frame number GetFrame shows now.
int Shown(ISpriteAnimation* animation) { return animation->GetFrame()->pixels.x1 - FIRST_FRAME_PIXEL; }

// Binding selects nothing: the animation number is still -1 until SetAnimation is called.
CRefPtr<CSpriteAnimation> Bound(SSpriteAnimationFormat* format) {
    CRefPtr<CSpriteAnimation> animation = new CSpriteAnimation;
    animation->SetFormat(format);
    return animation;
}

// EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one.
CRefPtr<CSpriteAnimation> Playing(SSpriteAnimationFormat* format, int number) {
    CRefPtr<CSpriteAnimation> animation = Bound(format);
    EXPECT_TRUE(animation->SetAnimation(number));
    return animation;
}

// SetTime replaces the whole clock, so the current speed is read back and passed in again. The
// fraction is cleared, which leaves exactly the elapsed time asked for.
void SetElapsed(ISpriteAnimation* animation, int32_t elapsed) {
    animation->SetTime({1, elapsed, animation->GetTime()->speed, 0.0f});
}

// Both kinds run one clock.
TEST(AnimationClockTest, StepsAtTheSpeedAndCarryTheFraction) {
    // The last three lists run in parallel: after the update to times[i] the clock must show
    // elapsed[i] and fractions[i]. The elapsed time is a running total, not the length of the
    // step.
    struct SCase {
        float speed;
        uint32_t start;
        std::vector<uint32_t> times;
        std::vector<int32_t> elapsed;
        std::vector<float> fractions;
    };
    const SCase cases[] = {
        {1.0f, 1000, {1100}, {100}, {0.0f}},
        // 1.5 rounds to 2, then 1.5 - 0.5 = 1.
        {0.5f, 1000, {1003, 1006}, {2, 3}, {-0.5f, 0.0f}},
        // 2.5 rounds to the even 2.
        {0.5f, 1000, {1005}, {2}, {0.5f}},
        // The caller's clock wrapped around.
        {1.0f, 0xFFFFFFF0u, {0x10}, {0x20}, {0.0f}},
        {-1.0f, 1000, {1250}, {-250}, {0.0f}},
    };
    // In the wrapping case the unsigned difference 0x10 - 0xFFFFFFF0 is 0x20, so the clock moves
    // on by 32 instead of jumping back.
    for (const bool complex : {false, true}) {
        for (const SCase& each : cases) {
            SCOPED_TRACE(::testing::Message() << (complex ? "complex sprite" : "sprite animation")
                                              << ", speed " << each.speed << " from " << each.start);
            // The two arms of the conditional have different pointer types, and the cast gives
            // them a common one.
            CRefPtr<ISpriteAnimation> animation =
                complex ? static_cast<ISpriteAnimation*>(new CComplexSprite) : new CSpriteAnimation;
            // The speed has to be set before Start, which keeps it while setting the update time
            // and clearing elapsed time and fraction.
            animation->SetTime({0, 0, each.speed, 0.0f});
            animation->Start(each.start);
            for (size_t i = 0; i < each.times.size(); ++i) {
                animation->Update(each.times[i]);
                EXPECT_EQ(animation->GetTime()->lastUpdateTime, each.times[i]);
                EXPECT_EQ(animation->GetTime()->elapsedTime, each.elapsed[i]);
                EXPECT_EQ(animation->GetTime()->fraction, each.fractions[i]);
            }
        }
    }
}

// A default clock has no earlier time to measure from, so the update to 500 adds nothing. The one
// to 600 then adds 100 at speed 1.
TEST(AnimationClockTest, TheFirstUpdateOnlySetsTheTimeAndStartKeepsTheSpeed) {
    CRefPtr<CSpriteAnimation> animation = new CSpriteAnimation;
    animation->Update(500);
    EXPECT_EQ(*animation->GetTime(), (SAnimationTime{500, 0, 1.0f, 0.0f}));
    animation->Update(600);
    EXPECT_EQ(animation->GetTime()->elapsedTime, 100);

    // SetTime returns the address of the clock in use, so the effect of Start is visible through
    // the same pointer afterwards.
    const SAnimationTime* clock = animation->SetTime({5, 7, 0.5f, 0.25f});
    EXPECT_EQ(clock, animation->GetTime());
    animation->Start(10);
    EXPECT_EQ(*clock, (SAnimationTime{10, 0, 0.5f, 0.0f}));
}

// A step of absurd length at an absurd speed is dropped, not made up.
TEST(AnimationClockTest, AnInfiniteStepLeavesTheElapsedTime) {
    CRefPtr<CSpriteAnimation> animation = new CSpriteAnimation;
    // The step from 1 to 1000 times an infinite speed is infinite and has no integer value.
    // Elapsed time 40 and fraction 0 must both stay as they are.
    animation->SetTime({1, 40, std::numeric_limits<float>::infinity(), 0.0f});
    animation->Update(1000);
    EXPECT_EQ(animation->GetTime()->elapsedTime, 40);
    EXPECT_EQ(animation->GetTime()->fraction, 0.0f);
}

TEST(SpriteAnimationTest, PositionsOfLoopedAndOnceThroughAnimations) {
    struct SCase {
        bool looped;
        int32_t elapsed;
        int position;
    };
    // Four entries of 100 make 400 in all. At 400 the division gives place 4, which wraps to 0
    // when looped and stays at the last place, 3, when not. At 750 place 7 wraps to 3.
    const SCase cases[] = {
        {false, 0, 0},  {false, 399, 3}, {false, 400, 3}, {false, 5000, 3},
        {true, 399, 3}, {true, 400, 0},  {true, 750, 3},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(::testing::Message() << (each.looped ? "looped" : "once") << " at " << each.elapsed);
        // The sequence starts at frame 4, so showing a place number instead of the frame number
        // found there would fail.
        CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{4, 5, 6, 7}}, 100, each.looped)});
        CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
        SetElapsed(animation, each.elapsed);
        EXPECT_EQ(Shown(animation), 4 + each.position);
    }
}

TEST(SpriteAnimationTest, TheDirectionChoosesTheSequenceOfItsSector) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}})});
    struct SCase {
        unsigned int direction;
        int sequence;
    };
    // Sector k is centred on k * 8192.
    const SCase cases[] = {{0, 0},     {4095, 0},  {4096, 1},          {61440, 0},
                           {57344, 7}, {65535, 0}, {0x10000 + 4096, 1}};
    // Eight sequences make sectors of 65536 / 8 = 8192, and half a sector is added before
    // dividing. 4095 + 4096 = 8191 is still sector 0, 4096 reaches 8192 and sector 1, and 61440
    // comes to 65536, which wraps to 0. Only the low 16 bits of a direction count.
    CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.direction);
        animation->SetDirection(each.direction);
        EXPECT_EQ(Shown(animation), each.sequence);
    }
}

// Far more sequences than angles: every angle still picks one, and no
// division by a zero-width sector happens.
TEST(SpriteAnimationTest, MoreSequencesThanAnglesGiveEachAngleItsOwn) {
    // A full turn has 65536 angles, so an integer width of 65536 / 70000 would be 0. Sequence i
    // shows frame i % 10, which makes angle 5 show frame 5.
    Sequences directions(70000);
    for (size_t i = 0; i < directions.size(); ++i)
        directions[i] = {static_cast<int16_t>(i % 10)};
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation(directions)});
    CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
    animation->SetDirection(5);
    EXPECT_EQ(Shown(animation), 5);
}

TEST(SpriteAnimationTest, SelectingAnAnimation) {
    // The second animation has frames but no direction, so its number is in range and selecting it
    // still fails.
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{1}}), Animation({})});

    CRefPtr<CSpriteAnimation> unbound = new CSpriteAnimation;
    // Without a file the call answers false but remembers the number. With a file bound, as in the
    // cases below, a refused number leaves -1.
    EXPECT_FALSE(unbound->SetAnimation(2));
    EXPECT_EQ(unbound->GetAnimation(), 2) << "kept for a file to come";
    EXPECT_EQ(*unbound->GetFrame(), SSpriteFrame());

    CRefPtr<CSpriteAnimation> animation = Bound(format);
    EXPECT_EQ(animation->GetAnimation(), -1);
    struct SCase {
        int number;
        const char* why;
    };
    const SCase refused[] = {{2, "past the list"}, {-7, "below 0"}, {1, "no direction"}, {-1, "none"}};
    for (const SCase& each : refused) {
        SCOPED_TRACE(each.why);
        EXPECT_FALSE(animation->SetAnimation(each.number));
        EXPECT_EQ(animation->GetAnimation(), -1);
        // No frame was ever found, so the left pixel is the default 0, which Shown turns into 0 -
        // 100.
        EXPECT_EQ(Shown(animation), DEFAULT_FRAME);
    }

    EXPECT_TRUE(animation->SetAnimation(0));
    // The sequence has one entry, so place 2 is held at place 0 and frame 1 is shown. Selecting
    // the same animation again must not restart the clock.
    SetElapsed(animation, 250);
    EXPECT_TRUE(animation->SetAnimation(0));
    EXPECT_EQ(animation->GetTime()->elapsedTime, 250) << "the clock runs on";
    EXPECT_EQ(Shown(animation), 1);
}

TEST(SpriteAnimationTest, OnlyAnimationsZeroTwoAndThreeTakeASpeedOfTheirOwn) {
    CRefPtr<SSpriteAnimationFormat> format =
        FormatOf({Animation({{0}}), Animation({{1}}), Animation({{2}}), Animation({{3}})});
    // Animation 1 is none of the three, so SetSpeed leaves its clock at 1.
    CRefPtr<CSpriteAnimation> animation = Playing(format, 1);
    animation->SetSpeed(3.0f);
    EXPECT_EQ(animation->GetTime()->speed, 1.0f);

    animation->SetAnimation(2);
    animation->SetSpeed(0.25f);
    EXPECT_EQ(animation->GetTime()->speed, 0.25f);
    // Leaving animation 2 puts the clock back to 1, and returning brings 0.25 back, so the speed
    // is kept per animation and not only in the clock.
    animation->SetAnimation(1);
    EXPECT_EQ(animation->GetTime()->speed, 1.0f);
    animation->SetAnimation(2);
    EXPECT_EQ(animation->GetTime()->speed, 0.25f);

    animation->SetAnimation(3);
    animation->SetSpeed(2.0f);
    // Animation 0 still runs at 1 after 3 was given 2, and later each gets its own value back, so
    // the two do not share a place.
    animation->SetAnimation(0);
    EXPECT_EQ(animation->GetTime()->speed, 1.0f);
    animation->SetSpeed(4.0f);
    EXPECT_EQ(animation->GetTime()->speed, 4.0f);
    animation->SetAnimation(3);
    EXPECT_EQ(animation->GetTime()->speed, 2.0f);
    animation->SetAnimation(0);
    EXPECT_EQ(animation->GetTime()->speed, 4.0f);
}

TEST(SpriteAnimationTest, AFixedFrameIsAPlaceInDirectionZerosSequence) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{5, 6, 7, 8}, {1, 1, 1, 1}})});
    CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
    // With two sequences, direction 32768 selects the second, whose entries are all frame 1. The
    // fixed places must nevertheless come from the first. Only -1, meaning no fixed frame, goes
    // back to time and direction and shows 1.
    animation->SetDirection(32768);
    SetElapsed(animation, 350);
    struct SCase {
        int fixed;
        int shown;
    };
    // Places outside the sequence show its last entry.
    const SCase cases[] = {{2, 7}, {0, 5}, {10, 8}, {-5, 8}, {-1, 1}};
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.fixed);
        animation->SetFrameIndex(each.fixed);
        EXPECT_EQ(animation->GetFrameIndex(), each.fixed);
        EXPECT_EQ(Shown(animation), each.shown);
    }
}

TEST(SpriteAnimationTest, TheScaleTruncatesThePixelRectangleTowardZero) {
    // The clock stays at 0 and there is one frame, so the scale alone decides the rectangle.
    SAnimation one = Animation({{0}}, 100, false, 1);
    one.frames[0].pixels = {-33, -60, 33, 0};
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({one});
    struct SCase {
        float scale;
        CTRect<int16_t> pixels;
    };
    // Half of -33 is -16.5, which becomes -16 where rounding down would give -17. At 1000 the
    // products -33000 and 33000 do not fit 16 bits and stop at -32768 and 32767, and a NaN gives
    // 0.
    const SCase cases[] = {
        {0.5f, {-16, -30, 16, 0}},
        {1.0f, {-33, -60, 33, 0}},
        {1000.0f, {-32768, -32768, 32767, 0}},
        {std::nanf(""), {0, 0, 0, 0}},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.scale);
        CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
        animation->SetScale(each.scale);
        EXPECT_EQ(animation->GetFrame()->pixels, each.pixels);
        // The second call must start from the file's pixels again. Scaling the stored result once
        // more by 0.5 would turn -16 into -8.
        EXPECT_EQ(animation->GetFrame()->pixels, each.pixels) << "scaled once per frame";
        EXPECT_EQ(animation->GetFrame()->texture, one.frames[0].texture);
    }
}

TEST(SpriteAnimationTest, HitAndCentreTestsOnTheFrameAsLastComputed) {
    SAnimation one = Animation({{0}}, 100, false, 1);
    one.frames[0].pixels = {-10, -20, 10, 0};
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({one});
    CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
    // This call is made for its effect: the hit tests read the rectangle left by the last computed
    // frame and do not compute one themselves.
    animation->GetFrame();
    const CVec2 position = {100.0f, 100.0f};

    CVec2 offset = {7.0f, 7.0f};
    // At (100, 100) the rectangle covers x 90 to 110 and y 80 to 100, edges included. The offset
    // is position minus point, so (110, 100) gives (-10, 0) and the opposite corner (90, 80) gives
    // (10, 20).
    EXPECT_TRUE(animation->HitTest(position, {110.0f, 100.0f}, &offset));
    EXPECT_EQ(offset.x, -10.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_TRUE(animation->HitTest(position, {90.0f, 80.0f}, &offset));
    EXPECT_EQ(offset.x, 10.0f);
    EXPECT_EQ(offset.y, 20.0f);
    EXPECT_TRUE(animation->HitTest(position, {95.0f, 95.0f}, nullptr));
    offset = {7.0f, 7.0f};
    // Each miss is half a pixel outside: 110.5 is past the right edge at 110 and 79.5 is above the
    // top edge at 80.
    EXPECT_FALSE(animation->HitTest(position, {110.5f, 100.0f}, &offset));
    EXPECT_FALSE(animation->HitTest(position, {100.0f, 79.5f}, &offset));
    EXPECT_EQ(offset.x, 7.0f) << "untouched without a hit";

    // The centre lies at (100, 90).
    EXPECT_TRUE(animation->IsCenterInRect(position, {100.0f, 90.0f, 100.0f, 90.0f}));
    // A rectangle of no size on the centre counts as containing it, so its borders are included.
    // These two miss on one axis each: 100 lies left of 100.25, and 90 lies below 89.5.
    EXPECT_FALSE(animation->IsCenterInRect(position, {100.25f, 0.0f, 200.0f, 200.0f}));
    EXPECT_FALSE(animation->IsCenterInRect(position, {0.0f, 0.0f, 200.0f, 89.5f}));
}

TEST(SpriteAnimationTest, LengthAndFactor) {
    // The second direction is shorter on purpose: the length is 4 entries times 100 = 400, taken
    // from direction 0.
    SAnimation walk = Animation({{0, 1, 2, 3}, {0}}, 100);
    walk.factor = 2.5f;
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({walk, Animation({})});
    CRefPtr<CSpriteAnimation> unbound = new CSpriteAnimation;
    // Wherever there is no length to give, the answer is 1 and not 0.
    EXPECT_EQ(unbound->GetLength(0), 1);
    EXPECT_EQ(unbound->GetAnimationFactor(), 1.0f);

    CRefPtr<CSpriteAnimation> animation = Bound(format);
    // GetLength takes its animation by number and works before one is selected, while the factor
    // belongs to the selected animation and is 1 until then.
    EXPECT_EQ(animation->GetLength(0), 400);
    EXPECT_EQ(animation->GetLength(1), 1) << "no direction";
    EXPECT_EQ(animation->GetLength(2), 1) << "past the list";
    EXPECT_EQ(animation->GetLength(-3), 1) << "below 0";
    EXPECT_EQ(animation->GetAnimationFactor(), 1.0f);
    animation->SetAnimation(0);
    EXPECT_EQ(animation->GetAnimationFactor(), 2.5f);
}

// Answers the file leaves open: each keeps to the data as written.
TEST(SpriteAnimationTest, DamagedOrOddFilesShowTheLastFrameComputed) {
    // Each case first computes a known frame and then asks for an odd one, so that keeping the
    // earlier frame can be told from computing a new one.
    struct SCase {
        const char* what;
        SAnimation animation;
        // The frame shown first: at this direction and fixed frame.
        unsigned int firstDirection;
        int firstFixed;
        unsigned int direction;
        int32_t elapsed;
        int fixed;
        int shown;
    };
    // With {2, 3, 4, 5}, fixed place 1 first shows frame 3. Time -250 over 100 then gives place
    // -2, which is no place, so 3 stays. The lowest time over -1 is 2^31 steps, more than an
    // int32_t holds; as a multiple of 4 it lands on place 0 and frame 2.
    const SCase cases[] = {
        {"frame time 0, looped", Animation({{3, 4}}, 0, true), 0, 1, 0, 500, -1, 3},
        {"frame time 0, once", Animation({{3, 4, 5}}, 0, false), 0, 1, 0, 500, -1, 5},
        {"frame time 0, once, before its start", Animation({{3, 4, 5}}, 0, false), 0, 1, 0, -5, -1, 3},
        {"empty sequence chosen", Animation({{1, 2}, {}}, 100, true), 0, 1, 32768, 0, -1, 2},
        {"frame number past the frames", Animation({{0, 1, 99}}, 100, true, 3), 0, 1, 0, 200, -1, 1},
        {"frame number below 0", Animation({{0, 1, -3}}, 100, true, 3), 0, 1, 0, 200, -1, 1},
        {"fixed frame of an empty direction 0", Animation({{}, {1}}), 32768, -1, 0, 0, 0, 1},
        {"negative time, looped", Animation({{2, 3, 4, 5}}, 100, true), 0, 1, 0, -250, -1, 3},
        {"negative time, once", Animation({{2, 3, 4, 5}}, 100, false), 0, 1, 0, -250, -1, 3},
        {"negative frame time", Animation({{2, 3, 4, 5}}, -100, true), 0, 1, 0, 250, -1, 3},
        {"lowest time over frame time -1", Animation({{2, 3, 4, 5}}, -1, true), 0, 1, 0,
         std::numeric_limits<int32_t>::min(), -1, 2},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.what);
        CRefPtr<SSpriteAnimationFormat> format = FormatOf({each.animation});
        CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
        animation->SetDirection(each.firstDirection);
        animation->SetFrameIndex(each.firstFixed);
        // The result is not needed. The call stores the frame that the damaged cases must fall
        // back on.
        Shown(animation);
        animation->SetDirection(each.direction);
        animation->SetFrameIndex(each.fixed);
        SetElapsed(animation, each.elapsed);
        EXPECT_EQ(Shown(animation), each.shown);
        // Failing to find a frame does not deselect the animation.
        EXPECT_EQ(animation->GetAnimation(), 0);
    }
}

// The file grew under the animation (reloaded, or swapped with a longer
// one): its speed list stays as long as it was.
TEST(SpriteAnimationTest, AnimationsPastTheSpeedListRunAtSpeedOne) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{0}})});
    // Binding sizes the speed list, so it has one place here and keeps that size when the swap
    // below brings in four animations.
    CRefPtr<CSpriteAnimation> animation = Bound(format);
    CRefPtr<SSpriteAnimationFormat> longer =
        FormatOf({Animation({{0}}), Animation({{1}}), Animation({{2}}), Animation({{3}})});
    format->SwapData(longer);

    // A speed other than 1 is set first, so that the 1 expected after selecting animation 2 must
    // come from the selection.
    animation->SetTime({0, 0, 0.5f, 0.0f});
    ASSERT_TRUE(animation->SetAnimation(2));
    EXPECT_EQ(animation->GetTime()->speed, 1.0f);
    // Animation 2 may take its own speed, so the clock changes, but the list has no place for it
    // and the value is gone after switching to 3 and back.
    animation->SetSpeed(0.75f);
    EXPECT_EQ(animation->GetTime()->speed, 0.75f);
    animation->SetAnimation(3);
    animation->SetAnimation(2);
    EXPECT_EQ(animation->GetTime()->speed, 1.0f) << "no place to keep it";
    EXPECT_EQ(Shown(animation), 2);
}

TEST(SpriteAnimationTest, TheSelectedAnimationIsLookedUpAgainWhenTheFileChanges) {
    SAnimation first = Animation({{1}});
    first.factor = 2.5f;
    SAnimation second = Animation({{6}});
    second.factor = 3.5f;
    // The owner takes hold of the object before the temporary reference from FormatOf ends with
    // the statement, so the object is never without a holder.
    COwnerPtr<SSpriteAnimationFormat> owner = FormatOf({first}).Get();
    CRefPtr<CSpriteAnimation> animation = Playing(owner, 0);
    EXPECT_EQ(Shown(animation), 1);
    EXPECT_EQ(animation->GetAnimationFactor(), 2.5f);

    CRefPtr<SSpriteAnimationFormat> reloaded = FormatOf({second});
    owner->SwapData(reloaded);
    // The factor is asked for before any new frame is computed, so this call too has to notice
    // that the list was exchanged.
    EXPECT_EQ(animation->GetAnimationFactor(), 3.5f);
    EXPECT_EQ(Shown(animation), 6);

    // Dropped from its table and emptied.
    owner.Reset();
    // The emptied file offers no frame, so the last one computed stays visible even though the
    // selection falls back to -1.
    EXPECT_EQ(Shown(animation), 6);
    EXPECT_EQ(animation->GetAnimation(), -1);
    EXPECT_EQ(animation->GetAnimationFactor(), 1.0f);
}

TEST(SpriteAnimationTest, VisitHandsTheFrameToTheVisitorAndPassesItsAnswerBack) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{0, 1}})});
    CRefPtr<CSpriteAnimation> animation = Playing(format, 0);
    // Time 150 over 100 is place 1, hence frame 1, whose handedOn1 is 1.
    SetElapsed(animation, 150);
    CRecordingAnimationVisitor visitor(42);
    EXPECT_EQ(animation->Visit(&visitor), 42);
    ASSERT_EQ(visitor.vFrames.size(), 1u);
    EXPECT_TRUE(visitor.vSprites.empty());
    // The addresses are compared: the visitor gets the animation's own frame, not a copy, so what
    // it points to changes with later frames.
    EXPECT_EQ(visitor.vFrames[0], animation->GetFrame());
    EXPECT_EQ(visitor.vFrames[0]->handedOn1, 1.0f);
}

TEST(SpriteAnimationTest, EmptiedWhenTheLastOwnerLetsGo) {
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{0, 1}})});
    // Taken before the file is bound, so an equal count at the end means that the animation gave
    // its reference back.
    const uint32_t formatCount = format->GetRefCountWord();
    auto* made = new CSpriteAnimation;
    COwnerPtr<CSpriteAnimation> owner = made;
    CRefPtr<CSpriteAnimation> holder = made;
    made->SetFormat(format);
    made->SetAnimation(0);
    // Direction, scale, fixed frame and clock are all moved away from their defaults, so that the
    // checks after the reset have something to detect.
    made->SetDirection(100);
    made->SetScale(2.0f);
    made->SetFrameIndex(1);
    made->Start(5);
    made->GetFrame();

    owner.Reset();
    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(format->GetRefCountWord(), formatCount) << "the file was let go";
    EXPECT_EQ(holder->GetAnimation(), -1);
    EXPECT_EQ(holder->GetFrameIndex(), -1);
    EXPECT_EQ(*holder->GetTime(), SAnimationTime());
    // An earlier frame had been computed, but here it must be gone as well, unlike when only the
    // file is emptied.
    EXPECT_EQ(*holder->GetFrame(), SSpriteFrame());
    EXPECT_EQ(holder->GetLength(0), 1);
}

TEST(SpriteAnimationSavedTest, ComesBackFromASavedGameAndFindsItsAnimationAgain) {
    CRefPtr<SSpriteAnimationFormat> format =
        FormatOf({Animation({{0}}), Animation({{1}}), Animation({{2, 3}, {4, 5}}, 100, true)});
    // Direction 32768 picks {4, 5} and time 130 picks place 1, so frame 5 is shown. At scale 0.5
    // its rectangle {105, -20, 145, 0} becomes {52, -10, 72, 0}.
    CRefPtr<CSpriteAnimation> animation = Playing(format, 2);
    animation->SetSpeed(0.25f);
    animation->SetDirection(32768);
    animation->SetScale(0.5f);
    animation->SetTime({77, 130, 0.25f, 0.5f});
    const SSpriteFrame shown = *animation->GetFrame();

    CRefPtr<CSpriteAnimation> restored = ThroughSavedGame(animation.Get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->GetAnimation(), 2);
    EXPECT_EQ(restored->GetFrameIndex(), -1);
    // The clock is compared before anything is selected on the copy, because SetAnimation can
    // change its speed.
    EXPECT_EQ(*restored->GetTime(), *animation->GetTime());
    // The hit tests use the saved pixels before any frame is computed.
    EXPECT_TRUE(restored->HitTest({0.0f, 0.0f}, {static_cast<float>(shown.pixels.x1), 0.0f}, nullptr));
    EXPECT_EQ(*restored->GetFrame(), shown);
    // The clock is saved with speed 0.25 too, so only leaving animation 2 and returning shows that
    // the list of speeds was restored.
    restored->SetAnimation(0);
    restored->SetAnimation(2);
    EXPECT_EQ(restored->GetTime()->speed, 0.25f) << "the speed list came back";
}

TEST(SpriteAnimationSavedTest, WritesEachValueInItsChunkAndNoChunkEight) {
    CRefPtr<SSpriteAnimationFormat> format =
        FormatOf({Animation({{0}}), Animation({{1}}), Animation({{2, 3}})});
    CRefPtr<CSpriteAnimation> animation = Playing(format, 2);
    animation->SetSpeed(0.25f);
    animation->SetDirection(4096);
    animation->SetScale(0.5f);
    animation->SetFrameIndex(1);
    animation->SetTime({77, 130, 0.25f, 0.5f});
    // The frame has to be computed before saving, since chunk 9 holds the pixels last computed.
    // Fixed place 1 is frame 3, and {103, -20, 143, 0} at half scale becomes {51, -10, 71, 0}.
    const CTRect<int16_t> pixels = animation->GetFrame()->pixels;
    CRefPtr<IStructureSaver> reader = Open(
        Save([&](IStructureSaver* saver) { animation->Serialize(saver); }, AnimClasses()), AnimClasses());

    EXPECT_EQ(reader->CountChunks(1), 1);
    EXPECT_EQ(reader->CountChunks(8), 0);
    // The variables start at values other than the expected ones, so a chunk that is missing
    // cannot pass for one that was read.
    int32_t number = 0;
    uint32_t direction = 0;
    float scale = 0.0f;
    int32_t fixed = 0;
    CTRect<int16_t> savedPixels = {};
    reader->DataChunk(2, &number, sizeof(number));
    reader->DataChunk(3, &direction, sizeof(direction));
    reader->DataChunk(4, &scale, sizeof(scale));
    reader->DataChunk(5, &fixed, sizeof(fixed));
    reader->DataChunk(9, &savedPixels, sizeof(savedPixels));
    EXPECT_EQ(number, 2);
    EXPECT_EQ(direction, 4096u);
    EXPECT_EQ(scale, 0.5f);
    EXPECT_EQ(fixed, 1);
    EXPECT_EQ(savedPixels, pixels);
    // Four 16-bit numbers, with no padding and nothing after them.
    EXPECT_EQ(reader->GetChunkLength(9), 8);

    SAnimationTime clock = {};
    // The chunk numbers inside start again at 1, so chunk 6 has to be entered before reading them
    // and left before the next one is looked for.
    ASSERT_TRUE(reader->StartChunk(6));
    reader->DataChunk(1, &clock.lastUpdateTime, 4);
    reader->DataChunk(2, &clock.elapsedTime, 4);
    reader->DataChunk(3, &clock.speed, 4);
    reader->DataChunk(4, &clock.fraction, 4);
    reader->FinishChunk();
    EXPECT_EQ(clock, (SAnimationTime{77, 130, 0.25f, 0.5f}));

    int32_t count = 0;
    float speeds[3] = {};
    ASSERT_TRUE(reader->StartChunk(7));
    reader->DataChunk(1, &count, sizeof(count));
    // One float for each of the three animations makes 12 bytes, which is also the size of the
    // array read into next.
    EXPECT_EQ(reader->GetChunkLength(2), 12);
    reader->DataChunk(2, speeds, sizeof(speeds));
    reader->FinishChunk();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(speeds[0], 1.0f);
    // Animation 2 was given 0.25 through SetSpeed, while animation 0 was never touched and is
    // saved as 1.
    EXPECT_EQ(speeds[2], 0.25f);
}

// A damaged save naming an object of another class where the file belongs.
TEST(SpriteAnimationSavedTest, AFileOfAnotherClassIsNotTaken) {
    CRefPtr<SSpritesPack> pack = PackOf({SSpriteOnFile()});
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            // The save is put together by hand: an object of the wrong class in chunk 1, where the
            // file belongs, and the animation number 0 in chunk 2.
            saver->StartChunk(1);
            saver->StoreObject(pack);
            saver->FinishChunk();
            int32_t number = 0;
            saver->DataChunk(2, &number, sizeof(number));
        },
        AnimClasses());
    CRefPtr<SSpriteAnimationFormat> format = FormatOf({Animation({{0}})});
    const uint32_t formatCount = format->GetRefCountWord();
    CRefPtr<CSpriteAnimation> animation = Bound(format);
    // The animation already has a file, so reading must both refuse the pack and release what was
    // bound before.
    animation->Serialize(Open(saved, AnimClasses()));
    EXPECT_EQ(format->GetRefCountWord(), formatCount) << "the previous file was let go";
    // The number was -1 after binding, so 0 comes from the save. It is kept without a file, just
    // as SetAnimation keeps one, but there is nothing to select.
    EXPECT_EQ(animation->GetAnimation(), 0);
    EXPECT_EQ(animation->GetLength(0), 1);
    EXPECT_FALSE(animation->SetAnimation(0));
}

}  // namespace
