#pragma once
// The figures of the mini-map's overlay, rasterised into its locked 16-bit
// buffer in whole pixels. Coordinates count rows upward from the buffer's
// bottom row; pixels outside the buffer are skipped. A figure of any size
// sets exactly the pixels of its plain integer stepping, but only the steps
// that can land inside the buffer are taken, so that a figure costs no more
// than the buffer's size: a damaged saved game may hold thousands of
// figures of any size.

#include <cstdint>

#include "ui/controls/minimap/LockedTexture.h"

class COverlayRaster {
public:
    // The buffer stays locked by the caller while this is used.
    explicit COverlayRaster(CLockedTexture* pixels) : pPixels(pixels) {}

    void Plot(int64_t x, int64_t y, uint16_t colour);
    // Both ends included.
    void Line(int x0, int y0, int x1, int y1, uint16_t colour);
    // Halved vertically, as the diamond shows a circle on the ground.
    void Circle(int cx, int cy, int r, uint16_t colour);

private:
    // Steps of the circle's octant from `x`, with the stepping's state (y, d)
    // there, to `lastX` at most; false once the octant has ended.
    bool StepCircle(int64_t cx, int64_t cy, int64_t x, int64_t y, int64_t d, int64_t lastX, uint16_t colour);

    CLockedTexture* pPixels;
};
