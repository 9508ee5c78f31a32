#pragma once
// How the placed map pieces lie on a generated map: every piece is a node, a
// rectangle of tiles; every joined road or river adds two links, its left
// and right edges, running from one node's side to another's; the map border
// adds links between the nodes that touch it. The face finder walks this
// plane structure and returns the closed outlines between nodes and links:
// the areas the generator fills, and the enclosing outlines that become
// holes in them. Outlines and links are in world units, rectangles in tiles.
//
// One graph serves one map: nodes first, links as stripes are joined, and
// FindPolygons once, since it adds the border links each time it runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/IntRect.h"
#include "base/Vectors.h"

struct SRMLayoutNode {
    // A bit per side, set once a face walk has passed it.
    uint8_t Marks = 0;
    // The corners (x1, y1), (x1, y2), (x2, y2), (x2, y1) in world units.
    std::vector<CVec2> Outline;
    SIntRect Rect;
    // Side s runs from corner s to corner s + 1: 0 the left edge upwards, 1
    // the top edge rightwards, 2 the right edge downwards, 3 the bottom edge
    // leftwards. Each list holds link indices in that running order.
    std::array<std::vector<int>, 4> Sides;
    // Beside each entry of Sides: whether it is the link's start end. A link
    // may meet one node at both its ends, so the node alone cannot say.
    std::array<std::vector<bool>, 4> AtStart;
};

struct SRMLayoutLink {
    // -1 until attached (node) or numbered (side, position).
    int StartNode = -1;
    int StartSide = -1;
    int StartPos = -1;
    int EndNode = -1;
    int EndSide = -1;
    int EndPos = -1;
    // The road or river whose edge this is; -1 for a border link.
    int StripeIndex = -1;
    // From the start end to the end end; empty for a border link between
    // neighbouring border nodes.
    std::vector<CVec2> Points;
};

class CRMLayoutGraph {
public:
    using CPolygon = std::vector<CVec2>;

    // Both return the new index.
    int AddNode(const SIntRect& rect);
    int AddLink(const CPolygon& polyline, int stripeIndex);
    // Attaches the link's start end (or its end end) to the node, on the side
    // the end point faces from the node's centre, in the side's running
    // order; an end level with another stays after it. False only for an
    // index outside the graph.
    bool AttachLinkEnd(int node, int link, bool atStart);
    // Fills the areas and the enclosing outlines; the map rectangle is
    // {0, 0, tiles x, tiles y}. False when a face does not close within the
    // step limit, or a walk reaches an end that was never attached.
    bool FindPolygons(const SIntRect& mapRect);

    const std::vector<CPolygon>& GetAreas() const { return vAreas; }
    const std::vector<CPolygon>& GetEnclosingOutlines() const { return vEnclosingOutlines; }
    const CPolygon& GetNodeOutline(int node) const { return vNodes[static_cast<size_t>(node)].Outline; }
    const std::vector<SRMLayoutNode>& GetNodes() const { return vNodes; }
    const std::vector<SRMLayoutLink>& GetLinks() const { return vLinks; }

private:
    static void SetRect(SRMLayoutNode& node, const SIntRect& rect);
    void InsertLinkEnd(int node, int side, size_t position, int link, bool atStart);
    void AddBorderLinks(const SIntRect& mapRect);
    void NumberLinkEnds();
    bool FindUnvisitedSide(int& node, int& side) const;
    bool TraceFace(int node, int side, int64_t stepLimit, CPolygon& face);

    std::vector<SRMLayoutNode> vNodes;
    std::vector<SRMLayoutLink> vLinks;
    std::vector<CPolygon> vAreas;
    std::vector<CPolygon> vEnclosingOutlines;
};
