// Integer stepping only, so that the same figure always covers the same
// pixels; coordinates are widened so that no sum leaves its range. A figure
// jumps to the steps that can land inside the buffer, its stepping's state
// there worked out in closed form, and stops after the last of them.

#include "ui/controls/minimap/OverlayRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// Steps of a line, both ends included; none when first > last.
struct SStepRange {
    uint64_t first;
    uint64_t last;
};
constexpr SStepRange NO_STEPS = {1, 0};

uint64_t DivideUp(uint64_t dividend, uint64_t divisor) {
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

// After i of a line's `steps` steps, its coordinate on one axis has moved
// floor(i * along / steps) from `start` toward `sign`. It moves one way
// only, so the steps at which it lies in [0, size) are one range.
SStepRange StepsInside(int64_t start, int64_t sign, uint64_t along, uint64_t steps, int64_t size) {
    // How far it has moved must lie in [low, high].
    const int64_t low = sign < 0 ? start - (size - 1) : -start;
    const int64_t high = sign < 0 ? start : size - 1 - start;
    const auto most = static_cast<int64_t>(along);
    if (high < 0 || low > most)
        return NO_STEPS;
    // Both below 2^32, so no product reaches 2^64.
    const uint64_t first = low <= 0 ? 0 : DivideUp(static_cast<uint64_t>(low) * steps, along);
    const uint64_t last = high >= most ? steps : (static_cast<uint64_t>(high + 1) * steps - 1) / along;
    return {first, last};
}

// The circle's stepping holds d = 2(x + 1)² + y² + (y − 1)² − 2r² at the
// start of iteration x, and steps y down exactly when d ≥ 0. While the
// octant lasts it never lags behind that choice, so the y it holds after
// iteration x is the largest with y² + (y − 1)² < 2(r² − (x + 1)²), that is
// (2y − 1)² < 4(r² − (x + 1)²) − 1; 0 when there is none.
int64_t RowAfter(int64_t x, int64_t r) {
    const __int128 bound = 4 * (__int128{r} * r - __int128{x + 1} * (x + 1)) - 1;
    if (bound < 2)
        return 0;
    // The largest odd 2y − 1 whose square is below the bound.
    auto root = static_cast<int64_t>(std::sqrt(static_cast<long double>(bound - 1)));
    while (__int128{root} * root > bound - 1)
        --root;
    while (__int128{root + 1} * (root + 1) <= bound - 1)
        ++root;
    return (root + 1) / 2;
}

int64_t CircleDecision(int64_t x, int64_t y, int64_t r) {
    const __int128 d =
        2 * __int128{x + 1} * (x + 1) + __int128{y} * y + __int128{y - 1} * (y - 1) - 2 * __int128{r} * r;
    return static_cast<int64_t>(d);
}

// Iterations of a circle's stepping, as u = x + 1 from `first` to `last`.
struct SSpan {
    int64_t first;
    int64_t last;
};

}  // namespace

void COverlayRaster::Plot(int64_t x, int64_t y, uint16_t colour) {
    // The buffer's rows run downward; a row outside stays outside when flipped.
    pPixels->Set(x, int64_t{pPixels->Height()} - y - 1, colour);
}

void COverlayRaster::Line(int x0, int y0, int x1, int y1, uint16_t colour) {
    const int64_t dx = int64_t{x1} - x0;
    const int64_t dy = int64_t{y1} - y0;
    const auto alongX = static_cast<uint64_t>(std::abs(dx));
    const auto alongY = static_cast<uint64_t>(std::abs(dy));
    const uint64_t steps = std::max(alongX, alongY);
    if (steps == 0) {
        Plot(x0, y0, colour);
        return;
    }
    const int64_t stepX = (dx > 0) - (dx < 0);
    const int64_t stepY = (dy > 0) - (dy < 0);
    const SStepRange insideX = StepsInside(x0, stepX, alongX, steps, pPixels->Width());
    const SStepRange insideY = StepsInside(y0, stepY, alongY, steps, pPixels->Height());
    const uint64_t first = std::max(insideX.first, insideY.first);
    const uint64_t last = std::min(insideX.last, insideY.last);
    if (first > last)
        return;
    // The state after `first` steps: each error sum has gained its `along`
    // at every step and given back `steps` at every move.
    int64_t x = x0 + stepX * static_cast<int64_t>(first * alongX / steps);
    int64_t y = y0 + stepY * static_cast<int64_t>(first * alongY / steps);
    uint64_t errorX = first * alongX % steps;
    uint64_t errorY = first * alongY % steps;
    Plot(x, y, colour);
    // The longer axis moves at every step, so the end is reached after
    // exactly `steps`.
    for (uint64_t i = first; i < last; ++i) {
        errorX += alongX;
        if (errorX >= steps) {
            x += stepX;
            errorX -= steps;
        }
        errorY += alongY;
        if (errorY >= steps) {
            y += stepY;
            errorY -= steps;
        }
        Plot(x, y, colour);
    }
}

void COverlayRaster::Circle(int cx, int cy, int r, uint16_t colour) {
    const int64_t width = pPixels->Width();
    const int64_t height = pPixels->Height();
    if (r < 1) {
        // The octant ends after its first iteration.
        StepCircle(cx, cy, 0, r, 3 - 2 * int64_t{r}, 0, colour);
    } else if (int64_t{cx} + r >= 0 && int64_t{cx} - r < width && int64_t{cy} + r / 2 >= 0 &&
               int64_t{cy} - r / 2 < height) {
        // Iteration x sets pixels in the columns cx ± (x + 1) and in the rows
        // cy ± (x + 1) / 2, and no others unless one of these is inside.
        std::array<SSpan, 4> spans = {{
            {cx - width + 1, cx},
            {-int64_t{cx}, width - 1 - cx},
            {2 * (cy - height + 1), 2 * int64_t{cy} + 1},
            {-2 * int64_t{cy}, 2 * (height - 1 - cy) + 1},
        }};
        std::sort(spans.begin(), spans.end(),
                  [](const SSpan& a, const SSpan& b) { return a.first < b.first; });
        // The octant ends before x + 1 passes r.
        int64_t stepped = 0;
        for (const SSpan& span : spans) {
            const int64_t first = std::max(span.first, stepped + 1);
            const int64_t last = std::min(span.last, int64_t{r});
            if (first > last)
                continue;
            const int64_t x = first - 1;
            const int64_t y = x == 0 ? r : RowAfter(x - 1, r);
            // The octant ended before this iteration.
            if (y < x)
                break;
            if (!StepCircle(cx, cy, x, y, CircleDecision(x, y, r), last - 1, colour))
                break;
            stepped = last;
        }
    }
    Plot(int64_t{cx} - r, cy, colour);
    Plot(int64_t{cx} + r, cy, colour);
    Plot(cx, int64_t{cy} - r / 2, colour);
    Plot(cx, int64_t{cy} + r / 2, colour);
}

bool COverlayRaster::StepCircle(int64_t cx, int64_t cy, int64_t x, int64_t y, int64_t d, int64_t lastX,
                                uint16_t colour) {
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
            return false;
        if (x == lastX)
            return true;
        ++x;
        y = nextY;
    }
}
