/*
 * Checks containers, which list patches by direction, and graphs, which join nodes by links.
 * Sample records with mostly non-default values are built once in helper functions, sent through
 * the XML and binary forms or through the loader, and compared field by field. Several tests read
 * into a record that is already filled, because fields differ in what happens when the input
 * leaves them out: a season goes back to zero, while links stay as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RecordLoader.h"
#include "tests/game/mapgen/records/RecordRoundTrips.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Not zero, so that a season reset by a read can be told from one that was kept.
constexpr int SEASON_AUTUMN = 3;

// Three patches, the middle one without a place. The direction lists hold indices into Patches,
// and directions 1 and 3 stay empty here.
SRMContainer PlacesContainer() {
    SRMContainer container;
    container.Patches = {
        {{1, 1}, "patches\\a", "Forest"}, {{1, 2}, "patches\\b", ""}, {{2, 1}, "patches\\c", "Town"}};
    container.DirectionPatches[0] = {0, 1, 2};
    // 3 and -1 lie outside the three patches, so a lookup has to pass over them.
    container.DirectionPatches[2] = {2, 3, 1, -1};
    return container;
}

// Places match whatever their case. An empty place in the request takes every patch of the
// direction, and a patch with an empty place fits every request. For "town" in direction 2 the
// list 2, 3, 1, -1 gives 2 by name, skips 3, gives 1 for its empty place and skips -1, so the
// order of the list is kept.
TEST(GraphContainerTest, PatchesByPlace) {
    const struct {
        const char* what;
        int direction;
        std::string place;
        std::vector<int32_t> appended;
    } cases[] = {
        {"forest", 0, "forest", {0, 1}},           {"FOREST", 0, "FOREST", {0, 1}},
        {"an empty place", 0, "", {0, 1, 2}},      {"direction 4", 4, "", {}},
        {"direction -1", -1, "forest", {}},        {"indices past the patches skipped", 2, "town", {2, 1}},
        {"a place no patch has", 0, "swamp", {1}},
    };
    const SRMContainer container = PlacesContainer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 9 already there must survive, since the lookup appends to the vector and does not
        // clear it.
        std::vector<int32_t> out = {9};
        // The return value counts only the appended indices, not the size of the vector.
        EXPECT_EQ(container.GetPatchesByPlace(c.direction, c.place, &out),
                  static_cast<int>(c.appended.size()));
        std::vector<int32_t> expected = {9};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(out, expected);
    }
    // Direction 0 has three matches for an empty place, yet without an output vector the count is
    // 0.
    EXPECT_EQ(container.GetPatchesByPlace(0, "", nullptr), 0);
}

bool SamePatches(const std::vector<SRMPatch>& a, const std::vector<SRMPatch>& b) {
    // Given both ends of both ranges, std::equal also returns false when the lengths differ, so
    // neither vector is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SRMPatch& p, const SRMPatch& q) {
        return p.Size == q.Size && p.FileName == q.FileName && p.Place == q.Place;
    });
}

// Compares field by field with separate expectations, so a failure shows which field was lost.
void ExpectSameContainer(const SRMContainer& a, const SRMContainer& b) {
    EXPECT_TRUE(SamePatches(a.Patches, b.Patches));
    EXPECT_EQ(a.DirectionPatches, b.DirectionPatches);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Season, b.Season);
    EXPECT_EQ(a.SeasonFolder, b.SeasonFolder);
    EXPECT_EQ(a.UsedScriptIDs, b.UsedScriptIDs);
    EXPECT_EQ(a.UsedScriptAreas, b.UsedScriptAreas);
}

// Fills the directions and fields that PlacesContainer leaves alone. The indices outside the
// patches stay in, so a round trip must keep them unchanged.
SRMContainer FullContainer() {
    SRMContainer container = PlacesContainer();
    container.DirectionPatches[1] = {1};
    container.DirectionPatches[3] = {2, 0};
    container.Size = {3, 5};
    container.Season = SEASON_AUTUMN;
    container.SeasonFolder = "autumn";
    container.UsedScriptIDs = {4, 2};
    container.UsedScriptAreas = {"gate", "bridge"};
    return container;
}

bool SameRect(const SIntRect& a, const SIntRect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Nodes are compared by rectangle and container name, in order; links rely on their own equality
// operator.
bool SameGraph(const SRMGraph& a, const SRMGraph& b) {
    const auto sameNode = [](const SRMGraphNode& p, const SRMGraphNode& q) {
        return SameRect(p.Rect, q.Rect) && p.Container == q.Container;
    };
    return std::equal(a.Nodes.begin(), a.Nodes.end(), b.Nodes.begin(), b.Nodes.end(), sameNode) &&
           a.Links == b.Links && a.Size == b.Size && a.Season == b.Season &&
           a.SeasonFolder == b.SeasonFolder && a.UsedScriptIDs == b.UsedScriptIDs &&
           a.UsedScriptAreas == b.UsedScriptAreas;
}

// A graph with two links that run opposite ways between its two nodes. The second node is left as
// constructed, so that a node with nothing set is also saved and read.
SRMGraph FullGraph() {
    SRMGraph graph;
    SRMGraphNode node;
    node.Rect = {1, 2, 30, 40};
    node.Container = "containers\\village";
    graph.Nodes = {node, SRMGraphNode()};
    SRMGraphLink link;
    link.Link = {0, 1};
    link.Type = 1;
    link.Desc = "rivers\\brook";
    link.Radius = 50.0f;
    link.Parts = 3;
    link.MinLength = 10.0f;
    link.Distance = 0.5f;
    link.Disturbance = 0.25f;
    // Values that the XML form's decimal floats hold exactly.
    SRMGraphLink road = link;
    // The road keeps the other fields of the first link. Only its type, ends and radius differ, so
    // two links swapped or merged by a round trip would show.
    road.Type = 0;
    road.Link = {1, 0};
    road.Radius = 100.0f;
    graph.Links = {link, road};
    graph.Size = {8, 8};
    graph.Season = SEASON_AUTUMN;
    graph.SeasonFolder = "autumn";
    graph.UsedScriptIDs = {1};
    graph.UsedScriptAreas = {"north"};
    return graph;
}

// Each form is read into a new record, so whatever matches the sample must have come from the
// saved data. The XML element name has to be the same for writing and reading.
TEST(GraphContainerTest, RecordsRoundTripInBothForms) {
    const SRMContainer container = FullContainer();
    ExpectSameContainer(ReadBinary<SRMContainer>(SaveBinary(container)), container);
    ExpectSameContainer(ReadXml<SRMContainer>(WriteXml(container, "Container"), "Container"), container);
    const SRMGraph graph = FullGraph();
    EXPECT_TRUE(SameGraph(ReadBinary<SRMGraph>(SaveBinary(graph)), graph));
    EXPECT_TRUE(SameGraph(ReadXml<SRMGraph>(WriteXml(graph, "Graph"), "Graph"), graph));
}

// The stored directions lie under their own keys and chunks: North_0 is
// direction 0, West_270 direction 3.
TEST(GraphContainerTest, DirectionsKeepTheirKeys) {
    // West_270 stands before North_0 on purpose: the key decides the direction, not the position
    // in the file.
    const SRMContainer read = ReadXml<SRMContainer>(
        "<base><Container><West_270><item data=\"2\"/></West_270><North_0><item data=\"1\"/></North_0>"
        "</Container></base>",
        "Container");
    EXPECT_EQ(read.DirectionPatches[0], (std::vector<int32_t>{1}));
    EXPECT_TRUE(read.DirectionPatches[1].empty());
    EXPECT_EQ(read.DirectionPatches[3], (std::vector<int32_t>{2}));
}

TEST(GraphContainerTest, LinkFromAnEmptyElementHasEveryDefault) {
    // A link whose fields all differ from the defaults checked below, for the second read at the
    // end.
    SRMGraphLink changed = FullGraph().Links[0];
    const SRMGraphLink fresh = ReadXml<SRMGraphLink>("<base><Link/></base>", "Link");
    EXPECT_EQ(fresh.Link, (SIntPoint{-1, -1}));
    EXPECT_EQ(fresh.Type, 0);
    EXPECT_EQ(fresh.Desc, "");
    // EXPECT_FLOAT_EQ accepts a difference of up to four units in the last place; the defaults 0.3
    // and 0.1 further down must match exactly.
    EXPECT_FLOAT_EQ(fresh.Radius, 181.01933f);
    EXPECT_EQ(fresh.Parts, 8);
    EXPECT_FLOAT_EQ(fresh.MinLength, 181.01933f);
    EXPECT_EQ(fresh.Distance, 0.3f);
    EXPECT_EQ(fresh.Disturbance, 0.1f);
    // A link resets nothing: what the element leaves out stays.
    EXPECT_EQ(ReadXml<SRMGraphLink>("<base><Link/></base>", "Link", changed), changed);
}

// Each read goes into a record that already holds season 3, and the result must be 0. A missing
// season is therefore set to zero and not left alone, unlike the fields of a link.
TEST(GraphContainerTest, ContainerOrGraphWithoutSeasonReadsSeasonZero) {
    const struct {
        const char* what;
        // A function and not a value, so that the read runs inside the loop, under the trace that
        // names its case.
        std::function<int()> season;
    } cases[] = {
        {"container XML",
         [] {
             SRMContainer earlier = FullContainer();
             return ReadXml("<base><Container/></base>", "Container", earlier).Season;
         }},
        {"graph XML", [] { return ReadXml("<base><Graph/></base>", "Graph", FullGraph()).Season; }},
        {"container binary",
         [] { return ReadBinary(SavedInChunkOne([](IStructureSaver*) {}), FullContainer()).Season; }},
        {"graph binary",
         [] { return ReadBinary(SavedInChunkOne([](IStructureSaver*) {}), FullGraph()).Season; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.season(), 0);
    }
}

// The earlier graph has two nodes and the file three. Exactly three must be left, so the items
// read neither follow the old nodes nor mix with them.
TEST(GraphContainerTest, NodesReplaceThoseOfAnEarlierRead) {
    const SRMGraph graph = ReadXml(
        "<base><Graph><Nodes>"
        "<item><Rect x1=\"0\" y1=\"0\" x2=\"4\" y2=\"4\"/><Container>c\\one</Container></item>"
        "<item><Rect x1=\"4\" y1=\"0\" x2=\"8\" y2=\"4\"/><Container>c\\two</Container></item>"
        "<item><Rect x1=\"0\" y1=\"4\" x2=\"4\" y2=\"9\"/><Container>c\\three</Container></item>"
        "</Nodes></Graph></base>",
        "Graph", FullGraph());
    // Ends the test on a wrong count, before the indexing below could run past the nodes.
    ASSERT_EQ(graph.Nodes.size(), 3u);
    EXPECT_EQ(graph.Nodes[0].Container, "c\\one");
    EXPECT_TRUE(SameRect(graph.Nodes[1].Rect, SIntRect{4, 0, 8, 4}));
    EXPECT_TRUE(SameRect(graph.Nodes[2].Rect, SIntRect{0, 4, 4, 9}));
    EXPECT_EQ(graph.Nodes[2].Container, "c\\three");
    // Links are not in the file and stay.
    EXPECT_EQ(graph.Links, FullGraph().Links);
}

TEST(GraphContainerTest, GraphLoader) {
    const struct {
        const char* what;
        const char* file;  // null: no file
        std::string contents;
        // Tells whether the file was there, not whether it held the element: a file with only
        // "Other" loads and leaves the graph at its defaults.
        bool loaded;
        SRMGraph expected;
    } cases[] = {
        {"no file", nullptr, "", false, SRMGraph()},
        {"a file without Graph", "data/graphs/ring.xml", WriteXml(FullGraph(), "Other"), true, SRMGraph()},
        {"the graph", "data/graphs/ring.xml", WriteXml(FullGraph(), "Graph"), true, FullGraph()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainStorageFolder folder;
        if (c.file != nullptr)
            folder.Write(c.file, c.contents);
        SRMGraph graph;
        // The record name has a backslash and neither the data folder nor the extension; the
        // loader finds data/graphs/ring.xml from it.
        EXPECT_EQ(LoadRMRecord("graphs\\ring", "", false, RECORD_CHUNK, "Graph", graph), c.loaded);
        EXPECT_TRUE(SameGraph(graph, c.expected));
    }
}

// Shows that the same loader serves containers: only the record type and the element name change.
TEST(GraphContainerTest, ContainerLoader) {
    CMainStorageFolder folder;
    folder.Write("data/containers/village.xml", WriteXml(FullContainer(), "Container"));
    SRMContainer container;
    EXPECT_TRUE(LoadRMRecord("containers\\village", "", false, RECORD_CHUNK, "Container", container));
    ExpectSameContainer(container, FullContainer());
}

}  // namespace
