/*
 * Reads and writes the sprites of a pack as nested chunks, one reader and writer per level, and
 * answers whether a point hits a sprite's shape. A hit test goes from the cheap rectangle to the
 * span mask, turning the offset into whole mask coordinates on the way. The anchor of a sprite is
 * not stored but derived from its parts on each read, so it has to be computed after them.
 */
#include "anim/files/SpritesPack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/ChunkArrays.h"

namespace {

constexpr ChunkID CHUNK_SPRITE_PARTS = 1;
constexpr ChunkID CHUNK_SPRITE_SHAPE = 2;
constexpr ChunkID CHUNK_SPRITE_HANDED_ON = 3;
constexpr ChunkID CHUNK_SHAPE_TRANSPOSED = 1;
constexpr ChunkID CHUNK_SHAPE_MASK = 2;
constexpr ChunkID CHUNK_SHAPE_BOUNDS = 3;

using SSprite = SSpritesPack::SSprite;
using SShape = SSpritesPack::SShape;

// Truncated toward zero into the mask's 16-bit coordinates; nothing for a
// value beyond them, which no row or column of a mask can be.
bool ToMaskCoordinate(float value, int16_t& coordinate) {
    // 19.7 gives 19 and -0.5 gives 0; 32767.9 still fits as 32767, while 32768 is refused.
    const double truncated = std::trunc(static_cast<double>(value));
    // Written so that a NaN falls outside too.
    if (!(truncated >= INT16_MIN && truncated <= INT16_MAX))
        return false;
    // Converting a float beyond the target's range is undefined behaviour, so the range check has
    // to come first.
    coordinate = static_cast<int16_t>(truncated);
    return true;
}

bool ReadShape(IStructureSaver* saver, SShape& shape) {
    uint8_t transposed = 0;
    saver->DataChunk(CHUNK_SHAPE_TRANSPOSED, &transposed, sizeof(transposed));
    shape.transposed = transposed != 0;
    if (saver->StartChunk(CHUNK_SHAPE_MASK)) {
        // Held back until the mask's chunk is finished, so a damaged mask does not leave the saver
        // inside it.
        const bool sound = shape.mask.Read(saver);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    saver->DataChunk(CHUNK_SHAPE_BOUNDS, &shape.bounds, sizeof(shape.bounds));
    return true;
}

void WriteShape(IStructureSaver* saver, SShape& shape) {
    uint8_t transposed = shape.transposed ? 1 : 0;
    saver->DataChunk(CHUNK_SHAPE_TRANSPOSED, &transposed, sizeof(transposed));
    if (saver->StartChunk(CHUNK_SHAPE_MASK)) {
        shape.mask.Write(saver);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_SHAPE_BOUNDS, &shape.bounds, sizeof(shape.bounds));
}

bool ReadSprite(IStructureSaver* saver, SSprite& sprite) {
    if (!ReadRecordsChunk(saver, CHUNK_SPRITE_PARTS, sprite.parts))
        return false;
    if (saver->StartChunk(CHUNK_SPRITE_SHAPE)) {
        const bool sound = ReadShape(saver, sprite.shape);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    saver->DataChunk(CHUNK_SPRITE_HANDED_ON, sprite.handedOn.data(), sizeof(sprite.handedOn));
    // Needs the parts just read; the writer leaves the anchor out.
    sprite.anchor = ComputeAnchor(sprite.parts);
    return true;
}

void WriteSprite(IStructureSaver* saver, SSprite& sprite) {
    WriteRecordsChunk(saver, CHUNK_SPRITE_PARTS, sprite.parts);
    if (saver->StartChunk(CHUNK_SPRITE_SHAPE)) {
        WriteShape(saver, sprite.shape);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_SPRITE_HANDED_ON, sprite.handedOn.data(), sizeof(sprite.handedOn));
}

}  // namespace

// The minimum starts at 0, so positive candidates have no effect and a sprite with no part over
// the anchor point gets 0. A part at x -10, y -10 with size 20 covers the point; its candidates -3
// and 5 give a minimum of -3 and so an anchor of 3.
float ComputeAnchor(const std::vector<SSpritesPack::SPart>& parts) {
    float anchor = 0.0f;
    for (const SSpritesPack::SPart& part : parts) {
        // Edges count as covering, so a part that only touches the point takes part too.
        const bool holdsAnchorPoint =
            part.x <= 0.0f && 0.0f <= part.x + part.size && part.y <= 0.0f && 0.0f <= part.y + part.size;
        if (holdsAnchorPoint)
            anchor = std::min({anchor, part.anchorCandidate1, part.anchorCandidate2});
    }
    return std::fabs(anchor);
}

bool SSpritesPack::SShape::HitTest(const CVec2& offset) const {
    // Written so that a NaN anywhere falls outside.
    const bool inside =
        offset.x >= bounds.x1 && offset.x <= bounds.x2 && offset.y >= bounds.y1 && offset.y <= bounds.y2;
    // A shape without mask values is never hit, even inside its rectangle.
    if (!inside || mask.GetValueCount() == 0)
        return false;
    // Mask coordinates count from the rectangle's left and top edges. The offset is known to be
    // inside, so the differences are not negative and truncation rounds down: with x1 at -16, an
    // offset of 3.5 gives 19.
    int16_t mx = 0;
    int16_t my = 0;
    if (!ToMaskCoordinate(offset.x - bounds.x1, mx) || !ToMaskCoordinate(offset.y - bounds.y1, my))
        return false;
    // In a transposed mask x picks the row and y is looked up among that row's spans, hence the
    // exchanged arguments.
    return transposed ? mask.Hit(my, mx) : mask.Hit(mx, my);
}

bool SSpritesPack::ReadList(IStructureSaver* saver) { return ReadChunkList(saver, vSprites, ReadSprite); }

void SSpritesPack::WriteList(IStructureSaver* saver) { WriteChunkList(saver, vSprites, WriteSprite); }

void SSpritesPack::SwapData(ISharedResource* other) {
    auto* pack = dynamic_cast<SSpritesPack*>(other);
    // The anchors are part of the sprites and move with them, so nothing is recomputed.
    if (pack != nullptr && pack != this)
        std::swap(vSprites, pack->vSprites);
}

void SSpritesPack::ClearContents() {
    vSprites.clear();
    CAnimationFileResource::ClearContents();
}
