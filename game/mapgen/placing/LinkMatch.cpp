/*
 * Finds the ends for one link in three steps: it gathers candidate indices on each side by name,
 * widens a side to its whole list where the fallback level allows, then compares all remaining
 * pairs by distance. Candidates are indices into the patches' own vectors, so nothing may change
 * those vectors until the winning pair has been copied out. Both patch arguments may be the same
 * object, and several steps below exist for that case.
 */
#include "game/mapgen/placing/LinkMatch.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "base/Strings.h"
#include "game/mapgen/geometry/Vec2.h"

namespace {

using CLinkPoints = std::vector<SRMLinkPoint>;

// Returns a reference into the patch, not a copy, so that the caller's erase takes effect there.
// Called twice with one patch it gives the same list, which later address comparisons detect.
CLinkPoints& PointsOfType(SRMPlacedPatch& patch, int linkType) {
    return linkType != 0 ? patch.RiverPoints : patch.RoadPoints;
}

// Expects `lowerName` in lower case already; the point's name is lowered on a copy, so the stored
// one stays untouched.
std::vector<size_t> NamedCandidates(const CLinkPoints& points, const std::string& lowerName) {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < points.size(); ++i) {
        std::string name = points[i].DescName;
        ToLower(name);
        if (name == lowerName)
            candidates.push_back(i);
    }
    return candidates;
}

std::vector<size_t> AllCandidates(const CLinkPoints& points) {
    std::vector<size_t> candidates(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        candidates[i] = i;
    return candidates;
}

struct SPair {
    size_t a;
    size_t b;
};

// Tries every pair and compares squared distances, which order the same way as the distances
// themselves. The strict comparison makes the first pair found win a tie, so the result depends on
// list order. Empty when no two different ends are left.
std::optional<SPair> ClosestPair(const CLinkPoints& pointsA, const std::vector<size_t>& candidatesA,
                                 const CLinkPoints& pointsB, const std::vector<size_t>& candidatesB) {
    std::optional<SPair> best;
    float bestDistance = 0.0f;
    for (const size_t a : candidatesA) {
        for (const size_t b : candidatesB) {
            // A link joins two different ends even when both sides share one list.
            if (&pointsA == &pointsB && a == b)
                continue;
            const float distance = SquaredDistanceVec2(pointsA[a].Pos, pointsB[b].Pos);
            // The starting distance of 0 means nothing until a pair is held, hence the test of
            // `best` first.
            if (!best || distance < bestDistance) {
                best = SPair{a, b};
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace

bool MatchLinkPoints(int linkType, SRMPlacedPatch& patchA, SRMPlacedPatch& patchB,
                     const std::string& descName, int fallbackLevel, SRMLinkPoint& pointA,
                     SRMLinkPoint& pointB) {
    CLinkPoints& pointsA = PointsOfType(patchA, linkType);
    CLinkPoints& pointsB = PointsOfType(patchB, linkType);
    if (pointsA.empty() || pointsB.empty())
        return false;
    std::string lowerName = descName;
    ToLower(lowerName);

    std::vector<size_t> candidatesA = NamedCandidates(pointsA, lowerName);
    // Remembered because at level 1 only one side may go without the name, and A has then used up
    // that allowance.
    const bool aFellBack = candidatesA.empty();
    if (aFellBack) {
        if (fallbackLevel == 0)
            return false;
        candidatesA = AllCandidates(pointsA);
    }
    std::vector<size_t> candidatesB = NamedCandidates(pointsB, lowerName);
    if (candidatesB.empty()) {
        // With level 1, a name found only in A lets B offer all its ends; a name found in neither
        // fails here, and needs level 2.
        if (fallbackLevel == 0 || (fallbackLevel == 1 && aFellBack))
            return false;
        candidatesB = AllCandidates(pointsB);
    }

    const std::optional<SPair> pair = ClosestPair(pointsA, candidatesA, pointsB, candidatesB);
    // Happens when one shared list offers the same single end on both sides. That end did match by
    // name, so no fallback was tried.
    if (!pair)
        return false;
    // Copied before the erasing below, which shifts the elements and would make these indices name
    // other ends.
    pointA = pointsA[pair->a];
    pointB = pointsB[pair->b];
    // Erasing the later index first keeps the other valid when both sides share one list.
    if (&pointsA == &pointsB && pair->b > pair->a) {
        pointsB.erase(pointsB.begin() + static_cast<std::ptrdiff_t>(pair->b));
        pointsA.erase(pointsA.begin() + static_cast<std::ptrdiff_t>(pair->a));
    } else {
        // Also right for a shared list with a > b: for a = 4 and b = 1, erasing 4 leaves index 1
        // in place.
        pointsA.erase(pointsA.begin() + static_cast<std::ptrdiff_t>(pair->a));
        pointsB.erase(pointsB.begin() + static_cast<std::ptrdiff_t>(pair->b));
    }
    return true;
}
