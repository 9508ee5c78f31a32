#include <gtest/gtest.h>

#include <vector>

#include "base/TileConstants.h"
#include "game/mapgen/layout/RMLayoutGraph.h"

namespace {

using CPolygon = CRMLayoutGraph::CPolygon;

// A point in tiles, in world units.
CVec2 At(float x, float y) { return {x * fMapCellSize, y * fMapCellSize}; }

CPolygon Tiles(const std::vector<std::pair<float, float>>& points) {
    CPolygon polygon;
    for (const auto& [x, y] : points)
        polygon.push_back(At(x, y));
    return polygon;
}

void ExpectPolygon(const CPolygon& actual, const CPolygon& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "point " << i;
    }
}

// A straight edge link from node `from` to node `to`, attached at both ends.
int AddEdge(CRMLayoutGraph& graph, int from, int to, const CPolygon& points, int stripe) {
    const int link = graph.AddLink(points, stripe);
    graph.AttachLinkEnd(from, link, true);
    graph.AttachLinkEnd(to, link, false);
    return link;
}

TEST(RMLayoutGraphTest, ANodeAwayFromTheBorderIsAHoleOfTheMap) {
    CRMLayoutGraph graph;
    graph.AddNode({4, 4, 8, 8});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 16, 16}));
    ASSERT_EQ(graph.GetAreas().size(), 1u);
    ExpectPolygon(graph.GetAreas()[0], Tiles({{0, 0}, {0, 16}, {16, 16}, {16, 0}}));
    ASSERT_EQ(graph.GetEnclosingOutlines().size(), 1u);
    ExpectPolygon(graph.GetEnclosingOutlines()[0], graph.GetNodeOutline(0));
    ExpectPolygon(graph.GetNodeOutline(0), Tiles({{4, 4}, {4, 8}, {8, 8}, {8, 4}}));
}

TEST(RMLayoutGraphTest, ANodeOverTheWholeMapLeavesNoFace) {
    CRMLayoutGraph graph;
    graph.AddNode({0, 0, 16, 16});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 16, 16}));
    EXPECT_TRUE(graph.GetAreas().empty());
    EXPECT_TRUE(graph.GetEnclosingOutlines().empty());
    EXPECT_EQ(graph.GetNodes()[0].Marks, 0xF);
    EXPECT_TRUE(graph.GetLinks().empty());
}

TEST(RMLayoutGraphTest, NeighboursOnTheLeftBorderShareOneBorderLink) {
    CRMLayoutGraph graph;
    const int upper = graph.AddNode({0, 8, 4, 12});
    const int lower = graph.AddNode({0, 0, 4, 4});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 16, 16}));
    const std::vector<SRMLayoutNode>& nodes = graph.GetNodes();
    ASSERT_FALSE(nodes[lower].Sides[0].empty());
    ASSERT_FALSE(nodes[upper].Sides[0].empty());
    const int link = nodes[lower].Sides[0].back();
    EXPECT_EQ(nodes[upper].Sides[0].front(), link);
    const SRMLayoutLink& border = graph.GetLinks()[link];
    EXPECT_EQ(border.StartNode, lower);
    EXPECT_EQ(border.EndNode, upper);
    EXPECT_EQ(border.StripeIndex, -1);
    EXPECT_TRUE(border.Points.empty());
}

TEST(RMLayoutGraphTest, LinkEndsTakeTheSideTheyFaceInRunningOrder) {
    CRMLayoutGraph graph;
    const int node = graph.AddNode({0, 0, 2, 2});
    const CVec2 centre = At(1, 1);
    const auto attach = [&](float dx, float dy) {
        const int link = graph.AddLink({{centre.x + dx, centre.y + dy}}, 0);
        graph.AttachLinkEnd(node, link, true);
        return link;
    };
    // On a diagonal the end goes to the top when it lies above the other
    // diagonal, else to the left.
    const int upRight = attach(5, 5);
    const int downLeft = attach(-5, -5);
    // On the right side, which runs downwards: level ends keep their order.
    const int rightFirst = attach(40, -3);
    const int rightSecond = attach(40, -3);
    const int rightAbove = attach(40, 10);
    const SRMLayoutNode& attached = graph.GetNodes()[node];
    EXPECT_EQ(attached.Sides[1], std::vector<int>({upRight}));
    EXPECT_EQ(attached.Sides[0], std::vector<int>({downLeft}));
    EXPECT_EQ(attached.Sides[2], std::vector<int>({rightAbove, rightFirst, rightSecond}));
    EXPECT_TRUE(attached.Sides[3].empty());
    EXPECT_EQ(graph.GetLinks()[upRight].StartNode, node);
    EXPECT_EQ(graph.GetLinks()[upRight].EndNode, -1);
}

TEST(RMLayoutGraphTest, RepeatedPointsOfAFaceAreDropped) {
    // Two nodes side by side on the bottom border share a corner there.
    CRMLayoutGraph graph;
    graph.AddNode({0, 0, 4, 4});
    graph.AddNode({4, 0, 8, 4});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 8, 8}));
    ASSERT_EQ(graph.GetAreas().size(), 1u);
    ExpectPolygon(graph.GetAreas()[0], Tiles({{0, 4}, {4, 4}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {0, 8}}));
    EXPECT_TRUE(graph.GetEnclosingOutlines().empty());
}

TEST(RMLayoutGraphTest, ALoneCornerNodeIsRoundedByTheMapCorners) {
    // Its border link runs from its left side round three map corners to
    // its own bottom side.
    CRMLayoutGraph graph;
    graph.AddNode({0, 0, 4, 4});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 16, 16}));
    ASSERT_EQ(graph.GetAreas().size(), 1u);
    ExpectPolygon(graph.GetAreas()[0], Tiles({{0, 4}, {4, 4}, {4, 0}, {16, 0}, {16, 16}, {0, 16}}));
    EXPECT_TRUE(graph.GetEnclosingOutlines().empty());
}

TEST(RMLayoutGraphTest, ANodeOnOneBorderIsRoundedByTheWholeMap) {
    // Its border link runs from the end of its left side round all four map
    // corners back to the front of the same side: one node holds both ends.
    CRMLayoutGraph graph;
    graph.AddNode({0, 4, 4, 8});
    ASSERT_TRUE(graph.FindPolygons({0, 0, 16, 16}));
    ASSERT_EQ(graph.GetLinks().size(), 1u);
    const SRMLayoutLink& border = graph.GetLinks()[0];
    EXPECT_EQ(border.StartNode, 0);
    EXPECT_EQ(border.EndNode, 0);
    EXPECT_EQ(border.StartPos, 1);
    EXPECT_EQ(border.EndPos, 0);
    ASSERT_EQ(graph.GetAreas().size(), 1u);
    ExpectPolygon(graph.GetAreas()[0],
                  Tiles({{0, 4}, {0, 0}, {16, 0}, {16, 16}, {0, 16}, {0, 8}, {4, 8}, {4, 4}}));
    EXPECT_TRUE(graph.GetEnclosingOutlines().empty());
}

TEST(RMLayoutGraphTest, FourNodesAndTwoRoadsGiveThreeAreas) {
    // Four corner pieces; a road from the lower left to the lower right one
    // and from the upper left to the upper right one, each with two edges.
    CRMLayoutGraph graph;
    const int lowerLeft = graph.AddNode({0, 0, 12, 12});
    const int lowerRight = graph.AddNode({20, 0, 32, 12});
    const int upperLeft = graph.AddNode({0, 20, 12, 32});
    const int upperRight = graph.AddNode({20, 20, 32, 32});
    AddEdge(graph, lowerLeft, lowerRight, Tiles({{12, 5}, {16, 5}, {20, 5}}), 0);
    AddEdge(graph, lowerLeft, lowerRight, Tiles({{12, 7}, {16, 7}, {20, 7}}), 0);
    AddEdge(graph, upperLeft, upperRight, Tiles({{12, 25}, {20, 25}}), 1);
    AddEdge(graph, upperLeft, upperRight, Tiles({{12, 27}, {20, 27}}), 1);
    ASSERT_TRUE(graph.FindPolygons({0, 0, 32, 32}));
    EXPECT_TRUE(graph.GetEnclosingOutlines().empty());
    const std::vector<CPolygon>& areas = graph.GetAreas();
    ASSERT_EQ(areas.size(), 3u);
    // Between the roads, reaching the left and right borders.
    ExpectPolygon(areas[0], Tiles({{0, 12},
                                   {12, 12},
                                   {12, 7},
                                   {16, 7},
                                   {20, 7},
                                   {20, 12},
                                   {32, 12},
                                   {32, 20},
                                   {20, 20},
                                   {20, 25},
                                   {12, 25},
                                   {12, 20},
                                   {0, 20}}));
    // Below the lower road and above the upper one.
    ExpectPolygon(areas[1], Tiles({{12, 0}, {20, 0}, {20, 5}, {16, 5}, {12, 5}}));
    ExpectPolygon(areas[2], Tiles({{12, 32}, {12, 27}, {20, 27}, {20, 32}}));
}

TEST(RMLayoutGraphTest, ALinkAttachedAtOneEndFailsTheSearch) {
    CRMLayoutGraph graph;
    const int left = graph.AddNode({0, 0, 12, 12});
    graph.AddNode({20, 0, 32, 12});
    const int link = graph.AddLink(Tiles({{12, 6}, {20, 6}}), 0);
    graph.AttachLinkEnd(left, link, true);
    EXPECT_FALSE(graph.FindPolygons({0, 0, 32, 32}));
}

}  // namespace
