#include "game/mapgen/fill/OutlineIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/map/editing/PointInPolygon.h"
#include "game/mapgen/geometry/PointLists.h"

namespace {

constexpr size_t LEAF_EDGES = 4;
// A tree split at the median is at most this deep for any count of edges
// a uint32_t holds.
constexpr size_t MAX_TREE_DEPTH = 64;
// Band entries per point past which long edges would fill the bands; such
// an outline is measured edge by edge.
constexpr size_t MAX_BAND_ENTRIES_PER_POINT = 64;
// Rounding of the float and double steps, relative to the coordinates'
// size, with room to spare.
constexpr double RELATIVE_EDGE_MARGIN = 1e-5;
constexpr double RELATIVE_DISTANCE_MARGIN = 1e-6;
constexpr double ABSOLUTE_MARGIN = 1e-2;

bool IsFinitePoint(const CVec2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

double Magnitude(const CVec2& point) { return std::max(std::fabs(point.x), std::fabs(point.y)); }

// The squared distance from the point to the nearest point of the box.
double SquaredDistanceToBox(const SPolygonBounds& box, const CVec2& point) {
    const double dx =
        std::max({box.minX - static_cast<double>(point.x), point.x - static_cast<double>(box.maxX), 0.0});
    const double dy =
        std::max({box.minY - static_cast<double>(point.y), point.y - static_cast<double>(box.maxY), 0.0});
    return dx * dx + dy * dy;
}

SPolygonBounds JoinBounds(const SPolygonBounds& a, const SPolygonBounds& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

}  // namespace

COutlineIndex::COutlineIndex(const CPolygon& outline)
    : vOutline(outline), oBounds(GetPolygonBounds(outline)) {
    const double extent = std::max(static_cast<double>(oBounds.maxX) - oBounds.minX,
                                   static_cast<double>(oBounds.maxY) - oBounds.minY);
    fScale =
        std::max({Magnitude({oBounds.minX, oBounds.minY}), Magnitude({oBounds.maxX, oBounds.maxY}), extent});
    fEdgeMargin = RELATIVE_EDGE_MARGIN * fScale + ABSOLUTE_MARGIN;
    bIndexed = Build();
    if (!bIndexed) {
        vEdges.clear();
        vNodes.clear();
        vBands.clear();
    }
}

bool COutlineIndex::Build() {
    if (vOutline.size() < OUTLINE_INDEX_MIN_POINTS ||
        vOutline.size() > std::numeric_limits<uint32_t>::max() / 2 ||
        !std::ranges::all_of(vOutline, IsFinitePoint))
        return false;
    const double height = static_cast<double>(oBounds.maxY) - oBounds.minY;
    nBands = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(vOutline.size()))));
    fBandHeight = height / nBands;
    if (!(fBandHeight > 0) || !AddBands())
        return false;
    vEdges.resize(vOutline.size());
    for (size_t i = 0; i < vEdges.size(); ++i)
        vEdges[i] = static_cast<uint32_t>(i);
    vNodes.reserve(2 * vEdges.size() / LEAF_EDGES + 1);
    AddNode(0, static_cast<uint32_t>(vEdges.size()));
    return true;
}

int COutlineIndex::BandOf(double y) const {
    return static_cast<int>(std::clamp(std::floor((y - oBounds.minY) / fBandHeight), 0.0, nBands - 1.0));
}

bool COutlineIndex::AddBands() {
    std::vector<std::array<int, 2>> spans(vOutline.size());
    size_t entries = 0;
    for (size_t i = 0; i < vOutline.size(); ++i) {
        const CVec2& u = vOutline[i];
        const CVec2& w = vOutline[(i + 1) % vOutline.size()];
        spans[i] = {BandOf(std::min(u.y, w.y) - fEdgeMargin), BandOf(std::max(u.y, w.y) + fEdgeMargin)};
        entries += static_cast<size_t>(spans[i][1] - spans[i][0] + 1);
        if (entries > MAX_BAND_ENTRIES_PER_POINT * vOutline.size())
            return false;
    }
    vBands.resize(static_cast<size_t>(nBands));
    for (size_t i = 0; i < spans.size(); ++i) {
        for (int band = spans[i][0]; band <= spans[i][1]; ++band)
            vBands[static_cast<size_t>(band)].push_back(static_cast<uint32_t>(i));
    }
    return true;
}

// Splits the edges at the median of their middles along the box's longer
// side, so that the tree's depth grows with the log of the count.
uint32_t COutlineIndex::AddNode(uint32_t first, uint32_t count) {
    const auto index = static_cast<uint32_t>(vNodes.size());
    vNodes.emplace_back();
    SPolygonBounds bounds = GetPolygonBounds({vOutline[vEdges[first]]});
    for (uint32_t i = first; i < first + count; ++i) {
        const uint32_t edge = vEdges[i];
        bounds =
            JoinBounds(bounds, GetPolygonBounds({vOutline[edge], vOutline[(edge + 1) % vOutline.size()]}));
    }
    vNodes[index].bounds = bounds;
    if (count <= LEAF_EDGES) {
        vNodes[index].first = first;
        vNodes[index].count = count;
        return index;
    }
    const bool alongX = bounds.maxX - bounds.minX >= bounds.maxY - bounds.minY;
    const auto middle = [&](uint32_t edge) {
        const CVec2& u = vOutline[edge];
        const CVec2& w = vOutline[(edge + 1) % vOutline.size()];
        return alongX ? static_cast<double>(u.x) + w.x : static_cast<double>(u.y) + w.y;
    };
    const uint32_t half = count / 2;
    std::nth_element(
        vEdges.begin() + first, vEdges.begin() + first + half, vEdges.begin() + first + count,
        [&](uint32_t a, uint32_t b) { return middle(a) < middle(b) || (middle(a) == middle(b) && a < b); });
    const uint32_t left = AddNode(first, half);
    const uint32_t right = AddNode(first + half, count - half);
    vNodes[index].left = left;
    vNodes[index].right = right;
    return index;
}

bool COutlineIndex::SpansHeight(uint32_t edge, float y) const {
    const CVec2& u = vOutline[edge];
    const CVec2& w = vOutline[(edge + 1) % vOutline.size()];
    return std::min(u.y, w.y) - fEdgeMargin <= y && y <= std::max(u.y, w.y) + fEdgeMargin;
}

int COutlineIndex::Classify(const CVec2& point) {
    if (!bIndexed)
        return ClassifyPointInPolygonList(vOutline, point);
    if (!(point.y >= oBounds.minY - fEdgeMargin && point.y <= oBounds.maxY + fEdgeMargin))
        return POINT_OUTSIDE;
    // Only an edge at the point's height can be crossed by its ray or hold
    // it; the others say nothing in the plain loop either. The band lists
    // its edges in order, so the first edge holding the point is the plain
    // loop's first too.
    if (!bHeightKept || fLastHeight != point.y) {
        vAtHeight.clear();
        for (const uint32_t edge : vBands[static_cast<size_t>(BandOf(point.y))]) {
            if (SpansHeight(edge, point.y))
                vAtHeight.push_back(edge);
        }
        fLastHeight = point.y;
        bHeightKept = true;
    }
    int result = POINT_OUTSIDE;
    for (const uint32_t edge : vAtHeight) {
        const int step =
            ClassifyPointAgainstPolygonEdge(vOutline[edge], vOutline[(edge + 1) % vOutline.size()], point);
        if (step == STEP_ON_EDGE || step == STEP_ON_VERTEX)
            return step;
        if (step == STEP_CROSSING)
            result = result == POINT_OUTSIDE ? POINT_INSIDE : POINT_OUTSIDE;
    }
    return result;
}

double COutlineIndex::RoundingMargin(const CVec2& point) const {
    return RELATIVE_DISTANCE_MARGIN * (fScale + Magnitude(point)) + ABSOLUTE_MARGIN;
}

float COutlineIndex::Distance(const CVec2& point) {
    if (!bIndexed || !IsFinitePoint(point))
        return std::fabs(SignedDistanceToPolygon(vOutline, point));
    const double margin = RoundingMargin(point);
    // The edge nearest the last point is likely near this one too: starting
    // from it passes over more boxes.
    const auto distanceTo = [&](uint32_t edge) {
        return DistanceToPolygonEdge(vOutline[edge], vOutline[(edge + 1) % vOutline.size()], point);
    };
    double nearest = distanceTo(nLastNearest);
    // A box passed over lies farther than the nearest edge found, whatever
    // the rounding; an edge holding the point has it in its box, which is
    // never passed over.
    std::array<uint32_t, MAX_TREE_DEPTH> stack{};
    size_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const SNode& node = vNodes[stack[--depth]];
        const double reach = nearest + margin;
        if (SquaredDistanceToBox(node.bounds, point) > reach * reach)
            continue;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                const uint32_t edge = vEdges[i];
                if (IsPointOnPolygonEdge(vOutline[edge], vOutline[(edge + 1) % vOutline.size()], point))
                    return 0;
                const double toEdge = distanceTo(edge);
                if (toEdge < nearest) {
                    nearest = toEdge;
                    nLastNearest = edge;
                }
            }
            continue;
        }
        // The nearer child is looked into first.
        const bool leftFirst = SquaredDistanceToBox(vNodes[node.left].bounds, point) <=
                               SquaredDistanceToBox(vNodes[node.right].bounds, point);
        stack[depth++] = leftFirst ? node.right : node.left;
        stack[depth++] = leftFirst ? node.left : node.right;
    }
    return static_cast<float>(nearest);
}

bool COutlineIndex::IsFartherThan(const CVec2& point, float distance) const {
    if (vOutline.empty() || !std::isfinite(fScale) || !IsFinitePoint(point))
        return false;
    const double dx = std::max(
        {oBounds.minX - static_cast<double>(point.x), point.x - static_cast<double>(oBounds.maxX), 0.0});
    const double dy = std::max(
        {oBounds.minY - static_cast<double>(point.y), point.y - static_cast<double>(oBounds.maxY), 0.0});
    // Past the margin on either axis, the plain loop finds the point outside.
    const double slack = fEdgeMargin + RELATIVE_EDGE_MARGIN * Magnitude(point);
    return std::max(dx, dy) > slack && std::sqrt(dx * dx + dy * dy) - RoundingMargin(point) > distance;
}
