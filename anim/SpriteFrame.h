#pragma once
// One frame of a sprite animation: where it lies in its texture and where it
// is drawn and hit-tested around the sprite's position. Animation files store
// it byte for byte, and drawing visitors receive it as it lies in memory.

#include <cstdint>

#include "base/Rect.h"

struct SSpriteFrame {
    // In texture coordinates, the whole texture being 0 to 1.
    CTRect<float> texture = {0.0f, 0.0f, 1.0f, 1.0f};
    // In pixels relative to the sprite's position.
    CTRect<int16_t> pixels = {0, 0, 100, 100};
    // Handed to the visitor with the frame; the module does not read them.
    float handedOn1 = 0.0f;
    float handedOn2 = 0.0f;

    bool operator==(const SSpriteFrame&) const = default;
};
static_assert(sizeof(SSpriteFrame) == 32, "a frame is stored as 32 bytes");
