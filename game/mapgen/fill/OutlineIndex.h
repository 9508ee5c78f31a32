#pragma once
// Where points lie against one outline of a fill area, and how far from it,
// fast enough for every tile of the largest map: the outline's edges are
// sorted into a tree of boxes, so that a point measures only the edges that
// may lie nearest, and into horizontal bands, so that its ray towards +x
// meets only the edges at its height. Both give exactly what the plain
// loops over all edges give (ClassifyPointInPolygonList and the size of
// SignedDistanceToPolygon): each edge is measured by the same steps, only
// edges that cannot change the result are left out, and outlines of few
// points, or with points off the finite plane, take the plain loops.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/Vectors.h"
#include "game/mapgen/fill/FillArea.h"
#include "game/mapgen/geometry/PolygonMeasures.h"

// Outlines of fewer points are measured edge by edge: an index would not
// pay for itself.
constexpr size_t OUTLINE_INDEX_MIN_POINTS = 64;

class COutlineIndex {
public:
    explicit COutlineIndex(const CPolygon& outline);

    // A POINT_IN_POLYGON value. The edges at the point's height are kept
    // for the next point of the same height, as a fill visits row by row.
    int Classify(const CVec2& point);
    // The unsigned distance to the outline; 0 on it and for an empty outline.
    // The nearest edge is kept as the next point's first guess.
    float Distance(const CVec2& point);
    // Whether the point lies so far outside the outline's box that it is
    // outside the outline and farther than `distance` from it.
    bool IsFartherThan(const CVec2& point, float distance) const;
    bool IsEmpty() const { return vOutline.empty(); }

private:
    // A box of the tree: its children, or for a leaf the range of vEdges
    // it holds.
    struct SNode {
        SPolygonBounds bounds;
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t left = 0;
        uint32_t right = 0;
    };

    bool Build();
    bool AddBands();
    uint32_t AddNode(uint32_t first, uint32_t count);
    int BandOf(double y) const;
    // Whether the edge's y range, widened by the margin, holds y.
    bool SpansHeight(uint32_t edge, float y) const;
    // How far a measured distance may lie from the true one by rounding.
    double RoundingMargin(const CVec2& point) const;

    const CPolygon& vOutline;
    SPolygonBounds oBounds;
    bool bIndexed = false;
    double fScale = 0;
    // How far rounding may move a point off an edge the plain loops find it on.
    double fEdgeMargin = 0;
    double fBandHeight = 0;
    int nBands = 0;
    // Edge i runs from point i to the next.
    std::vector<uint32_t> vEdges;
    std::vector<SNode> vNodes;
    std::vector<std::vector<uint32_t>> vBands;
    uint32_t nLastNearest = 0;
    float fLastHeight = 0;
    bool bHeightKept = false;
    std::vector<uint32_t> vAtHeight;
};
