/*
 * Shows one numbered sprite of a shared pack as a still picture. Drawing, visiting and both hit
 * tests look the sprite up anew through ShownSprite, so a changed number or pack takes effect at
 * the next call and no sprite pointer is kept between calls. The clock is advanced and saved, but
 * has no say in which sprite is shown.
 */
#include "anim/sprites/ComplexSprite.h"

#include "anim/AnimationClock.h"
#include "anim/IAnimationVisitor.h"
#include "anim/sprites/SpriteGeometry.h"
#include "base/SavedReference.h"

namespace {

constexpr ChunkID CHUNK_COMPLEX_PACK = 1;
constexpr ChunkID CHUNK_COMPLEX_CLOCK = 2;
constexpr ChunkID CHUNK_COMPLEX_SPRITE = 3;

}  // namespace

int CComplexSprite::Serialize(IStructureSaver* saver) {
    SerializeSharedReference(saver, CHUNK_COMPLEX_PACK, pPack, {CLASS_ID_SPRITES_PACK});
    if (saver->StartChunk(CHUNK_COMPLEX_CLOCK)) {
        SerializeClock(saver, oClock);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_COMPLEX_SPRITE, &nSprite, sizeof(nSprite));
    return 0;
}

int CComplexSprite::Visit(IAnimationVisitor* visitor) {
    const SSpritesPack::SSprite* sprite = ShownSprite();
    return visitor != nullptr && sprite != nullptr ? visitor->VisitComplexSprite(sprite) : 0;
}

void CComplexSprite::Update(uint32_t time) { AdvanceClock(oClock, time); }

void CComplexSprite::Start(uint32_t time) { StartClock(oClock, time); }

// The answer points at the member frame, so a pointer kept by the caller sees the values of later
// calls.
const SSpriteFrame* CComplexSprite::GetFrame() {
    if (const SSpritesPack::SSprite* sprite = ShownSprite()) {
        const CTRect<float>& bounds = sprite->shape.bounds;
        oFrame.pixels = {TruncateToPixel(bounds.x1), TruncateToPixel(bounds.y1), TruncateToPixel(bounds.x2),
                         TruncateToPixel(bounds.y2)};
        oFrame.handedOn1 = sprite->anchor;
        oFrame.handedOn2 = sprite->anchor;
    }
    return &oFrame;
}

bool CComplexSprite::IsCenterInRect(const CVec2& position, const CTRect<float>& rectangle) {
    const SSpritesPack::SSprite* sprite = ShownSprite();
    return sprite != nullptr && IsCentreInside(sprite->shape.bounds, position, rectangle);
}

bool CComplexSprite::HitTest(const CVec2& position, const CVec2& point, CVec2* offset) {
    const SSpritesPack::SSprite* sprite = ShownSprite();
    // The mask is tested in the sprite's own coordinates: for a sprite at (100, 50), the point
    // (110, 55) is looked up at (10, 5).
    const bool hit = sprite != nullptr && sprite->shape.HitTest({point.x - position.x, point.y - position.y});
    return ReportHit(hit, position, point, offset);
}

const SAnimationTime* CComplexSprite::SetTime(const SAnimationTime& time) {
    oClock = time;
    return &oClock;
}

void CComplexSprite::ClearContents() {
    pPack.Reset();
    oClock = {};
    oFrame = {};
}

const SSpritesPack::SSprite* CComplexSprite::ShownSprite() const {
    if (!pPack)
        return nullptr;
    const std::vector<SSpritesPack::SSprite>& sprites = pPack->GetSprites();
    // Only -1 stands for the first sprite; another negative number, such as -2, shows nothing.
    const int shown = nSprite == -1 ? 0 : nSprite;
    if (shown < 0 || static_cast<size_t>(shown) >= sprites.size())
        return nullptr;
    return &sprites[static_cast<size_t>(shown)];
}
