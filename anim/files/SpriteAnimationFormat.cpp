/*
 * Turns a list of sprite animations into nested chunks and back. The list functions hand a
 * per-animation callback to the chunk list helpers, and that callback hands on a per-direction
 * one, so each nesting level of the stored form has its own reader and writer. Each replacement of
 * the list also moves a version counter, by which holders of a record notice that it may be stale.
 */
#include "anim/files/SpriteAnimationFormat.h"

#include <utility>

#include "base/ChunkArrays.h"

namespace {

constexpr ChunkID CHUNK_ANIMATION_FRAMES = 1;
constexpr ChunkID CHUNK_ANIMATION_DIRECTIONS = 2;
constexpr ChunkID CHUNK_ANIMATION_FRAME_TIME = 3;
constexpr ChunkID CHUNK_ANIMATION_FACTOR = 4;
constexpr ChunkID CHUNK_ANIMATION_LOOPED = 5;
// Inside a direction's chunk, the chunk of its frame numbers.
constexpr ChunkID CHUNK_DIRECTION_FRAMES = 1;

using SAnimation = SSpriteAnimationFormat::SAnimation;
using Direction = std::vector<int16_t>;

bool ReadDirection(IStructureSaver* saver, Direction& direction) {
    return ReadRecordsChunk(saver, CHUNK_DIRECTION_FRAMES, direction);
}

void WriteDirection(IStructureSaver* saver, Direction& direction) {
    WriteRecordsChunk(saver, CHUNK_DIRECTION_FRAMES, direction);
}

// Fails when the frames or the directions cannot be read. When the directions chunk does not open,
// the directions stay as they were and reading goes on.
bool ReadSpriteAnimation(IStructureSaver* saver, SAnimation& animation) {
    if (!ReadRecordsChunk(saver, CHUNK_ANIMATION_FRAMES, animation.frames))
        return false;
    if (saver->StartChunk(CHUNK_ANIMATION_DIRECTIONS)) {
        // The result is kept until the chunk is finished, so that starts and finishes stay paired
        // on failure too.
        const bool sound = ReadChunkList(saver, animation.directions, ReadDirection);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    saver->DataChunk(CHUNK_ANIMATION_FRAME_TIME, &animation.frameTime, sizeof(animation.frameTime));
    saver->DataChunk(CHUNK_ANIMATION_FACTOR, &animation.factor, sizeof(animation.factor));
    // Read through a byte, because a bool may hold only 0 or 1 while the stored byte can be
    // anything; each nonzero value counts as true.
    uint8_t looped = 0;
    saver->DataChunk(CHUNK_ANIMATION_LOOPED, &looped, sizeof(looped));
    animation.looped = looped != 0;
    return true;
}

void WriteSpriteAnimation(IStructureSaver* saver, SAnimation& animation) {
    WriteRecordsChunk(saver, CHUNK_ANIMATION_FRAMES, animation.frames);
    if (saver->StartChunk(CHUNK_ANIMATION_DIRECTIONS)) {
        WriteChunkList(saver, animation.directions, WriteDirection);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_ANIMATION_FRAME_TIME, &animation.frameTime, sizeof(animation.frameTime));
    saver->DataChunk(CHUNK_ANIMATION_FACTOR, &animation.factor, sizeof(animation.factor));
    uint8_t looped = animation.looped ? 1 : 0;
    saver->DataChunk(CHUNK_ANIMATION_LOOPED, &looped, sizeof(looped));
}

}  // namespace

bool SSpriteAnimationFormat::ReadList(IStructureSaver* saver) {
    if (!ReadChunkList(saver, vAnimations, ReadSpriteAnimation))
        return false;
    // Raised only after the whole list was read.
    ++nListVersion;
    return true;
}

void SSpriteAnimationFormat::WriteList(IStructureSaver* saver) {
    WriteChunkList(saver, vAnimations, WriteSpriteAnimation);
}

void SSpriteAnimationFormat::SwapData(ISharedResource* other) {
    auto* format = dynamic_cast<SSpriteAnimationFormat*>(other);
    // The cast gives null for a null pointer or a resource of another class; both leave the two
    // sides untouched.
    if (format == nullptr || format == this)
        return;
    std::swap(vAnimations, format->vAnimations);
    // The versions are raised, not exchanged with the lists. With versions 3 and 4 exchanged, a
    // holder that remembered 4 for the second list would find 4 again on the first; raised, each
    // object moves on from its own number, to 4 and 5.
    ++nListVersion;
    ++format->nListVersion;
}

void SSpriteAnimationFormat::ClearContents() {
    vAnimations.clear();
    ++nListVersion;
    CAnimationFileResource::ClearContents();
}
