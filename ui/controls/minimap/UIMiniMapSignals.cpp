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
#include "ui/window/SaturatedInt.h"

namespace {

enum class EFigure { CIRCLE, POLYGON, POLYGON_BACKWARD };
enum class EGrowth { GROWS, SHRINKS, PULSES };

struct SSignalKind {
    EFigure figure;
    EGrowth growth;
};
// By the signal's kind.
constexpr SSignalKind SIGNAL_KINDS[] = {
    {EFigure::CIRCLE, EGrowth::GROWS},
    {EFigure::CIRCLE, EGrowth::SHRINKS},
    {EFigure::CIRCLE, EGrowth::PULSES},
    {EFigure::POLYGON, EGrowth::GROWS},
    {EFigure::POLYGON, EGrowth::SHRINKS},
    {EFigure::POLYGON, EGrowth::PULSES},
    {EFigure::POLYGON_BACKWARD, EGrowth::GROWS},
    {EFigure::POLYGON_BACKWARD, EGrowth::SHRINKS},
    {EFigure::POLYGON_BACKWARD, EGrowth::PULSES},
};

constexpr int FEWEST_SIDES = 2;
constexpr int MOST_SIDES = 16;

// The share of the radius at `elapsed`, 0 to 1 of the duration.
double SizeFactor(EGrowth growth, double elapsed) {
    switch (growth) {
        case EGrowth::GROWS:
            return elapsed;
        case EGrowth::SHRINKS:
            return 1 - elapsed;
        case EGrowth::PULSES:
            // Below 0 after half time; the size is taken absolute.
            return 1 - 2 * elapsed;
    }
    return 0;
}

struct SPixel {
    int x;
    int y;
};

// A regular polygon around `centre` with its first corner at `turn`; its
// radius is taken as pixels.
void DrawPolygon(COverlayRaster* raster, const CVec2& centre, float radius, int sides, double turn,
                 uint16_t colour) {
    std::array<SPixel, MOST_SIDES> corners;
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
    signal.sides = static_cast<uint16_t>(shape & 0xFFFF);
    signal.turns = static_cast<uint16_t>(static_cast<uint32_t>(shape) >> 16);
    vSignals.push_back(signal);
}

void CUIMiniMap::DrawSignals(COverlayRaster* raster, int64_t now) {
    // One that has not started yet stays, whatever its duration says.
    std::erase_if(vSignals, [now](const SMiniMapSignal& signal) {
        return now >= signal.startTime && int64_t{signal.startTime} + signal.duration < now;
    });
    for (const SMiniMapSignal& signal : vSignals) {
        // A signal of no duration lives only at its start, and is not drawn then.
        if (now < signal.startTime || signal.duration <= 0)
            continue;
        if (signal.kind < 0 || signal.kind >= static_cast<int>(std::size(SIGNAL_KINDS)))
            continue;
        const SSignalKind& kind = SIGNAL_KINDS[signal.kind];
        const double elapsed = static_cast<double>(now - signal.startTime) / signal.duration;
        const auto reach = static_cast<float>(std::abs(SizeFactor(kind.growth, elapsed)) * signal.radius);
        // Also refuses a radius that is not a number.
        if (!(reach > 0))
            continue;
        if (kind.figure == EFigure::CIRCLE) {
            DrawOverlayCircle(raster, signal.x, signal.y, reach, signal.colour);
            continue;
        }
        if (signal.sides < FEWEST_SIDES || signal.sides > MOST_SIDES)
            continue;
        const double turn = signal.turns * elapsed * 2 * std::numbers::pi;
        DrawPolygon(raster, OverlayPoint(signal.x, signal.y), reach, signal.sides,
                    kind.figure == EFigure::POLYGON_BACKWARD ? -turn : turn, signal.colour);
    }
}
