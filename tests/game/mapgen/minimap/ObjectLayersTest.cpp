// The building, wood and bridge layers of an 8 by 8 minimap, drawn from
// objects of the fake database and compared with pictures worked out by
// hand; rows count from the far edge, so cell row y is image row 7 - y.
#include "game/mapgen/minimap/ObjectLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/database/ObjectKinds.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "tests/game/mapgen/minimap/MiniMapTestSupport.h"

namespace {

// A cell is 32 units wide, so x = 101 falls in column 3. For a bridge, the frame index picks the
// span and the link ID is what the bridge lists refer to.
SMapObjectInfo Object(const char* name, float x, float y, int frameIndex = 0, int linkID = 0) {
    SMapObjectInfo object;
    object.Name = name;
    object.Position = {x, y, 0.0f};
    object.FrameIndex = frameIndex;
    object.Link.LinkID = linkID;
    return object;
}

class ObjectLayersTest : public CMiniMapLayerTest {
protected:
    // Objects must be drawn first: that pass collects the bridge spans which DrawBridges then
    // looks up by link ID. Each inner list of `bridges` holds the link IDs of one bridge. Every
    // layer is checked for pixels painted outside its marked blocks, as the later filters would
    // miss them.
    void Draw(const std::vector<SMapObjectInfo>& objects, const std::vector<std::vector<int>>& bridges = {}) {
        CBridgeSpanObjects spans;
        DrawObjects(oLayers, oDrawn, objects, oParameters, pDatabase, spans);
        DrawBridges(oLayers, oDrawn, bridges, spans, oParameters, pDatabase);
        for (int i = 0; i < MINIMAP_LAYER_COUNT; ++i)
            EXPECT_TRUE(IsMarkedWherePainted(i)) << i;
    }
    std::map<char, uint32_t> Colour(int layer) const {
        return {{'#', oParameters.Layers[static_cast<size_t>(layer)].Color}};
    }
};

// A building whose mask has the rows given, '1' blocked, origin (0, 0).
void AddBuilding(CFakeObjectsDB& database, const char* name, std::initializer_list<const char*> rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter. Row
    // 0 lies at the object's own cell and later rows at higher y, which is further up in the
    // image.
    auto record = std::make_unique<SObjectRPGStats>();
    const int sizeX = static_cast<int>(std::string(*rows.begin()).size());
    record->passability.SetSizes(sizeX, static_cast<int>(rows.size()));
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < sizeX; ++x)
            record->passability.Row(y)[x] = row[x] == '1' ? 1 : 0;
        ++y;
    }
    database.Add(name, GAME_TYPE_BUILDING, std::move(record));
}

TEST_F(ObjectLayersTest, BuildingsPaintTheirMaskCells) {
    AddBuilding(*pDatabase, "Open", {"00", "00", "00"});
    AddBuilding(*pDatabase, "Corner", {"11", "01"});
    // "Open" covers cells x 1-2, y 2-4; "Corner" starts at cell (7, 0) and
    // is cut at the last column.
    const std::vector<SMapObjectInfo> objects = {Object("Open", 32.0f, 64.0f), Object("Corner", 224.0f, 0.0f),
                                                 Object("Unknown", 0.0f, 0.0f)};
    // Without showAll only blocked cells are painted; with it the whole mask is. Cell (7, 1) of
    // "Corner" is open, so it appears, at image row 6, in the second case only. "Unknown" has no
    // record and paints nothing in either.
    const struct {
        bool showAll;
        std::vector<std::string> rows;
    } cases[] = {
        {false,
         {"........", "........", "........", "........", "........", "........", "........", ".......#"}},
        {true,
         {"........", "........", "........", ".##.....", ".##.....", ".##.....", ".......#", ".......#"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showAll);
        // Empties the layers and their marks, or the cells of the previous case would remain. The
        // parameters are not reset, so each case sets the one it depends on.
        SetUp();
        oParameters.ShowAllBuildingsPassability = c.showAll;
        Draw(objects);
        EXPECT_EQ(Layer(MINIMAP_LAYER_BUILDINGS), Golden(c.rows, Colour(MINIMAP_LAYER_BUILDINGS)));
    }
}

TEST_F(ObjectLayersTest, WoodsAreDiscsAroundTheirCell) {
    // Both objects have the same type, so the folder in the path is what makes a wood, and its
    // capitals must not matter.
    pDatabase->Add("Pine", GAME_TYPE_OBJECT, nullptr, "Objects\\FLORA\\Pine");
    pDatabase->Add("Rock", GAME_TYPE_OBJECT, nullptr, "Objects\\Stones\\Rock");
    // Cell (3, 4), image row 3; the rock beside it is no wood.
    const std::vector<SMapObjectInfo> objects = {Object("Pine", 101.0f, 133.0f),
                                                 Object("Rock", 37.0f, 37.0f)};
    // The centre is column 3 of image row 7 - 4 = 3. Radius 1 reaches one pixel each way; radius 2
    // covers columns 1 to 5 and rows 1 to 5 without the corners. A painted rock would show at
    // column 1 of row 6.
    const struct {
        int radius;
        std::vector<std::string> rows;
    } cases[] = {
        {1, {"........", "........", "...#....", "..###...", "...#....", "........", "........", "........"}},
        {0, {"........", "........", "..###...", "...#....", "..###...", "........", "........", "........"}},
        {2, {"........", "..###...", ".#####..", ".#####..", ".#####..", "..###...", "........", "........"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        SetUp();
        oParameters.WoodRadius = c.radius;
        Draw(objects);
        EXPECT_EQ(Layer(MINIMAP_LAYER_WOODS), Golden(c.rows, Colour(MINIMAP_LAYER_WOODS)));
    }
}

// Supplies a bridge record with two spans, where frame 0 begins the bridge and frame 1 ends it.
class BridgeLayerTest : public ObjectLayersTest {
protected:
    void SetUp() override {
        ObjectLayersTest::SetUp();
        auto record = std::make_unique<SBridgeRPGStats>();
        record->Direction = 0;
        record->layouts[BRIDGE_INTACT].Spans.resize(2);
        record->layouts[BRIDGE_INTACT].Spans[0].Width = 2.5f;
        record->layouts[BRIDGE_INTACT].Begins = {0};
        // The end frame is listed only in the destroyed layout while the spans belong to the
        // intact one, so a search of the intact layout alone would find no end.
        record->layouts[BRIDGE_DESTROYED].Ends = {1};
        pDatabase->Add("Bridge", GAME_TYPE_BRIDGE, std::move(record));
    }
};

TEST_F(BridgeLayerTest, AVerticalBridgeRunsFromItsBeginToItsEndSpan) {
    // Begin at cell (3, 1), end at (3, 5): image rows 6 to 2.
    const std::vector<SMapObjectInfo> objects = {Object("Bridge", 97.0f, 33.0f, 0, 11),
                                                 Object("Bridge", 97.0f, 161.0f, 1, 12),
                                                 Object("Bridge", 97.0f, 161.0f, 5, 13)};
    const std::vector<std::string> threeColumns = {"........", "........", "..###...", "..###...",
                                                   "..###...", "..###...", "..###...", "........"};
    // A bridge is drawn only when its list yields both a begin and an end, in either order. Width
    // 3 centred on column 3 gives columns 2 to 4, and both end rows are included. A BridgeWidth of
    // 0 takes the width from the spans, where 2.5 also fills three columns.
    const struct {
        const char* name;
        int bridgeWidth;
        std::vector<std::vector<int>> bridges;
        std::vector<std::string> rows;
    } cases[] = {
        {"width 3", 3, {{12, 11}}, threeColumns},
        // The end span comes last and is narrower: the widest span counts.
        {"the span's own width", 0, {{11, 12}}, threeColumns},
        {"width 1",
         1,
         {{11, 12}},
         {"........", "........", "...#....", "...#....", "...#....", "...#....", "...#....", "........"}},
        {"no end", 3, {{11}}, EmptyRows()},
        {"no begin", 3, {{12}}, EmptyRows()},
        {"frame past the spans", 3, {{11, 13}}, EmptyRows()},
        {"unknown span", 3, {{11, 99}}, EmptyRows()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        oParameters.BridgeWidth = c.bridgeWidth;
        Draw(objects, c.bridges);
        EXPECT_EQ(Layer(MINIMAP_LAYER_BRIDGES), Golden(c.rows, Colour(MINIMAP_LAYER_BRIDGES)));
    }
}

// Each list pairs a valid begin with an end whose position is unusable: one is not a number, and
// the other gives a cell of about 3e12 / 32, far beyond a 32-bit integer. Neither may be converted
// to a cell, and the bridge is left out whole.
TEST_F(BridgeLayerTest, PositionsThatAreNoCellAreSkipped) {
    const std::vector<SMapObjectInfo> objects = {Object("Bridge", 97.0f, 33.0f, 0, 11),
                                                 Object("Bridge", std::nanf(""), 161.0f, 1, 12),
                                                 Object("Bridge", 97.0f, 3e12f, 1, 14)};
    oParameters.BridgeWidth = 3;
    Draw(objects, {{11, 12}, {11, 14}});
    EXPECT_EQ(Layer(MINIMAP_LAYER_BRIDGES), Golden(EmptyRows(), {}));
}

TEST(BridgeSpansTest, EndFramesAndSpansComeFromTheirLayouts) {
    SBridgeRPGStats bridge;
    bridge.layouts[BRIDGE_INTACT].Spans.resize(2);
    bridge.layouts[BRIDGE_INTACT].Spans[1].Length = 4.0f;
    bridge.layouts[BRIDGE_DAMAGED].Ends = {7};
    bridge.layouts[BRIDGE_INTACT].Begins = {1};
    // Frame 7 counts as an end although no span has that index, since the end lists are searched
    // on their own. Frame 1 is listed only as a begin.
    EXPECT_TRUE(IsBridgeEndFrame(bridge, 7));
    EXPECT_FALSE(IsBridgeEndFrame(bridge, 1));
    ASSERT_NE(GetBridgeSpan(bridge, 1, BRIDGE_INTACT), nullptr);
    EXPECT_EQ(GetBridgeSpan(bridge, 1, BRIDGE_INTACT)->Length, 4.0f);
    // With two spans, the valid indices are 0 and 1. The damaged layout has no spans, so even
    // index 0 gives null there, and BRIDGE_LAYOUTS is not accepted as a layout.
    EXPECT_EQ(GetBridgeSpan(bridge, 2, BRIDGE_INTACT), nullptr);
    EXPECT_EQ(GetBridgeSpan(bridge, -1, BRIDGE_INTACT), nullptr);
    EXPECT_EQ(GetBridgeSpan(bridge, 0, BRIDGE_DAMAGED), nullptr);
    EXPECT_EQ(GetBridgeSpan(bridge, 0, BRIDGE_LAYOUTS), nullptr);
}

}  // namespace
