#pragma once
// Reading the mini-map's overlay back: the pixels of a buffer that are not
// transparent, by column and buffer row, and the same for figures drawn by
// the raster on a cleared buffer of their own, which the overlay tests
// compare against.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "tests/support/MemoryTextureGFX.h"
#include "ui/controls/minimap/LockedTexture.h"
#include "ui/controls/minimap/OverlayRaster.h"

// (column, buffer row) -> colour.
using Pixels = std::map<std::pair<int, int>, uint16_t>;

inline Pixels DrawnPixels(const CMemoryTexture& texture) {
    Pixels drawn;
    for (int row = 0; row < texture.nHeight; ++row) {
        for (int x = 0; x < texture.nWidth; ++x) {
            if (texture.Pixel(x, row) != 0)
                drawn[{x, row}] = texture.Pixel(x, row);
        }
    }
    return drawn;
}

// What `draw` leaves on a cleared buffer of width x height; the buffer's
// padding must stay whole.
inline Pixels RasterPixels(int width, int height, const std::function<void(COverlayRaster&)>& draw) {
    CRefPtr<CMemoryTexture> texture = new CMemoryTexture(width, height, 7);
    {
        CLockedTexture pixels(texture);
        pixels.Fill(0);
        COverlayRaster raster(&pixels);
        draw(raster);
    }
    EXPECT_TRUE(texture->IsPaddingIntact());
    EXPECT_FALSE(texture->bLocked);
    return DrawnPixels(*texture);
}
