// Integer stepping only, so that the same figure always covers the same
// pixels; coordinates are widened so that no sum leaves its range.

#include "ui/controls/minimap/OverlayRaster.h"

#include <algorithm>
#include <cstdlib>

void COverlayRaster::Plot(int64_t x, int64_t y, uint16_t colour) {
    // The buffer's rows run downward; a row outside stays outside when flipped.
    pPixels->Set(x, int64_t{pPixels->Height()} - y - 1, colour);
}

void COverlayRaster::Line(int x0, int y0, int x1, int y1, uint16_t colour) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const int64_t steps = std::max(std::abs(dx), std::abs(dy));
    if (steps > LARGEST_FIGURE)
        return;
    const int64_t stepX = (dx > 0) - (dx < 0);
    const int64_t stepY = (dy > 0) - (dy < 0);
    int64_t x = x0;
    int64_t y = y0;
    int64_t errorX = 0;
    int64_t errorY = 0;
    Plot(x, y, colour);
    // The longer axis moves at every step, so the end is reached after
    // exactly `steps`.
    for (int64_t i = 0; i < steps; ++i) {
        errorX += std::abs(dx);
        if (errorX >= steps) {
            x += stepX;
            errorX -= steps;
        }
        errorY += std::abs(dy);
        if (errorY >= steps) {
            y += stepY;
            errorY -= steps;
        }
        Plot(x, y, colour);
    }
}

void COverlayRaster::Circle(int cx, int cy, int r, uint16_t colour) {
    if (r > LARGEST_FIGURE)
        return;
    int64_t x = 0;
    int64_t y = r;
    int64_t d = 3 - 2 * int64_t{r};
    for (;;) {
        const int64_t nextY = d < 0 ? y : y - 1;
        Plot(cx - x - 1, cy + nextY / 2, colour);
        Plot(cx + x + 1, cy + nextY / 2, colour);
        Plot(cx - x - 1, cy - nextY / 2, colour);
        Plot(cx + x + 1, cy - nextY / 2, colour);
        Plot(cx - nextY, cy + (x + 1) / 2, colour);
        Plot(cx + nextY, cy + (x + 1) / 2, colour);
        Plot(cx - nextY, cy - (x + 1) / 2, colour);
        Plot(cx + nextY, cy - (x + 1) / 2, colour);
        d += d < 0 ? 4 * x + 6 : 4 * (x - y) + 10;
        if (nextY < x + 1)
            break;
        ++x;
        y = nextY;
    }
    Plot(int64_t{cx} - r, cy, colour);
    Plot(int64_t{cx} + r, cy, colour);
    Plot(cx, int64_t{cy} - r / 2, colour);
    Plot(cx, int64_t{cy} + r / 2, colour);
}
