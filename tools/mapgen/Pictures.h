#pragma once
// The data set's pictures: height profiles as TGA files (a dark curve on
// white, one dark pixel a column, as the generator reads profiles) and the
// tileset's texture as a DDS file of four flat quarters, one per tile.

#include <cstdint>
#include <vector>

// Quarter q of the texture (0 top left, 1 top right, 2 bottom left, 3
// bottom right) is tile q's colour.
constexpr int TILESET_TEXTURE_QUARTERS = 4;

// A hill: the curve rises from the bottom row at the left and right edges to
// the top row in the middle.
std::vector<uint8_t> MakeHillProfileTGA(int width, int height);
// A 32-bit top-down TGA file of the 0xAARRGGBB pixels, rows top first.
std::vector<uint8_t> EncodeTGA(int width, int height, const std::vector<uint32_t>& pixels);
// The tileset texture's "_h.dds" file, A8R8G8B8 without smaller levels.
std::vector<uint8_t> MakeTilesetTextureDDS();
