#pragma once
// One textured rectangle of a window's appearance, relative to the window's
// top-left corner, with its texture coordinates (0 to 1). Saved games store
// the records as they lie in memory, 32 bytes each.

struct SUISubRect {
    float x1;
    float y1;
    float x2;
    float y2;
    float u1;
    float v1;
    float u2;
    float v2;
};
static_assert(sizeof(SUISubRect) == 32);

// The rectangle that stands for the whole window until the window replaces
// it by (0, 0, width, height) after reading its screen file.
constexpr float WHOLE_WINDOW = -1.0f;
