// The mini-map's signals: figures that live from their start time for their
// duration, drawn on the overlay at the size and turn of the moment, and
// dropped once their time is over.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "base/TileConstants.h"
#include "ui/controls/minimap/OverlayRaster.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/controls/minimap/WrappingClock.h"
#include "ui/window/SaturatedInt.h"

namespace {

// A kind is its figure's first kind plus its sizing: each figure comes in
// every sizing.
constexpr int SIZINGS = MINI_MAP_SIGNAL_PULSES + 1;
static_assert(MINI_MAP_SIGNAL_POLYGON == MINI_MAP_SIGNAL_CIRCLE + SIZINGS &&
              MINI_MAP_SIGNAL_POLYGON_BACKWARD == MINI_MAP_SIGNAL_POLYGON + SIZINGS &&
              MINI_MAP_SIGNAL_KINDS == MINI_MAP_SIGNAL_POLYGON_BACKWARD + SIZINGS);

// The share of the radius at `elapsed`, 0 to 1 of the duration, for a kind's
// way of sizing (MINI_MAP_SIGNAL_GROWS...).
double SizeFactor(int sizing, double elapsed) {
    switch (sizing) {
        case MINI_MAP_SIGNAL_GROWS:
            return elapsed;
        case MINI_MAP_SIGNAL_SHRINKS:
            return 1 - elapsed;
        default:
            // Below 0 after half time; the size is taken absolute.
            return 1 - 2 * elapsed;
    }
}

struct SPixel {
    int x;
    int y;
};

// A regular polygon around `centre` with its first corner at `turn`; its
// radius is taken as pixels.
void DrawPolygon(COverlayRaster* raster, const CVec2& centre, float radius, int sides, double turn,
                 uint16_t colour) {
    std::array<SPixel, MINI_MAP_SIGNAL_MOST_SIDES> corners;
    for (int k = 0; k < sides; ++k) {
        const double direction = turn + 2 * std::numbers::pi * k / sides;
        corners[k] = {SaturatedInt(centre.x + radius * std::cos(direction)),
                      SaturatedInt(centre.y + radius * std::sin(direction))};
    }
    for (int k = 0; k < sides; ++k) {
        const SPixel& to = corners[(k + 1) % sides];
        raster->Line(corners[k].x, corners[k].y, to.x, to.y, colour);
    }
}

}  // namespace

void CUIMiniMap::AddSignal(const float* position, float radius, int kind, uint16_t colour,
                           const int* startTime, const int* duration, bool normalized, int shape) {
    if (!IsMapActive())
        return;
    SMiniMapSignal signal = {};
    if (position != nullptr) {
        signal.x = position[0];
        signal.y = position[1];
    }
    if (normalized) {
        signal.x *= static_cast<float>(nMapWidth) * fMapCellSize;
        signal.y *= static_cast<float>(nMapHeight) * fMapCellSize;
    }
    signal.radius = radius;
    signal.startTime = startTime != nullptr ? *startTime : 0;
    signal.duration = duration != nullptr ? *duration : 0;
    signal.kind = kind;
    signal.colour = colour;
    signal.sides = static_cast<uint16_t>(static_cast<uint32_t>(shape) & MINI_MAP_SHAPE_SIDES_MASK);
    signal.turns = static_cast<uint16_t>(static_cast<uint32_t>(shape) >> MINI_MAP_SHAPE_TURNS_SHIFT);
    vSignals.push_back(signal);
}

void CUIMiniMap::DrawSignals(COverlayRaster* raster, uint32_t now) {
    // One that has not started yet stays, whatever its duration says.
    std::erase_if(vSignals, [now](const SMiniMapSignal& signal) {
        return HasLastedBeyond(now, signal.startTime, signal.duration);
    });
    for (const SMiniMapSignal& signal : vSignals) {
        // A signal of no duration lives only at its start, and is not drawn then.
        if (!HasStartedAt(now, signal.startTime) || signal.duration <= 0)
            continue;
        if (signal.kind < 0 || signal.kind >= MINI_MAP_SIGNAL_KINDS)
            continue;
        const int sizing = signal.kind % SIZINGS;
        const int figure = signal.kind - sizing;
        const double elapsed = static_cast<double>(TimeSince(now, signal.startTime)) / signal.duration;
        const auto reach = static_cast<float>(std::abs(SizeFactor(sizing, elapsed)) * signal.radius);
        // Also refuses a radius that is not a number.
        if (!(reach > 0))
            continue;
        if (figure == MINI_MAP_SIGNAL_CIRCLE) {
            DrawOverlayCircle(raster, signal.x, signal.y, reach, signal.colour);
            continue;
        }
        if (signal.sides < MINI_MAP_SIGNAL_FEWEST_SIDES || signal.sides > MINI_MAP_SIGNAL_MOST_SIDES)
            continue;
        const double turn = signal.turns * elapsed * 2 * std::numbers::pi;
        DrawPolygon(raster, OverlayPoint(signal.x, signal.y), reach, signal.sides,
                    figure == MINI_MAP_SIGNAL_POLYGON_BACKWARD ? -turn : turn, signal.colour);
    }
}
