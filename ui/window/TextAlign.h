#pragma once
// The nibbles of a window's "TextAlign": the horizontal alignment in the low
// nibble, the vertical one in the next, each near, centred or far.

constexpr int ALIGN_MASK = 0xF;
constexpr int ALIGN_NEAR = 1;
constexpr int ALIGN_CENTRE = 2;
constexpr int ALIGN_FAR = 3;
constexpr int ALIGN_VERTICAL_SHIFT = 4;
// Centred text leaves this share of the free room before it.
constexpr float ALIGN_CENTRE_SHARE = 0.5f;
