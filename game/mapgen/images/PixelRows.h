#pragma once
// What the generator's image filters share: pictures of the image module
// reached through a table of row starts, made through the module's
// singleton, and the alpha test that tells inside pixels from the rest.

#include <cstdint>

#include "base/RefCount.h"
#include "game/map/heights/ImageAccessor.h"
#include "outside/image/IImage.h"

// The pixels of a picture as (column x, row y); a picture without pixels, or
// none, has width and height 0.
class CPixelRows {
public:
    explicit CPixelRows(IImage* image);

    int GetWidth() const { return nWidth; }
    int GetHeight() const { return nHeight; }
    // 0 <= x < GetWidth(), 0 <= y < GetHeight().
    uint32_t& operator()(int x, int y) const { return oAccessor[static_cast<size_t>(y)][x]; }
    // Whether every pixel of `other` has a pixel at its position here.
    bool Covers(const CPixelRows& other) const { return nWidth >= other.nWidth && nHeight >= other.nHeight; }

private:
    CImageAccessor oAccessor;
    int nWidth = 0;
    int nHeight = 0;
};

// A new black picture (every pixel 0) of the size from the image module, held
// for the caller; null without the module or when it refuses the size.
CRefPtr<IImage> MakeImage(int width, int height);

// Whether the image module is registered: without it every filter fails
// before it changes anything.
bool HasImageModule();

inline bool IsInside(uint32_t pixel, uint32_t alphaThreshold) { return (pixel >> 24) >= alphaThreshold; }

// The blue, green and red bytes of a pixel lie at these shifts.
constexpr int COLOUR_SHIFTS[] = {0, 8, 16};

inline uint32_t GetChannel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }
