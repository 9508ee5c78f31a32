#pragma once
// The sample menu's button texture: two looks of a button stacked in one
// picture, each a flat opaque body inside a one-texel outline, so that a
// picture of the menu can be checked against these constants.

#include <cstdint>
#include <vector>

constexpr char BUTTON_TEXTURE[] = "textures\\ui\\button";
constexpr int BUTTON_TEXTURE_WIDTH = 64;
constexpr int BUTTON_TEXTURE_HEIGHT = 32;
// The upper half (rows 0 to 15) is the button at rest, the lower half
// (rows 16 to 31) the button pushed.
constexpr int BUTTON_LOOK_HEIGHT = 16;
constexpr uint32_t BUTTON_OUTLINE_COLOR = 0xFF0C0C10;
constexpr uint32_t BUTTON_BODY_COLOR = 0xFF8C2A2A;
constexpr uint32_t BUTTON_PUSHED_BODY_COLOR = 0xFF5A1A1A;

// The file: A8R8G8B8 with every level down to 1 by 1.
std::vector<uint8_t> MakeButtonTexture();
