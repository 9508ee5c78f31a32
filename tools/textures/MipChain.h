#pragma once
// A texture's file with its whole chain of levels: each level down to 1 by 1
// is a box filter of the one before, so that a picture shrunk on the screen
// stays smooth.

#include <cstdint>
#include <vector>

// `pixels` holds width x height A8R8G8B8 values, rows top first; the file is
// a DDS of that format with every level stored.
std::vector<uint8_t> EncodeWithMipChain(int width, int height, std::vector<uint32_t> pixels);
