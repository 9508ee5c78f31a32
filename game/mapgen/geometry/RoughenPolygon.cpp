/*
 * Breaks up straight segments by inserting displaced points, one pass at a time. RoughenPolygon
 * swaps two buffers between passes, and a fresh SRoughenPass carries the current side and the
 * changed flag from segment to segment. The caller's output is written only after the last pass.
 */
#include "game/mapgen/geometry/RoughenPolygon.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "base/KavioBinding.h"
#include "game/mapgen/geometry/Vec2.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISingleton.h"

namespace {

enum ROUGHEN_SIDE { SIDE_PLUS = 1, SIDE_MINUS = 2 };

// A draw as a fraction in [0, 1); double holds v × 2⁻³² exactly, where a
// float could round it up to 1.
double DrawFractionBelowOne(IRandomGen& random) { return random.Get() * 0x1p-32; }

struct SRoughenPass {
    IRandomGen& random;
    float margin;
    SDisplacementRange displacement;
    float minSquared;
    float maxSquared;
    int side;
    bool changed = false;

    // Maps a draw to a position between margin and 1 − margin: margin 0.25 and a draw of 0.75 give
    // 0.25 + 0.5 · 0.75 = 0.625.
    float DrawAlong() {
        return static_cast<float>(margin +
                                  (1 - 2 * static_cast<double>(margin)) * DrawFractionBelowOne(random));
    }

    // Appends the point the segment p→q gains, if any.
    void RoughenSegment(const CVec2& p, const CVec2& q, std::vector<CVec2>& destination) {
        const CVec2 delta = SubtractVec2(q, p);
        const float squared = SquaredLengthVec2(delta);
        // Coinciding points have squared length 0 and always stop here, so no direction is sought
        // for them.
        if (squared <= minSquared)
            return;
        CVec2 middle = LerpVec2(p, q, DrawAlong());
        const double fraction = DrawFractionBelowOne(random);
        // Past the maximum length the second draw is made and dropped: a
        // map rebuilt from its seed counts on every draw being where it was.
        if (squared <= maxSquared) {
            const auto push = static_cast<float>(
                displacement.minimum +
                (static_cast<double>(displacement.maximum) - displacement.minimum) * fraction);
            CVec2 normal = PerpendicularVec2(delta);
            NormalizeVec2(normal);
            // The push is a share of the segment's length: 0.1 on a segment of length 10 moves the
            // point by 1.
            const CVec2 offset = ScaleVec2(normal, push * std::sqrt(squared));
            middle = side == SIDE_PLUS ? AddVec2(middle, offset) : SubtractVec2(middle, offset);
        }
        destination.push_back(middle);
        // The side flips only when a point was added, so skipped segments do not disturb the
        // alternation.
        side = side == SIDE_PLUS ? SIDE_MINUS : SIDE_PLUS;
        changed = true;
    }
};

}  // namespace

bool RoughenPolygon(const std::vector<CVec2>& points, int passes, float margin,
                    const SDisplacementRange& displacement, std::vector<CVec2>& output, float minLength,
                    float maxLength, bool closed) {
    if (points.size() < 2)
        return true;
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    if (random == nullptr)
        return false;
    std::vector<CVec2> source = points;
    std::vector<CVec2> destination;
    for (int pass = 0; pass < passes; ++pass) {
        destination.clear();
        const int side = (random->Get() & 1) != 0 ? SIDE_PLUS : SIDE_MINUS;
        SRoughenPass roughen = {*random, margin, displacement, minLength * minLength, maxLength * maxLength,
                                side};
        const size_t count = source.size();
        for (size_t i = 0; i < count; ++i) {
            destination.push_back(source[i]);
            // The modulo closes a polygon by joining its last point to the first; an open line has
            // no segment after its last point.
            if (closed || i + 1 < count)
                roughen.RoughenSegment(source[i], source[(i + 1) % count], destination);
            if (destination.size() > MAX_ROUGHENED_POINTS)
                return false;
        }
        std::swap(source, destination);
        // Without a new point the next pass would meet the same lengths, so it ends here and makes
        // no further draws.
        if (!roughen.changed)
            break;
    }
    output = source;
    return true;
}
