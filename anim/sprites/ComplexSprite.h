#pragma once
// One sprite of a sprites pack shown for a still object on screen, offered
// through the sprite-animation interface: it has a clock but no animations,
// and hit-tests points against the sprite's span mask. Made by the
// animation manager, which hands it the shared pack.
//
// Saved form: chunk 1 the pack as an object reference, chunk 2 the clock,
// chunk 3 the sprite number.

#include <cstdint>

#include "anim/ISpriteAnimation.h"
#include "anim/files/SpritesPack.h"
#include "base/RefCount.h"

constexpr int CLASS_ID_COMPLEX_SPRITE = 0x10020009;

class CComplexSprite : public CTRefCount<ISpriteAnimation> {
public:
    void SetPack(SSpritesPack* pack) { pPack = pack; }

    int Serialize(IStructureSaver* saver) override;

    // 0 without a sprite to show.
    int Visit(IAnimationVisitor* visitor) override;
    void Update(uint32_t time) override;
    void Start(uint32_t time) override;
    void SetSpeed(float speed) override { oClock.speed = speed; }
    bool SetAnimation(int /*animation*/) override { return true; }
    int GetAnimation() override { return 0; }
    int GetLength(int /*animation*/) override { return 1; }

    void SetDirection(unsigned int /*direction*/) override {}
    void SetScale(float /*scale*/) override {}
    // The texture rectangle stays as it is; the frame is unchanged without a
    // sprite to show.
    const SSpriteFrame* GetFrame() override;
    float GetAnimationFactor() override { return 1.0f; }
    // The sprite shown; -1 shows the first.
    void SetFrameIndex(int index) override { nSprite = index; }
    int GetFrameIndex() override { return nSprite; }
    // Both miss without a sprite to show.
    bool IsCenterInRect(const CVec2& position, const CTRect<float>& rectangle) override;
    bool HitTest(const CVec2& position, const CVec2& point, CVec2* offset) override;
    const SAnimationTime* GetTime() override { return &oClock; }
    const SAnimationTime* SetTime(const SAnimationTime& time) override;

protected:
    // The sprite number stays.
    void ClearContents() override;

private:
    // Null when the number lies outside the pack, or there is none.
    const SSpritesPack::SSprite* ShownSprite() const;

    CRefPtr<SSpritesPack> pPack;
    SAnimationTime oClock;
    int nSprite = 0;
    SSpriteFrame oFrame;
};
