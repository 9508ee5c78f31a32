#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/mapgen/links/GraphLinks.h"
#include "game/mapgen/links/StripeEnds.h"
#include "game/mapgen/stripes/StripePoints.h"
#include "kavio/ISingleton.h"
#include "tests/game/mapgen/links/Descriptions.h"
#include "tests/game/mapgen/links/PatchMaps.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/ScriptedRandomGen.h"

namespace {

constexpr int MAP_TILES_X = 40;
// The second patch lies eight tiles right of the first.
constexpr int SECOND_PATCH_X = 24;
// Both patches' roads: the first patch's run out of its right border, the
// second's out of its left border.
constexpr size_t PATCH_ROADS = 4;
constexpr size_t CONTROL_POINTS = 3;

SRMGraphLink Link(const std::string& desc, int first = 0, int second = 1, int type = 0) {
    SRMGraphLink link;
    link.Link = {first, second};
    link.Type = type;
    link.Desc = desc;
    link.Radius = 20;
    // Too long for any segment to be split, so each path draws once.
    link.MinLength = 1e6f;
    return link;
}

// Two patches, the second eight tiles right of the first, inserted into a
// map with their ends collected, and the singletons the joining reads.
class CPatchPair {
public:
    CPatchPair() {
        for (const char* name :
             {"roads\\dirt", "roads\\gravel", "roads\\mud", "roads\\asphalt", "rivers\\brook"})
            WriteDescription(oFolder, name, 0.5f);
        oMap.Terrain.tiles.SetSizes(MAP_TILES_X, PIECE_TILES);
        oMap.Terrain.Altitudes.SetSizes(MAP_TILES_X + 1, PIECE_TILES + 1);
        AddPatch(0, PatchMap({StraightStripe("roads\\dirt", INSIDE_LEFT, NEAR_RIGHT, 200),
                              StraightStripe("roads\\gravel", INSIDE_LEFT, NEAR_RIGHT, 500)},
                             {StraightStripe("rivers\\brook", INSIDE_LEFT, NEAR_RIGHT, 350)}));
        AddPatch(SECOND_PATCH_X, PatchMap({StraightStripe("roads\\gravel", NEAR_LEFT, INSIDE_RIGHT, 200),
                                           StraightStripe("Roads\\Asphalt", NEAR_LEFT, INSIDE_RIGHT, 500)},
                                          {StraightStripe("rivers\\brook", NEAR_LEFT, INSIDE_RIGHT, 350)}));
    }

    // Inserts the patch's stripes at the tile column as the generator does,
    // collects its ends and adds its layout node.
    void AddPatch(int tileX, SLoadMapInfo patch) {
        const CVec2 corner = {static_cast<float>(tileX) * fMapCellSize, 0};
        for (std::vector<SVectorStripeObject>* stripes : {&patch.Terrain.Roads, &patch.Terrain.Rivers}) {
            for (SVectorStripeObject& stripe : *stripes) {
                SVectorStripeObject placed = stripe;
                for (CVec3& point : placed.ControlPoints)
                    point.x += corner.x;
                RebuildStripe(placed, false, 30, 120, 1);
                (stripes == &patch.Terrain.Roads ? oMap.Terrain.Roads : oMap.Terrain.Rivers)
                    .push_back(placed);
            }
        }
        SRMPlacedPatch& placed = vPatches.emplace_back();
        placed.x = tileX;
        const int riverOffset = static_cast<int>(oMap.Terrain.Rivers.size() - patch.Terrain.Rivers.size());
        const int roadOffset = static_cast<int>(oMap.Terrain.Roads.size() - patch.Terrain.Roads.size());
        CollectStripeEnds(placed, patch, corner, MapInnerPolygon(MAP_TILES_X, PIECE_TILES), riverOffset,
                          roadOffset);
        oLayout.AddNode({tileX, 0, tileX + PIECE_TILES, PIECE_TILES});
    }

    bool Join(std::vector<SRMGraphLink> links) {
        oGraph.Links = std::move(links);
        const SIntRect grid = {0, 0, MAP_TILES_X + 1, PIECE_TILES + 1};
        return AddGraphLinks(oMap, oGraph, vPatches, oLayout, SVAGradient(), grid, oDescriptions);
    }

    std::vector<std::string> NewRoadNames() const {
        std::vector<std::string> names;
        for (size_t i = PATCH_ROADS; i < oMap.Terrain.Roads.size(); ++i)
            names.push_back(oMap.Terrain.Roads[i].DescName);
        return names;
    }

    // How many of the patches' roads a new road was joined onto: joining
    // extends a road at its free end by two control points, out towards
    // the other patch.
    size_t JoinedRoads() const {
        const float secondLeft = SECOND_PATCH_X * fMapCellSize + NEAR_LEFT;
        size_t joined = 0;
        for (size_t i = 0; i < PATCH_ROADS; ++i) {
            const std::vector<CVec3>& points = oMap.Terrain.Roads[i].ControlPoints;
            const bool inFirstPatch = i < PATCH_ROADS / 2;
            const bool extended = inFirstPatch ? points.back().x > NEAR_RIGHT : points.front().x < secondLeft;
            joined += points.size() == CONTROL_POINTS + 2 && extended ? 1 : 0;
        }
        return joined;
    }

    CRefPtr<CScriptedRandomGen> pRandom = new CScriptedRandomGen({CScriptedRandomGen::Fraction(0.5)});
    CRegistrySlot oRandomSlot{SINGLETON_RANDOM_GEN, pRandom};
    CMainStorageFolder oFolder;
    CMapInfo oMap;
    SRMGraph oGraph;
    std::vector<SRMPlacedPatch> vPatches;
    CRMLayoutGraph oLayout;
    CTRecordCache<SVectorStripeObjectDesc> oDescriptions;
};

TEST(GraphLinksTest, PassesAskLessOfTheEndsDescriptionsInTurn) {
    // The first patch offers dirt and gravel, the second gravel and asphalt;
    // mud is nobody's. Roads are appended in the order their links join.
    const struct {
        const char* what;
        std::vector<std::string> descs;
        std::vector<std::string> joined;
        std::string firstDesc;  // the first link's Desc afterwards
    } cases[] = {
        {"a name on both sides before a name on one",
         {"roads\\dirt", "Roads\\Gravel"},
         {"roads\\gravel", "roads\\dirt"},
         "roads\\dirt"},
        {"a name on the first side only before a name on neither",
         {"roads\\mud", "roads\\dirt"},
         {"roads\\dirt", "roads\\mud"},
         "roads\\mud"},
        {"a name on the second side only before a name on neither",
         {"roads\\mud", "roads\\asphalt"},
         {"roads\\asphalt", "roads\\mud"},
         "roads\\mud"},
        // The empty link takes the description of its first patch's road.
        {"no name last", {"", "roads\\mud"}, {"roads\\mud", "roads\\gravel"}, "roads\\gravel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SRMGraphLink> links;
        for (const std::string& desc : c.descs)
            links.push_back(Link(desc));
        CPatchPair fresh;
        ASSERT_TRUE(fresh.Join(links));
        EXPECT_EQ(fresh.NewRoadNames(), c.joined);
        EXPECT_EQ(fresh.oGraph.Links[0].Desc, c.firstDesc);
        EXPECT_EQ(fresh.JoinedRoads(), PATCH_ROADS);
        // Only the paths draw, once each here.
        EXPECT_EQ(fresh.pRandom->Draws(), 2u);
    }
}

TEST(GraphLinksTest, EachLinkUsesItsOwnPairOfEnds) {
    CPatchPair t;
    ASSERT_TRUE(t.Join({Link("roads\\mud"), Link("roads\\mud"), Link("roads\\mud")}));
    EXPECT_EQ(t.NewRoadNames().size(), 2u);
    EXPECT_EQ(t.JoinedRoads(), PATCH_ROADS);
    EXPECT_TRUE(t.vPatches[0].RoadPoints.empty());
    EXPECT_TRUE(t.vPatches[1].RoadPoints.empty());
    // The new roads are numbered by their places.
    EXPECT_EQ(t.oMap.Terrain.Roads[4].ID, 4);
    EXPECT_EQ(t.oMap.Terrain.Roads[5].ID, 5);
    EXPECT_EQ(t.oMap.Terrain.Rivers.size(), 2u);
}

TEST(GraphLinksTest, EndsWhosePathFailedAreNotOfferedAgain) {
    CPatchPair t;
    SRMGraphLink noTurn = Link("roads\\mud");
    noTurn.Radius = 0;
    ASSERT_TRUE(t.Join({noTurn, Link("roads\\mud"), Link("roads\\mud")}));
    EXPECT_EQ(t.NewRoadNames().size(), 1u);
    EXPECT_EQ(t.JoinedRoads(), 2u);
    EXPECT_EQ(t.pRandom->Draws(), 1u);
}

TEST(GraphLinksTest, RiverLinksJoinRivers) {
    CPatchPair t;
    ASSERT_TRUE(t.Join({Link("rivers\\brook", 0, 1, 2), Link("", 0, 1, 1)}));
    ASSERT_EQ(t.oMap.Terrain.Rivers.size(), 3u);
    EXPECT_EQ(t.oMap.Terrain.Rivers[2].DescName, "rivers\\brook");
    EXPECT_EQ(t.oMap.Terrain.Rivers[2].ID, 2);
    EXPECT_EQ(t.oMap.Terrain.Roads.size(), PATCH_ROADS);
    EXPECT_EQ(t.oLayout.GetLinks().size(), 2u);
}

TEST(GraphLinksTest, BothEdgesRunFromTheFirstPatchsNodeToTheSeconds) {
    // The new road runs on from the matched road's last point, or into its
    // first; either way its edges' ends attach by where they lie.
    const struct {
        const char* what;
        int first;
        int second;
        int startNode;
    } cases[] = {
        {"into the second patch's first point", 0, 1, 0},
        {"out of the first patch's last point", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatchPair fresh;
        ASSERT_TRUE(fresh.Join({Link("roads\\gravel", c.first, c.second)}));
        const std::vector<SRMLayoutLink>& links = fresh.oLayout.GetLinks();
        ASSERT_EQ(links.size(), 2u);
        const SVectorStripeObject& road = fresh.oMap.Terrain.Roads[PATCH_ROADS];
        // The first edge lies right of the road, which runs rightwards from
        // the first patch here, so its y is the smaller.
        ASSERT_FALSE(links[0].Points.empty());
        EXPECT_LT(links[0].Points.front().y, road.Points.front().Pos.y);
        EXPECT_GT(links[1].Points.front().y, road.Points.front().Pos.y);
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(links[k].StripeIndex, static_cast<int>(PATCH_ROADS));
            EXPECT_EQ(links[k].StartNode, c.startNode);
            EXPECT_EQ(links[k].EndNode, 1 - c.startNode);
            // The first patch's right side, the second's left side.
            const std::vector<SRMLayoutNode>& nodes = fresh.oLayout.GetNodes();
            EXPECT_EQ(nodes[0].Sides[2].size(), 2u);
            EXPECT_EQ(nodes[1].Sides[0].size(), 2u);
        }
    }
}

TEST(GraphLinksTest, LinksThatCannotBeJoinedAreLeftOut) {
    const struct {
        const char* what;
        SRMGraphLink link;
        std::function<void(CPatchPair&)> damage;
        size_t draws;
    } cases[] = {
        {"a node without a patch", Link("roads\\mud", 0, 5), [](CPatchPair&) {}, 0},
        {"a negative node", Link("roads\\mud", -1, 1), [](CPatchPair&) {}, 0},
        {"a matched road that is gone", Link("roads\\mud"),
         [](CPatchPair& t) {
             for (SRMLinkPoint& end : t.vPatches[0].RoadPoints)
                 end.StripeIndex = 99;
         },
         0},
        {"no description to draw with", Link("roads\\ghost"),
         [](CPatchPair& t) {
             // Read once while it was there, and gone since, as the
             // roads' own.
             t.oDescriptions.Get("roads\\ghost").Bottom.RelWidth = 0.7f;
             for (SVectorStripeObject& road : t.oMap.Terrain.Roads)
                 road.DescName = "roads\\ghost";
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatchPair fresh;
        c.damage(fresh);
        CDebugOutputCapture output;
        EXPECT_TRUE(fresh.Join({c.link}));
        EXPECT_TRUE(fresh.NewRoadNames().empty());
        EXPECT_TRUE(fresh.oLayout.GetLinks().empty());
        EXPECT_EQ(fresh.pRandom->Draws(), c.draws);
        EXPECT_EQ(output.Text().find("AddGraphLinks. Link 0 (road "), 0u) << output.Text();
        EXPECT_NE(output.Text().find(") left out: "), std::string::npos) << output.Text();
    }
}

TEST(GraphLinksTest, OnlyTheLinksLeftOutAreTold) {
    CPatchPair t;
    CDebugOutputCapture output;
    // Two pairs of road ends: the third road link finds none.
    ASSERT_TRUE(t.Join({Link("roads\\gravel"), Link("roads\\dirt"), Link("roads\\mud", 1, 0)}));
    EXPECT_EQ(t.NewRoadNames().size(), 2u);
    EXPECT_EQ(
        output.Text(),
        "AddGraphLinks. Link 2 (road 1-0, \"roads\\mud\") left out: no free ends of its kind to match.\n");
}

// A link's shape decides how many points its path gets: one asking for more
// than a map needs is refused before it draws or takes an end, and the
// ends stay for the links after it.
TEST(GraphLinksTest, LinksAskingForMoreThanAMapNeedsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::function<void(SRMGraphLink&)> shape;
        const char* reason;
    } cases[] = {
        {"endless arcs without a minimum length",
         [](SRMGraphLink& l) {
             l.Parts = 200000;
             l.MinLength = 0;
         },
         "Parts 200000 is more than 360"},
        {"arcs of more than a point a degree", [](SRMGraphLink& l) { l.Parts = 361; },
         "Parts 361 is more than 360"},
        {"no minimum length", [](SRMGraphLink& l) { l.MinLength = 0; }, "MinLength 0 is below 30"},
        {"a minimum length that is no number", [&](SRMGraphLink& l) { l.MinLength = nan; }, "MinLength nan"},
        {"an endless minimum length", [&](SRMGraphLink& l) { l.MinLength = inf; }, "MinLength inf"},
        {"an endless radius", [&](SRMGraphLink& l) { l.Radius = inf; }, "Radius inf"},
        {"a negative radius", [](SRMGraphLink& l) { l.Radius = -1; }, "Radius -1"},
        {"a radius past the map", [](SRMGraphLink& l) { l.Radius = 1e30f; }, "Radius 1e+30"},
        {"a margin past the segment", [](SRMGraphLink& l) { l.Distance = 1e30f; }, "Distance 1e+30"},
        {"a margin that is no number", [&](SRMGraphLink& l) { l.Distance = nan; }, "Distance nan"},
        {"a push far off the segment", [](SRMGraphLink& l) { l.Disturbance = 1e30f; }, "Disturbance 1e+30"},
        {"a push that is no number", [&](SRMGraphLink& l) { l.Disturbance = nan; }, "Disturbance nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatchPair t;
        SRMGraphLink hostile = Link("roads\\gravel");
        c.shape(hostile);
        CDebugOutputCapture output;
        ASSERT_TRUE(t.Join({hostile, Link("roads\\gravel")}));
        EXPECT_EQ(t.NewRoadNames(), std::vector<std::string>{"roads\\gravel"});
        EXPECT_EQ(t.pRandom->Draws(), 1u);
        EXPECT_EQ(output.Text().find("AddGraphLinks. Link 0 (road 0-1, \"roads\\gravel\") left out: "), 0u)
            << output.Text();
        EXPECT_NE(output.Text().find(c.reason), std::string::npos) << output.Text();
    }
}

// Ends read from a patch map are not trusted: a path through a point that
// is no number, or off the map, is not laid.
TEST(GraphLinksTest, PathsThatAreNoNumbersOrLeaveTheMapAreNotLaid) {
    const struct {
        const char* what;
        float y;
        const char* reason;
    } cases[] = {
        {"no number", std::numeric_limits<float>::quiet_NaN(), "nan), off the map"},
        {"far below the map", -1e6f, "off the map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CPatchPair t;
        for (SVectorStripeObject& road : t.oMap.Terrain.Roads)
            for (CVec3& point : road.ControlPoints)
                point.y = c.y;
        CDebugOutputCapture output;
        ASSERT_TRUE(t.Join({Link("roads\\gravel")}));
        EXPECT_TRUE(t.NewRoadNames().empty());
        EXPECT_TRUE(t.oLayout.GetLinks().empty());
        EXPECT_NE(output.Text().find(c.reason), std::string::npos) << output.Text();
    }
}

TEST(GraphLinksTest, ADescriptionThatCannotBeLoadedFailsTheMap) {
    CPatchPair t;
    EXPECT_FALSE(t.Join({Link("roads\\missing")}));
    EXPECT_TRUE(t.NewRoadNames().empty());
    EXPECT_TRUE(t.oLayout.GetLinks().empty());
}

TEST(GraphLinksTest, RaisesEveryLinksPartsToEight) {
    CPatchPair t;
    SRMGraphLink few = Link("roads\\mud", 0, 7);
    few.Parts = 3;
    SRMGraphLink many = Link("roads\\mud", 0, 7);
    many.Parts = 12;
    ASSERT_TRUE(t.Join({few, many}));
    EXPECT_EQ(t.oGraph.Links[0].Parts, 8);
    EXPECT_EQ(t.oGraph.Links[1].Parts, 12);
}

}  // namespace
