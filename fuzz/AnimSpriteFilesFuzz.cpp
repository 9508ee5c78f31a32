// Reads arbitrary bytes as a sprite animation file and as a sprites-pack file
// from a memory storage, then reads everything each loaded: every frame and
// every direction's numbers (the frame each names, when there is one), every
// part, and the hit shapes at the bounding rectangle's corners, its centre,
// points just past it and along every mask row, so that wild data shows
// under the sanitizers. A loaded list also goes through a saved game and
// back: it must write the same bytes again, or something was lost on the way.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "anim/files/SpriteAnimationFormat.h"
#include "anim/files/SpritesPack.h"
#include "fuzz/MainMemoryStorage.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";

// Where the reads go, so that none of them is optimised away.
volatile float observed = 0.0f;

void Observe(float value) { observed = observed + value; }

void Observe(const SSpriteFrame& frame) {
    Observe(frame.texture.x1 + frame.texture.y1 + frame.texture.x2 + frame.texture.y2);
    Observe(static_cast<float>(frame.pixels.x1 + frame.pixels.y1 + frame.pixels.x2 + frame.pixels.y2));
    Observe(frame.handedOn1 + frame.handedOn2);
}

void Walk(const SSpriteAnimationFormat& format) {
    for (const SSpriteAnimationFormat::SAnimation& animation : format.GetAnimations()) {
        for (const SSpriteFrame& frame : animation.frames)
            Observe(frame);
        for (const std::vector<int16_t>& direction : animation.directions) {
            for (int16_t number : direction) {
                // As a sprite would draw it: numbers outside the list are kept.
                if (number >= 0 && static_cast<size_t>(number) < animation.frames.size())
                    Observe(animation.frames[static_cast<size_t>(number)]);
                else
                    Observe(static_cast<float>(number));
            }
        }
        Observe(static_cast<float>(animation.frameTime) + animation.factor +
                (animation.looped ? 1.0f : 0.0f));
    }
}

void HitAround(const SSpritesPack::SShape& shape) {
    const CTRect<float>& b = shape.bounds;
    constexpr float UP = std::numeric_limits<float>::infinity();
    const float centreX = b.x1 / 2 + b.x2 / 2;
    const float centreY = b.y1 / 2 + b.y2 / 2;
    const CVec2 points[] = {
        {b.x1, b.y1},
        {b.x2, b.y1},
        {b.x1, b.y2},
        {b.x2, b.y2},
        {centreX, centreY},
        {std::nextafter(b.x2, UP), std::nextafter(b.y2, UP)},
        {std::nextafter(b.x1, -UP), std::nextafter(b.y1, -UP)},
        {b.x2 + 1.0f, centreY},
        {centreX, b.y2 + 1.0f},
        {b.x1 - 1.0f, b.y1 - 1.0f},
    };
    int hits = 0;
    for (const CVec2& point : points)
        hits += shape.HitTest(point) ? 1 : 0;
    // One point per row (and per column of a transposed mask), inside the
    // rectangle while the mask fits it.
    const int rows = shape.mask.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        const auto along = static_cast<float>(row);
        hits += shape.HitTest({b.x1 + along, b.y1 + along}) ? 1 : 0;
        hits += shape.HitTest({b.x1, b.y1 + along}) ? 1 : 0;
        hits += shape.HitTest({b.x1 + along, b.y1}) ? 1 : 0;
    }
    // Past the last value of each row, so that every value of it is read,
    // and rows just outside the mask.
    for (int row = -1; row <= rows; ++row) {
        const auto at = static_cast<int16_t>(row);
        hits += shape.mask.Hit(std::numeric_limits<int16_t>::max(), at) ? 1 : 0;
        hits += shape.mask.Hit(std::numeric_limits<int16_t>::min(), at) ? 1 : 0;
        hits += shape.mask.Hit(0, at) ? 1 : 0;
    }
    Observe(static_cast<float>(hits));
}

void Walk(const SSpritesPack& pack) {
    for (const SSpritesPack::SSprite& sprite : pack.GetSprites()) {
        for (const SSpritesPack::SPart& part : sprite.parts) {
            Observe(part.x + part.y + part.size + part.anchorCandidate1 + part.anchorCandidate2);
            for (uint32_t value : part.handedOn)
                Observe(static_cast<float>(value));
        }
        HitAround(sprite.shape);
        Observe(sprite.anchor + static_cast<float>(sprite.handedOn[0] ^ sprite.handedOn[1]));
    }
}

Bytes SavedList(IRefCount* resource) {
    return Save([&](IStructureSaver* saver) { resource->Serialize(saver); });
}

// The list in a saved game, read into a new resource of the class, saved again.
template <class T>
void CheckSavedTwice(T* loaded) {
    const Bytes saved = SavedList(loaded);
    CRefPtr<T> read = new T;
    read->Serialize(Open(saved).Get());
    if (SavedList(read) != saved)
        __builtin_trap();
}

template <class T>
void LoadAndWalk() {
    CRefPtr<T> resource = new T;
    resource->SetSharedResourceName(FILE_NAME);
    if (!resource->Load(1))
        return;
    Walk(*resource);
    CheckSavedTwice(resource.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not a line is expected, but the fuzzer's own must not drown.
    static const CDebugOutputCapture quiet([](const char*) {});
    static SMainMemoryStorage storage;
    if (!storage.Store(FILE_NAME, data, size))
        return 0;
    LoadAndWalk<SSpriteAnimationFormat>();
    LoadAndWalk<SSpritesPack>();
    return 0;
}
