#pragma once
// The sample data's textures, drawn by our own code and written through the
// DDS writer. The graphics engine loads a texture named N from the file
// N + "_h.dds" at texture quality 3, which the shell sets at start-up.

#include <cstdint>
#include <vector>

// A window for the interface: a dark outline, a bevelled light frame and a
// translucent body shading from blue at the top to near black at the bottom.
constexpr char WINDOW_TEXTURE[] = "textures\\ui\\window";
constexpr char HIGH_QUALITY_SUFFIX[] = "_h.dds";
constexpr int WINDOW_TEXTURE_SIDE = 64;

// The file of the window texture: 64 by 64 A8R8G8B8 with all 7 levels down
// to 1 by 1, each a box filter of the one before.
std::vector<uint8_t> MakeWindowTexture();

struct SSampleTexture {
    // As the texture manager is asked for it; the file is name + "_h.dds".
    const char* name;
    std::vector<uint8_t> (*make)();
};

// Every texture of the sample data, in the order the maker writes them.
const std::vector<SSampleTexture>& SampleTextures();
