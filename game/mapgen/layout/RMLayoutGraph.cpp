/*
 * Builds a plane graph of rectangles and polylines and walks it to collect closed outlines. Link
 * ends are kept sorted along the four sides of each node, and the walk relies on that order: it
 * follows a side to the next link end, crosses the link and goes on just behind the end where it
 * arrives. FindPolygons therefore closes the map border with extra links first, then numbers the
 * ends, then traces from every side not yet marked. Attaching links has to be finished by then,
 * because a later insertion shifts the numbered positions.
 */
#include "game/mapgen/layout/RMLayoutGraph.h"

#include "base/TileConstants.h"
#include "game/mapgen/geometry/PointLists.h"

namespace {

constexpr float CLOSE_POINTS_LIMIT = 2.0f;

CVec2 CornerOf(int x, int y) {
    return {static_cast<float>(x) * fMapCellSize, static_cast<float>(y) * fMapCellSize};
}

// Corners in side order: side s runs from corner s to corner s + 1.
std::vector<CVec2> RectOutline(const SIntRect& rect) {
    return {CornerOf(rect.x1, rect.y1), CornerOf(rect.x1, rect.y2), CornerOf(rect.x2, rect.y2),
            CornerOf(rect.x2, rect.y1)};
}

CVec2 OutlineCentre(const SRMLayoutNode& node) {
    return {(node.Outline[0].x + node.Outline[2].x) * 0.5f, (node.Outline[0].y + node.Outline[2].y) * 0.5f};
}

// The side a point faces from the centre: the diagonals split the plane.
int SideFacing(float dx, float dy) {
    // The dividing lines run at 45 degrees through the centre, whatever the shape of the
    // rectangle. An offset of (3, 1) gives side 2 and (1, 3) gives side 1; a point exactly on the
    // centre, such as the end of a link without points, falls to side 0.
    if (dx > dy)
        return dy < -dx ? 3 : 2;
    return dy > -dx ? 1 : 0;
}

// How far along its side a point lies, in the side's running order.
float RunningCoordinate(int side, const CVec2& point) {
    // Sides 2 and 3 run towards smaller coordinates, so negating makes a larger value mean "later
    // on the side" for all four.
    const float along = side == 1 || side == 3 ? point.x : point.y;
    return side == 2 || side == 3 ? -along : along;
}

bool OnBorder(int side, const SIntRect& rect, const SIntRect& mapRect) {
    switch (side) {
        case 0:
            return rect.x1 == mapRect.x1;
        case 1:
            return rect.y2 == mapRect.y2;
        case 2:
            return rect.x2 == mapRect.x2;
        default:
            return rect.y1 == mapRect.y1;
    }
}

}  // namespace

int CRMLayoutGraph::AddNode(const SIntRect& rect) {
    SRMLayoutNode& node = vNodes.emplace_back();
    SetRect(node, rect);
    return static_cast<int>(vNodes.size()) - 1;
}

int CRMLayoutGraph::AddLink(const CPolygon& polyline, int stripeIndex) {
    SRMLayoutLink& link = vLinks.emplace_back();
    link.StripeIndex = stripeIndex;
    link.Points = polyline;
    return static_cast<int>(vLinks.size()) - 1;
}

void CRMLayoutGraph::SetRect(SRMLayoutNode& node, const SIntRect& rect) {
    node.Rect = rect;
    node.Outline = RectOutline(rect);
}

// Inserts into both lists at the same position, since they are read by a common index. The
// positions stored in the links are not updated here; NumberLinkEnds does that once the lists are
// final.
void CRMLayoutGraph::InsertLinkEnd(int node, int side, size_t position, int link, bool atStart) {
    SRMLayoutNode& target = vNodes[static_cast<size_t>(node)];
    std::vector<int>& links = target.Sides[static_cast<size_t>(side)];
    std::vector<bool>& starts = target.AtStart[static_cast<size_t>(side)];
    links.insert(links.begin() + static_cast<std::ptrdiff_t>(position), link);
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(position), atStart);
}

bool CRMLayoutGraph::AttachLinkEnd(int node, int link, bool atStart) {
    if (node < 0 || static_cast<size_t>(node) >= vNodes.size() || link < 0 ||
        static_cast<size_t>(link) >= vLinks.size())
        return false;
    SRMLayoutNode& target = vNodes[static_cast<size_t>(node)];
    SRMLayoutLink& attached = vLinks[static_cast<size_t>(link)];
    (atStart ? attached.StartNode : attached.EndNode) = node;
    const CVec2 centre = OutlineCentre(target);
    // A link without points meets the node at its centre.
    const auto endAt = [&](const SRMLayoutLink& entry, bool start) {
        if (entry.Points.empty())
            return centre;
        return start ? entry.Points.front() : entry.Points.back();
    };
    const CVec2 point = endAt(attached, atStart);
    const int side = SideFacing(point.x - centre.x, point.y - centre.y);
    const float running = RunningCoordinate(side, point);
    const std::vector<int>& links = target.Sides[static_cast<size_t>(side)];
    const std::vector<bool>& starts = target.AtStart[static_cast<size_t>(side)];
    // Skips ends that lie before the new one or level with it. With ends at 2, 5 and 5 on a side,
    // a new end at 5 gets position 3.
    size_t position = 0;
    while (position < links.size() &&
           RunningCoordinate(side, endAt(vLinks[static_cast<size_t>(links[position])], starts[position])) <=
               running)
        ++position;
    InsertLinkEnd(node, side, position, link, atStart);
    return true;
}

bool CRMLayoutGraph::FindPolygons(const SIntRect& mapRect) {
    vAreas.clear();
    vEnclosingOutlines.clear();
    for (SRMLayoutNode& node : vNodes)
        node.Marks = 0;
    // The marks have to be cleared before this call, which sets some itself, and the numbering has
    // to follow it, because border links are put at the front of side lists and move the other
    // ends.
    AddBorderLinks(mapRect);
    NumberLinkEnds();
    size_t entries = 0;
    for (const SRMLayoutNode& node : vNodes)
        for (const std::vector<int>& side : node.Sides)
            entries += side.size();
    // The limit holds for each face separately. Half the entries is the number of links with both
    // ends attached, and 8 is two steps, corner and side end, for four sides. Three nodes and four
    // attached links give 4 + 24 = 28 steps.
    const int64_t stepLimit = static_cast<int64_t>(entries / 2 + 8 * vNodes.size());
    int node = 0;
    int side = 0;
    while (FindUnvisitedSide(node, side)) {
        CPolygon face;
        if (!TraceFace(node, side, stepLimit, face))
            return false;
        face.erase(RemoveClosePoints(face.begin(), face.end(), CLOSE_POINTS_LIMIT), face.end());
        // A walk round the outside of connected nodes contains the centre of the node it began at,
        // while an area between them leaves that centre outside. A lone node without links yields
        // its own rectangle, which counts as enclosing.
        const bool around = ClassifyPointInPolygonList(
                                face, OutlineCentre(vNodes[static_cast<size_t>(node)])) != POINT_OUTSIDE;
        (around ? vEnclosingOutlines : vAreas).push_back(std::move(face));
    }
    return true;
}

void CRMLayoutGraph::AddBorderLinks(const SIntRect& mapRect) {
    std::array<std::vector<int>, 4> border;
    for (size_t index = 0; index < vNodes.size(); ++index) {
        const SIntRect& rect = vNodes[index].Rect;
        for (int side = 0; side < 4; ++side) {
            if (!OnBorder(side, rect, mapRect))
                continue;
            // Sides 0 and 1 run towards growing coordinates, 2 and 3 back.
            const auto key = [side](const SIntRect& r) { return side == 0 || side == 2 ? r.y2 : r.x2; };
            const bool ascending = side < 2;
            // Kept sorted in the side's running order by insertion; a node touching two borders,
            // as in a map corner, is entered in both lists.
            std::vector<int>& list = border[static_cast<size_t>(side)];
            auto at = list.begin();
            while (at != list.end()) {
                const int other = key(vNodes[static_cast<size_t>(*at)].Rect);
                if (ascending ? other > key(rect) : other < key(rect))
                    break;
                ++at;
            }
            list.insert(at, static_cast<int>(index));
        }
    }
    const CPolygon mapOutline = RectOutline(mapRect);
    if (border[0].empty() && border[1].empty() && border[2].empty() && border[3].empty()) {
        // With no node on the border, nothing links to the map's edge, so its outline is an area
        // by itself.
        vAreas.push_back(mapOutline);
        return;
    }
    const auto addBorderLink = [this](int from, int fromSide, int to, int toSide, const CPolygon& points) {
        const int link = AddLink(points, -1);
        SRMLayoutLink& added = vLinks[static_cast<size_t>(link)];
        added.StartNode = from;
        added.EndNode = to;
        // The start goes behind all ends on its side and the other end before all on its side, so
        // border links enclose the road and river ends between them.
        InsertLinkEnd(from, fromSide,
                      vNodes[static_cast<size_t>(from)].Sides[static_cast<size_t>(fromSide)].size(), link,
                      true);
        InsertLinkEnd(to, toSide, 0, link, false);
    };
    for (int side = 0; side < 4; ++side) {
        const std::vector<int>& list = border[static_cast<size_t>(side)];
        for (size_t i = 0; i + 1 < list.size(); ++i)
            addBorderLink(list[i], side, list[i + 1], side, {});
        if (list.empty())
            continue;
        const int last = list.back();
        const int next = (side + 1) % 4;
        if (!border[static_cast<size_t>(next)].empty() && border[static_cast<size_t>(next)].front() == last) {
            // This node fills the map corner, so no link is needed. Its next side begins at that
            // corner, which only the walk along the outside of the map passes; the mark keeps a
            // face from being started there.
            vNodes[static_cast<size_t>(last)].Marks |= static_cast<uint8_t>(1u << next);
            continue;
        }
        // Round the map's corners to the first node of the next side that
        // has any; with one side alone that is this side's own first node.
        CPolygon corners;
        // Corner number s + 1 ends side s, so the first corner added is the one just ahead. From
        // side 0 with side 1 empty and side 2 occupied, corners 1 and 2 are added. The loop ends
        // at the latest back on this side, whose list is not empty.
        int target = next;
        for (;; target = (target + 1) % 4) {
            corners.push_back(mapOutline[static_cast<size_t>(target)]);
            if (!border[static_cast<size_t>(target)].empty())
                break;
        }
        addBorderLink(last, side, border[static_cast<size_t>(target)].front(), target, corners);
    }
}

// Writes each end's side and position back into its link, so that a walk crossing the link knows
// where to continue on the other node.
void CRMLayoutGraph::NumberLinkEnds() {
    for (size_t index = 0; index < vNodes.size(); ++index) {
        const SRMLayoutNode& node = vNodes[index];
        for (int side = 0; side < 4; ++side) {
            const std::vector<int>& links = node.Sides[static_cast<size_t>(side)];
            for (size_t position = 0; position < links.size(); ++position) {
                SRMLayoutLink& link = vLinks[static_cast<size_t>(links[position])];
                const bool start = node.AtStart[static_cast<size_t>(side)][position];
                (start ? link.StartSide : link.EndSide) = side;
                (start ? link.StartPos : link.EndPos) = static_cast<int>(position);
            }
        }
    }
}

// Each trace marks at least the side it starts from, so the calling loop runs out of sides.
bool CRMLayoutGraph::FindUnvisitedSide(int& node, int& side) const {
    for (size_t index = 0; index < vNodes.size(); ++index)
        for (int s = 0; s < 4; ++s)
            if ((vNodes[index].Marks & (1u << s)) == 0) {
                node = static_cast<int>(index);
                side = s;
                return true;
            }
    return false;
}

// A negative position means the walk stands at the side's first corner; otherwise it is the index
// of the next link end on that side. Each step adds a corner, crosses a link or turns to the next
// side.
bool CRMLayoutGraph::TraceFace(int startNode, int startSide, int64_t stepLimit, CPolygon& face) {
    int node = startNode;
    int side = startSide;
    int position = -1;
    for (int64_t steps = 1;; ++steps) {
        if (steps > stepLimit)
            return false;
        SRMLayoutNode& at = vNodes[static_cast<size_t>(node)];
        const std::vector<int>& links = at.Sides[static_cast<size_t>(side)];
        if (position < 0) {
            face.push_back(at.Outline[static_cast<size_t>(side)]);
            at.Marks |= static_cast<uint8_t>(1u << side);
            position = 0;
        } else if (static_cast<size_t>(position) < links.size()) {
            const SRMLayoutLink& link = vLinks[static_cast<size_t>(links[static_cast<size_t>(position)])];
            const bool forward = at.AtStart[static_cast<size_t>(side)][static_cast<size_t>(position)];
            const int otherNode = forward ? link.EndNode : link.StartNode;
            const int otherSide = forward ? link.EndSide : link.StartSide;
            // An end never attached or numbered leads nowhere.
            if (otherNode < 0 || static_cast<size_t>(otherNode) >= vNodes.size() || otherSide < 0)
                return false;
            // Points are stored from start to end, so a link entered at its end is copied
            // backwards.
            if (forward)
                face.insert(face.end(), link.Points.begin(), link.Points.end());
            else
                face.insert(face.end(), link.Points.rbegin(), link.Points.rend());
            node = otherNode;
            side = otherSide;
            // Continuing behind the arrival end keeps the walk from going straight back over the
            // same link.
            position = (forward ? link.EndPos : link.StartPos) + 1;
        } else {
            side = (side + 1) % 4;
            position = -1;
        }
        // The face closes only when the walk is about to take the starting corner again; arriving
        // on the starting side through a link is not enough, as the rest of that side is still to
        // be walked.
        if (node == startNode && side == startSide && position < 0)
            return true;
    }
}
