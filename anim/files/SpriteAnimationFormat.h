#pragma once
// A sprite animation file in memory, shared by name through the animation
// manager's sprite-animation table: a list of animations, each a set of
// frames cut out of a texture with one sequence of frame numbers per viewing
// direction. Sprite animations hold it by an ordinary reference and read the
// list; in saved games the whole list travels with it.
//
// File: chunk 127 absent or 0 (a sprites pack carries its signature there).
// The list: one chunk 1 per animation. Animation: chunk 1 frames (chunk 1 count, chunk 2 the records),
// chunk 2 directions (one chunk 1 per direction, each holding a chunk 1 with
// chunk 1 count and chunk 2 the signed 16-bit frame numbers), chunk 3 frame
// time, chunk 4 factor, chunk 5 looped.

#include <cstdint>
#include <vector>

#include "anim/SpriteFrame.h"
#include "anim/files/AnimationFileResource.h"

constexpr int CLASS_ID_SPRITE_ANIMATION_FORMAT = 0x10020004;

class SSpriteAnimationFormat : public CAnimationFileResource {
public:
    struct SAnimation {
        std::vector<SSpriteFrame> frames;
        // One sequence of frame numbers per viewing direction; direction 0
        // also sets the animation's length. Numbers are kept as stored, also
        // those outside the frame list.
        std::vector<std::vector<int16_t>> directions;
        int32_t frameTime = 0;
        // Handed out to callers; the module does not use it.
        float factor = 0.0f;
        bool looped = false;

        bool operator==(const SAnimation&) const = default;
    };

    // With another sprite animation format: the lists change places.
    void SwapData(ISharedResource* other) override;

    const std::vector<SAnimation>& GetAnimations() const { return vAnimations; }
    // Changes whenever the list is replaced, emptied or swapped, so that
    // holders of a record of it know to look it up again.
    uint32_t GetListVersion() const { return nListVersion; }

protected:
    void ClearContents() override;
    const char* GetExtensionVariable() const override { return "SharedResource.Sprite.Animation.Ext"; }
    int32_t GetSignature() const override { return 0; }
    bool ReadList(IStructureSaver* saver) override;
    void WriteList(IStructureSaver* saver) override;

private:
    std::vector<SAnimation> vAnimations;
    uint32_t nListVersion = 0;
};
