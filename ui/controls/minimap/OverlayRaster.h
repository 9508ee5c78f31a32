#pragma once
// The figures of the mini-map's overlay, rasterised into its locked 16-bit
// buffer in whole pixels. Coordinates count rows upward from the buffer's
// bottom row; pixels outside the buffer are skipped.

#include <cstdint>

#include "ui/controls/minimap/LockedTexture.h"

class COverlayRaster {
public:
    // A line or circle reaching further than this is not drawn: a damaged
    // saved game's radius would otherwise hold the frame for seconds.
    static constexpr int64_t LARGEST_FIGURE = 1 << 16;

    // The buffer stays locked by the caller while this is used.
    explicit COverlayRaster(CLockedTexture* pixels) : pPixels(pixels) {}

    void Plot(int64_t x, int64_t y, uint16_t colour);
    // Both ends included.
    void Line(int x0, int y0, int x1, int y1, uint16_t colour);
    // Halved vertically, as the diamond shows a circle on the ground.
    void Circle(int cx, int cy, int r, uint16_t colour);

private:
    CLockedTexture* pPixels;
};
