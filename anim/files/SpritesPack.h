#pragma once
// A sprites-pack file in memory, shared by name through the animation
// manager's sprites-pack table: the sprites of a still object, each built
// from square parts, with a bounding rectangle and a span-mask hit shape.
// Complex sprites hold it by an ordinary reference and show one sprite of
// it; in saved games the whole list travels with it.
//
// File: chunk 127 the signature SPRITES_PACK_SIGNATURE. The list: one
// chunk 1 per sprite. Sprite: chunk 1 parts (chunk 1 count, chunk 2 the
// records), chunk 2 shape (chunk 1 transposed, chunk 2 mask, chunk 3
// bounding rectangle), chunk 3 the handed-on values.

#include <array>
#include <cstdint>
#include <vector>

#include "anim/files/AnimationFileResource.h"
#include "anim/files/SpanMask.h"
#include "base/Rect.h"
#include "base/Vectors.h"

constexpr int CLASS_ID_SPRITES_PACK = 0x1002000A;
// The characters "SAN1" in file order.
constexpr int32_t SPRITES_PACK_SIGNATURE = 0x314E4153;

class SSpritesPack : public CAnimationFileResource {
public:
    // Stored byte for byte.
    struct SPart {
        // The square's left and top edges relative to the sprite's position
        // (its anchor point), and its edge length.
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;
        // Handed on with the sprite; the module does not read them.
        std::array<uint32_t, 4> handedOn = {};
        float anchorCandidate1 = 0.0f;
        float anchorCandidate2 = 0.0f;

        bool operator==(const SPart&) const = default;
    };
    static_assert(sizeof(SPart) == 36, "a part is stored as 36 bytes");

    struct SShape {
        // The mask's rows run along x instead of y.
        bool transposed = false;
        SSpanMask mask;
        // Relative to the sprite's position; its edges belong to it.
        CTRect<float> bounds = {};

        // Whether the point `offset` from the sprite's position hits the shape.
        bool HitTest(const CVec2& offset) const;

        bool operator==(const SShape&) const = default;
    };

    struct SSprite {
        std::vector<SPart> parts;
        SShape shape;
        // Handed on with the sprite; the module does not read them.
        std::array<uint32_t, 2> handedOn = {};
        // The magnitude of the most negative anchor candidate among the parts
        // whose squares hold the anchor point; computed on reading.
        float anchor = 0.0f;

        bool operator==(const SSprite&) const = default;
    };

    // With another sprites pack: the lists change places.
    void SwapData(ISharedResource* other) override;

    const std::vector<SSprite>& GetSprites() const { return vSprites; }

protected:
    void ClearContents() override;
    const char* GetExtensionVariable() const override { return "SharedResource.ComplexSprite.Animation.Ext"; }
    int32_t GetSignature() const override { return SPRITES_PACK_SIGNATURE; }
    // A mask whose rows' counts do not add up to its value count is damage too.
    bool ReadList(IStructureSaver* saver) override;
    void WriteList(IStructureSaver* saver) override;

private:
    std::vector<SSprite> vSprites;
};

// The anchor value of a sprite of these parts.
float ComputeAnchor(const std::vector<SSpritesPack::SPart>& parts);
