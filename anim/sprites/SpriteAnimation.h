#pragma once
// One sprite animation file played for one object on screen: its own clock,
// the selected animation, a viewing direction and a scale choose the frame
// to draw. Made by the animation manager, which hands it the shared file.
//
// Saved form: chunk 1 the file as an object reference, chunk 2 animation
// number, chunk 3 direction, chunk 4 scale, chunk 5 fixed frame, chunk 6 the
// clock, chunk 7 the speed list (chunk 1 count, chunk 2 the floats unless
// there are none), chunk 9 the frame's pixel rectangle.

#include <cstdint>
#include <vector>

#include "anim/ISpriteAnimation.h"
#include "anim/files/SpriteAnimationFormat.h"
#include "base/RefCount.h"

constexpr int CLASS_ID_SPRITE_ANIMATION = 0x10020003;

class CSpriteAnimation : public CTRefCount<ISpriteAnimation> {
public:
    // Every animation of the file starts at speed 1; none is selected yet.
    void SetFormat(SSpriteAnimationFormat* format);

    int Serialize(IStructureSaver* saver) override;

    int Visit(IAnimationVisitor* visitor) override;
    void Update(uint32_t time) override;
    void Start(uint32_t time) override;
    // Only animations 0, 2 and 3 take a speed of their own.
    void SetSpeed(float speed) override;
    // The clock runs on. Without a file the number is kept for later.
    bool SetAnimation(int animation) override;
    int GetAnimation() override { return nAnimation; }
    // 1 without a file, or for a number that names no animation with a
    // direction.
    int GetLength(int animation) override;

    void SetDirection(unsigned int direction) override { nDirection = direction; }
    void SetScale(float scale) override { fScale = scale; }
    // Without an animation that can play, the frame last computed.
    const SSpriteFrame* GetFrame() override;
    float GetAnimationFactor() override;
    void SetFrameIndex(int index) override { nFixedFrame = index; }
    int GetFrameIndex() override { return nFixedFrame; }
    // Both on the frame as last computed.
    bool IsCenterInRect(const CVec2& position, const CTRect<float>& rectangle) override;
    bool HitTest(const CVec2& position, const CVec2& point, CVec2* offset) override;
    const SAnimationTime* GetTime() override { return &oClock; }
    const SAnimationTime* SetTime(const SAnimationTime& time) override;

protected:
    void ClearContents() override;

private:
    using SAnimation = SSpriteAnimationFormat::SAnimation;

    // The record of the selected animation, looked up again when the file's
    // list changed since; null when none can play.
    const SAnimation* FindHeldRecord();
    // Holds the record of the animation number and takes its speed; drops
    // the number when it names no animation that can play.
    bool HoldRecord();
    // The frame number the animation shows now; false when its sequence has
    // none to show.
    bool ChooseFrameNumber(const SAnimation& animation, int& frameNumber) const;
    float SpeedOf(int animation) const;

    CRefPtr<SSpriteAnimationFormat> pFormat;
    const SAnimation* pHeldRecord = nullptr;
    // The file's list version the held record belongs to.
    uint32_t nHeldVersion = 0;
    int nAnimation = -1;
    SAnimationTime oClock;
    std::vector<float> vSpeeds;
    unsigned int nDirection = 0;
    float fScale = 1.0f;
    SSpriteFrame oFrame;
    // A place in direction 0's sequence, or -1 to play by time.
    int nFixedFrame = -1;
};
