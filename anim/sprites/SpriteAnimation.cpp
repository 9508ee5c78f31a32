/*
 * Chooses the frame to draw for one object from a shared animation file. Update moves the clock;
 * GetFrame finds the selected animation's record, picks the sequence for the direction, turns the
 * elapsed time into a place in it and copies the numbered frame, scaled, into the object's own
 * frame. The hit tests read that stored frame, so they follow the last GetFrame and not the clock.
 * The record is a pointer into the file's list, good only for the list version noted beside it.
 */
#include "anim/sprites/SpriteAnimation.h"

#include <algorithm>
#include <limits>

#include "anim/AnimationClock.h"
#include "anim/IAnimationVisitor.h"
#include "anim/sprites/SpriteGeometry.h"
#include "base/ChunkArrays.h"
#include "base/SavedReference.h"

namespace {

constexpr ChunkID CHUNK_SPRITE_FORMAT = 1;
constexpr ChunkID CHUNK_SPRITE_ANIMATION = 2;
constexpr ChunkID CHUNK_SPRITE_DIRECTION = 3;
constexpr ChunkID CHUNK_SPRITE_SCALE = 4;
constexpr ChunkID CHUNK_SPRITE_FIXED_FRAME = 5;
constexpr ChunkID CHUNK_SPRITE_CLOCK = 6;
constexpr ChunkID CHUNK_SPRITE_SPEEDS = 7;
constexpr ChunkID CHUNK_SPRITE_PIXELS = 9;
// Inside the speed list's chunk.
constexpr ChunkID CHUNK_SPEED_COUNT = 1;
constexpr ChunkID CHUNK_SPEED_VALUES = 2;

constexpr int64_t DIRECTION_FULL_TURN = 65536;
constexpr int NO_ANIMATION = -1;
constexpr int PLAY_BY_TIME = -1;

using Sequence = std::vector<int16_t>;

// Sector k of `count` is centred on the angle k * DIRECTION_FULL_TURN / count.
size_t DirectionIndex(unsigned int direction, size_t count) {
    // The count must not be 0, as it divides below; HoldRecord turns away animations without
    // directions.
    const auto sectors = static_cast<int64_t>(count);
    // More sectors than angles: each angle has one of its own.
    const int64_t width = std::max<int64_t>(DIRECTION_FULL_TURN / sectors, 1);
    // Half a sector is added so that sectors are centred on their angles. With 8 sectors of 8192
    // units, direction 4095 becomes 8191 and falls in sector 0, 4096 becomes 8192 and falls in
    // sector 1, and 61440 wraps round to 0, sector 0 again.
    const int64_t turned = (DIRECTION_FULL_TURN / 2 / sectors + (direction & 0xFFFF)) % DIRECTION_FULL_TURN;
    // The last remainder matters when the count does not divide the turn evenly: 3 sectors are
    // 21845 wide, and a turned angle of 65535 would give sector 3, which becomes 0.
    return static_cast<size_t>(turned / width % sectors);
}

// The place in a sequence of `length` frames reached after `elapsed` time
// units; may lie outside the sequence when the time or the frame time is
// negative. A frame time of 0 divides nothing: a looped animation stays on
// its first frame, one played once is past its end at any time from 0 on.
int64_t TimedPosition(int64_t elapsed, int64_t frameTime, int64_t length, bool looped) {
    // With 4 frames of 100 units, elapsed 950 is place 9 % 4 = 1 when looped, and the last place,
    // 3, when played once.
    if (looped)
        return frameTime != 0 ? elapsed / frameTime % length : 0;
    if (elapsed >= length * frameTime)
        return length - 1;
    return frameTime != 0 ? elapsed / frameTime : 0;
}

// The index is taken signed, so that -1 fails the test instead of turning into a huge unsigned
// number.
bool IsInside(int64_t index, size_t size) { return index >= 0 && index < static_cast<int64_t>(size); }

}  // namespace

void CSpriteAnimation::SetFormat(SSpriteAnimationFormat* format) {
    pFormat = format;
    // The record points into the previous file's list. The animation number is left alone, so one
    // chosen before the file arrived is looked up in it by the next GetFrame.
    pHeldRecord = nullptr;
    vSpeeds.assign(format != nullptr ? format->GetAnimations().size() : 0, 1.0f);
}

int CSpriteAnimation::Serialize(IStructureSaver* saver) {
    SerializeSharedReference(saver, CHUNK_SPRITE_FORMAT, pFormat, {CLASS_ID_SPRITE_ANIMATION_FORMAT});
    saver->DataChunk(CHUNK_SPRITE_ANIMATION, &nAnimation, sizeof(nAnimation));
    saver->DataChunk(CHUNK_SPRITE_DIRECTION, &nDirection, sizeof(nDirection));
    saver->DataChunk(CHUNK_SPRITE_SCALE, &fScale, sizeof(fScale));
    saver->DataChunk(CHUNK_SPRITE_FIXED_FRAME, &nFixedFrame, sizeof(nFixedFrame));
    if (saver->StartChunk(CHUNK_SPRITE_CLOCK)) {
        SerializeClock(saver, oClock);
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_SPRITE_SPEEDS)) {
        // A damaged list keeps the one there was.
        if (saver->IsReading())
            ReadCountedRecords(saver, CHUNK_SPEED_COUNT, CHUNK_SPEED_VALUES, vSpeeds);
        else
            WriteCountedRecords(saver, CHUNK_SPEED_COUNT, CHUNK_SPEED_VALUES, vSpeeds);
        saver->FinishChunk();
    }
    // Of the frame only the rectangle is saved; it is all the hit tests read, so they work after
    // loading even before a new frame is computed.
    saver->DataChunk(CHUNK_SPRITE_PIXELS, &oFrame.pixels, sizeof(oFrame.pixels));
    // The next frame finds the restored number in the restored file.
    if (saver->IsReading())
        pHeldRecord = nullptr;
    return 0;
}

int CSpriteAnimation::Visit(IAnimationVisitor* visitor) {
    // GetFrame never answers null, so the visitor is called even when nothing can play. The call
    // also refreshes the frame that the hit tests use.
    return visitor != nullptr ? visitor->VisitSprite(GetFrame()) : 0;
}

void CSpriteAnimation::Update(uint32_t time) { AdvanceClock(oClock, time); }

void CSpriteAnimation::Start(uint32_t time) { StartClock(oClock, time); }

void CSpriteAnimation::SetSpeed(float speed) {
    if (nAnimation != 0 && nAnimation != 2 && nAnimation != 3)
        return;
    // The clock takes the speed at once; the list keeps it for HoldRecord, which sets the clock
    // again whenever the animation is looked up.
    oClock.speed = speed;
    if (IsInside(nAnimation, vSpeeds.size()))
        vSpeeds[static_cast<size_t>(nAnimation)] = speed;
}

bool CSpriteAnimation::SetAnimation(int animation) {
    nAnimation = animation;
    pHeldRecord = nullptr;
    if (!pFormat || animation == NO_ANIMATION)
        return false;
    // A number that names nothing playable is replaced by NO_ANIMATION in there, so GetAnimation
    // answers -1 afterwards.
    return HoldRecord();
}

int CSpriteAnimation::GetLength(int animation) {
    if (!pFormat)
        return 1;
    const std::vector<SAnimation>& animations = pFormat->GetAnimations();
    if (!IsInside(animation, animations.size()))
        return 1;
    const SAnimation& chosen = animations[static_cast<size_t>(animation)];
    if (chosen.directions.empty())
        return 1;
    // Direction 0 stands for all directions: 12 frames of 80 units give 960. The product is formed
    // in 64 bits and clamped, so the cast to int cannot overflow.
    const int64_t length = static_cast<int64_t>(chosen.directions[0].size()) * chosen.frameTime;
    return static_cast<int>(
        std::clamp<int64_t>(length, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const SSpriteFrame* CSpriteAnimation::GetFrame() {
    const SAnimation* animation = FindHeldRecord();
    int frameNumber = 0;
    // Frame numbers are kept as the file has them, also those naming no frame.
    if (animation == nullptr || !ChooseFrameNumber(*animation, frameNumber) ||
        !IsInside(frameNumber, animation->frames.size()))
        return &oFrame;
    // Copied before scaling, so the shared record keeps its unscaled rectangle and repeated calls
    // do not compound the scale.
    oFrame = animation->frames[static_cast<size_t>(frameNumber)];
    CTRect<int16_t>& pixels = oFrame.pixels;
    pixels = {TruncateToPixel(pixels.x1 * fScale), TruncateToPixel(pixels.y1 * fScale),
              TruncateToPixel(pixels.x2 * fScale), TruncateToPixel(pixels.y2 * fScale)};
    return &oFrame;
}

float CSpriteAnimation::GetAnimationFactor() {
    // A record held before the file's list changed is looked up again; none
    // is looked up afresh.
    const SAnimation* held = pHeldRecord != nullptr ? FindHeldRecord() : nullptr;
    return held != nullptr ? held->factor : 1.0f;
}

bool CSpriteAnimation::IsCenterInRect(const CVec2& position, const CTRect<float>& rectangle) {
    return IsCentreInside(ToFloatRect(oFrame.pixels), position, rectangle);
}

bool CSpriteAnimation::HitTest(const CVec2& position, const CVec2& point, CVec2* offset) {
    const CTRect<float> pixels = ToFloatRect(oFrame.pixels);
    // The whole rectangle counts, edges included: at position 100 with x1 = 0 and x2 = 10, both
    // 100 and 110 hit.
    const bool hit = position.x + pixels.x1 <= point.x && point.x <= position.x + pixels.x2 &&
                     position.y + pixels.y1 <= point.y && point.y <= position.y + pixels.y2;
    return ReportHit(hit, position, point, offset);
}

const SAnimationTime* CSpriteAnimation::SetTime(const SAnimationTime& time) {
    oClock = time;
    return &oClock;
}

void CSpriteAnimation::ClearContents() {
    pFormat.Reset();
    pHeldRecord = nullptr;
    nHeldVersion = 0;
    nAnimation = NO_ANIMATION;
    oClock = {};
    std::vector<float>().swap(vSpeeds);
    nDirection = 0;
    fScale = 1.0f;
    oFrame = {};
    nFixedFrame = PLAY_BY_TIME;
}

const CSpriteAnimation::SAnimation* CSpriteAnimation::FindHeldRecord() {
    // Wherever the file is replaced, the held record is dropped too, so a record that is not null
    // implies a file to ask. The version has to match before the pointer is used, since a changed
    // list may have moved or freed its records.
    if (pHeldRecord != nullptr && pFormat->GetListVersion() == nHeldVersion)
        return pHeldRecord;
    pHeldRecord = nullptr;
    if (!pFormat || nAnimation == NO_ANIMATION)
        return nullptr;
    return HoldRecord() ? pHeldRecord : nullptr;
}

bool CSpriteAnimation::HoldRecord() {
    // Callers check that there is a file before coming here.
    const std::vector<SAnimation>& animations = pFormat->GetAnimations();
    if (!IsInside(nAnimation, animations.size()) ||
        animations[static_cast<size_t>(nAnimation)].directions.empty()) {
        nAnimation = NO_ANIMATION;
        pHeldRecord = nullptr;
        return false;
    }
    pHeldRecord = &animations[static_cast<size_t>(nAnimation)];
    nHeldVersion = pFormat->GetListVersion();
    // Every lookup sets the clock's speed from the list, also after loading or a change of the
    // file's list, and so replaces a speed that came in through SetTime.
    oClock.speed = SpeedOf(nAnimation);
    return true;
}

bool CSpriteAnimation::ChooseFrameNumber(const SAnimation& animation, int& frameNumber) const {
    // Direction 0 exists, as HoldRecord accepts no animation without directions. A fixed frame
    // uses its sequence whatever the viewing direction.
    const Sequence* sequence = &animation.directions[0];
    int64_t position = 0;
    if (nFixedFrame != PLAY_BY_TIME) {
        // In a sequence of 8, both -5 and 99 show place 7. An empty sequence gives -1, which the
        // range check below refuses.
        position = IsInside(nFixedFrame, sequence->size()) ? nFixedFrame
                                                           : static_cast<int64_t>(sequence->size()) - 1;
    } else {
        sequence = &animation.directions[DirectionIndex(nDirection, animation.directions.size())];
        if (sequence->empty())
            return false;
        position = TimedPosition(oClock.elapsedTime, animation.frameTime,
                                 static_cast<int64_t>(sequence->size()), animation.looped);
    }
    // Negative times end here: -250 at 100 units a frame gives place -2, because integer division
    // and remainder keep the sign.
    if (!IsInside(position, sequence->size()))
        return false;
    frameNumber = (*sequence)[static_cast<size_t>(position)];
    return true;
}

float CSpriteAnimation::SpeedOf(int animation) const {
    // A list shorter than the file's (restored, or the file reloaded since)
    // has no speed of its own for the rest.
    return IsInside(animation, vSpeeds.size()) ? vSpeeds[static_cast<size_t>(animation)] : 1.0f;
}
