// The data-set tool's miniature set read back by the generator's own
// loaders from a folder mounted as the main storage: every record, patch
// map, description and picture the map creation opens, so that a fault in
// the set shows here rather than in the creation's tests.
#include "tools/mapgen/RandomMapData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "base/KavioBinding.h"
#include "base/Strings.h"
#include "base/TileConstants.h"
#include "game/map/files/MapFiles.h"
#include "game/map/info/TerrainSetLoading.h"
#include "game/map/stripes/VectorStripeObjectDesc.h"
#include "game/map/terrain/TerrainInfo.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/RMFieldSet.h"
#include "game/mapgen/records/RMGraph.h"
#include "game/mapgen/records/RMLevelVSOParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/RMTemplate.h"
#include "game/mapgen/records/RecordLoader.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/image/IImage.h"
#include "outside/image/IMultiLevelImage.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/FolderFiles.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace {

// The length of one patch edge in the unit of the stripes' control points, whereas map and node
// sizes are counted in tiles.
constexpr float PATCH_SIDE = PATCH_TILES * fMapCellSize;

// A failed load is only an EXPECT, because a function that returns a value can't use ASSERT. The
// test then goes on with whatever the record holds, so callers check a list's size with ASSERT
// before they index into it.
template <class T>
T Load(const std::string& name, const char* element) {
    T record;
    EXPECT_TRUE(LoadRMRecord(name, "", false, 0, element, record)) << name;
    return record;
}

// Takes its text by value, as ToLower changes it in place and the callers' strings are const.
std::string Lower(std::string text) {
    ToLower(text);
    return text;
}

// Each test writes its own set and registers that folder as the main storage, which is where Load,
// Open and LoadMapInfo then find their files by name.
class RandomMapDataTest : public ::testing::Test {
protected:
    // The set is written before it is mounted, and a failed write returns here, so the slot is
    // never given a storage on an incomplete folder.
    void SetUp() override {
        ASSERT_TRUE(WriteRandomMapData(oFolder.Windows("data"), MiniatureRandomMapShape()));
        oStorageSlot.Set(GetKavioBinding().pSLS->CreateStorage((oFolder.Windows("data") + "\\").c_str(),
                                                               STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER));
    }

    // Unlike Load, this takes the name with its extension, so callers append ".xml", ".tga",
    // ".dds" or ".lua". The result is tested as a pointer to see whether the file opened.
    CRefPtr<IDataStream> Open(const std::string& name) { return OpenRMRecordStream(name); }

    // The patch map offered for `direction`, with its stripes checked to
    // end on the borders the direction's neighbours lie beyond.
    void ExpectPatchMap(const SRMPatch& patch, int direction) {
        SCOPED_TRACE(patch.FileName);
        CMapInfo map;
        // An ASSERT here leaves only this helper; the calling loop goes on to the next patch, and
        // the trace above names the one that failed.
        ASSERT_TRUE(LoadMapInfo(patch.FileName, PACKED_MAP_EXTENSION, MAP_FILE_CHUNK_MAP, &map, nullptr));
        EXPECT_EQ(map.Terrain.tiles.GetSizeX(), patch.Size.x * PATCH_TILES);
        EXPECT_EQ(map.Terrain.tiles.GetSizeY(), patch.Size.y * PATCH_TILES);
        ASSERT_EQ(map.Terrain.Roads.size(), 1u);
        ASSERT_EQ(map.Terrain.Rivers.size(), 1u);
        // North and south facing nodes lie side by side: west to east.
        const bool westEast = direction % 2 == 0;
        // Directions 0 and 2 compare x, 1 and 3 compare y. The points' order counts: the first
        // must lie at 0 and the last at PATCH_SIDE, so a stripe drawn backwards fails. The far
        // border is one patch away, so this holds only for patches one patch long in that
        // direction.
        for (const SVectorStripeObject* stripe : {&map.Terrain.Roads[0], &map.Terrain.Rivers[0]}) {
            ASSERT_GE(stripe->ControlPoints.size(), 2u);
            const CVec3& first = stripe->ControlPoints.front();
            const CVec3& last = stripe->ControlPoints.back();
            EXPECT_FLOAT_EQ(westEast ? first.x : first.y, 0.0f);
            EXPECT_FLOAT_EQ(westEast ? last.x : last.y, PATCH_SIDE);
            EXPECT_EQ(stripe->Points.size() >= 2, true);
            EXPECT_TRUE(Open(stripe->DescName + ".xml")) << stripe->DescName;
        }
    }

    // Members are destroyed in reverse order, so the slot, declared after the folder, goes before
    // the folder it reads from.
    CTempFolder oFolder;
    CRegistrySlot oStorageSlot{GetSingletonGlobal_Hook(), SINGLETON_MAIN_STORAGE};
    CRefPtr<CImageProcessor> pImages = new CImageProcessor;
};

// Follows the references from the template on: most names come from the record just loaded, not
// from constants, so a name that points nowhere fails at the place that uses it.
TEST_F(RandomMapDataTest, EveryFileTheCreationOpensLoads) {
    SRMTemplate plan;
    ASSERT_TRUE(LoadRMTemplate(RANDOM_MAP_TEMPLATE, "", false, 0, "Template", &plan));
    EXPECT_EQ(plan.Size, (SIntPoint{2, 2}));
    ASSERT_EQ(plan.Fields.Elements.size(), plan.Fields.Weights.size());
    // The sign is checked before the cast below, since a negative index would turn into a huge
    // unsigned one.
    ASSERT_GT(plan.DefaultFieldIndex, -1);
    EXPECT_LT(static_cast<size_t>(plan.DefaultFieldIndex), plan.Fields.Elements.size());
    // back() on an empty vector is undefined, so this has to be an ASSERT.
    ASSERT_FALSE(plan.Graphs.Weights.empty());
    EXPECT_GT(plan.Graphs.Weights.back(), 0);
    EXPECT_TRUE(Open(plan.Scripts + ".lua"));
    EXPECT_EQ(plan.Diplomacies.size(), plan.UnitCreations.Units.size() + 1);

    // The setting repeats a template field in another case only.
    const SRMSetting setting = Load<SRMSetting>(RANDOM_MAP_SETTING, SETTING_ELEMENT);
    ASSERT_EQ(setting.Fields.Elements.size(), 1u);
    const std::string& repeated = setting.Fields.Elements[0];
    // No exact match, but one match in lower case: together the two counts prove that the
    // spellings differ in case alone.
    EXPECT_EQ(std::ranges::count(plan.Fields.Elements, repeated), 0);
    EXPECT_EQ(
        std::ranges::count_if(plan.Fields.Elements,
                              [&](const std::string& field) { return Lower(field) == Lower(repeated); }),
        1);

    const SRMContext context = Load<SRMContext>(RANDOM_MAP_CONTEXT, CONTEXT_ELEMENT);
    ASSERT_EQ(context.Levels.size(), static_cast<size_t>(RANDOM_MAP_LEVELS));
    for (const SRMTemplateUnitsTable& level : context.Levels)
        EXPECT_FALSE(level.PlaceHolders.empty() || level.PlaceHolders[0].empty());

    STilesetDesc tileset;
    ASSERT_TRUE(LoadTilesetDesc((plan.SeasonFolder + "tileset").c_str(), "tileset", tileset));
    EXPECT_FALSE(tileset.terrtypes.empty());
    SCrossetDesc crosset;
    ASSERT_TRUE(LoadCrossetDesc((plan.SeasonFolder + "crosset").c_str(), "crosset", crosset));
    EXPECT_FALSE(crosset.crosses.empty());
    const CRefPtr<IDataStream> texture = Open(plan.SeasonFolder + "tileset_h.dds");
    ASSERT_TRUE(texture);
    // The temporary CRefPtr holds the decoded picture just for this check and releases it at the
    // end of the statement.
    EXPECT_TRUE(CRefPtr<IMultiLevelImage>(pImages->LoadTexture(texture)));

    // Field sets whose tiles the tileset knows, whose profiles read.
    for (const std::string& name : plan.Fields.Elements) {
        SCOPED_TRACE(name);
        const SRMFieldSet fields = Load<SRMFieldSet>(name, FIELD_SET_ELEMENT);
        EXPECT_FALSE(fields.TilesShells.empty());
        EXPECT_FALSE(fields.ObjectsShells.empty());
        SRMFieldSet validated = fields;
        // Validation works in place, hence the copy. Weights equal to the original's afterwards
        // show that it found no tile to rule out.
        validated.ValidateTileIndices(tileset, -1);
        for (size_t i = 0; i < fields.TilesShells.size(); ++i)
            EXPECT_EQ(validated.TilesShells[i].Tiles.Weights, fields.TilesShells[i].Tiles.Weights);
        EXPECT_GT(fields.Height, 0.0f);
        const CRefPtr<IDataStream> profile = Open(fields.ProfileFileName + ".tga");
        ASSERT_TRUE(profile);
        EXPECT_TRUE(CRefPtr<IImage>(pImages->LoadTGA(profile)));
    }

    const auto level =
        Load<SRMLevelVSOParameter>(plan.SeasonFolder + "RoadLevel", LEVEL_VSO_PARAMETER_ELEMENT);
    const CRefPtr<IDataStream> levelProfile = Open(level.ProfileFileName + ".tga");
    ASSERT_TRUE(levelProfile);
    EXPECT_TRUE(CRefPtr<IImage>(pImages->LoadTGA(levelProfile)));

    const std::string minimap = MiniMapParametersFileName(plan.SeasonFolder);
    // Load wants the name without its extension, so the four characters of ".xml" are cut:
    // "minimap.xml" becomes "minimap".
    const auto parameters =
        Load<SRMMiniMapCreateParameter>(minimap.substr(0, minimap.size() - 4), MINIMAP_PARAMETERS_ELEMENT);
    EXPECT_GE(parameters.Layers.size(), 7u);

    // A graph of two nodes joined by a road and a river, each node large
    // enough for its patches whichever way the map is turned.
    const SRMGraph graph = Load<SRMGraph>(plan.Graphs.Elements[0], "Graph");
    ASSERT_EQ(graph.Nodes.size(), 2u);
    ASSERT_EQ(graph.Links.size(), 2u);
    EXPECT_EQ(graph.Links[0].Type, 0);
    EXPECT_NE(graph.Links[1].Type, 0);
    for (const SRMGraphLink& link : graph.Links) {
        EXPECT_EQ(link.Link, (SIntPoint{0, 1}));
        // The record itself is dropped; the check is the EXPECT inside Load.
        Load<SVectorStripeObjectDesc>(link.Desc, VSO_DESCRIPTION_ELEMENT);
    }
    for (const SRMGraphNode& node : graph.Nodes) {
        const SRMContainer container = Load<SRMContainer>(node.Container, "Container");
        for (int direction = 0; direction < RM_DIRECTIONS; ++direction) {
            SCOPED_TRACE(direction);
            std::vector<int32_t> offered;
            // At least one patch must be offered for each direction, or a map turned that way
            // would have nothing to put in this node. The indices point into container.Patches.
            ASSERT_GT(container.GetPatchesByPlace(direction, RANDOM_MAP_SETTING, &offered), 0);
            for (const int32_t index : offered) {
                const SRMPatch& patch = container.Patches[static_cast<size_t>(index)];
                // The longer side is measured against the node's shorter one, so the patch fits
                // turned or not: a patch of 2 by 1 needs 2 * PATCH_TILES tiles both ways.
                const int side = PATCH_TILES * std::max(patch.Size.x, patch.Size.y);
                EXPECT_GE(std::min(node.Rect.x2 - node.Rect.x1, node.Rect.y2 - node.Rect.y1), side);
                ExpectPatchMap(patch, direction);
            }
        }
    }
}

TEST(RandomMapDataWriteTest, SameShapeGivesSameBytes) {
    CTempFolder first;
    CTempFolder second;
    ASSERT_TRUE(WriteRandomMapData(first.Windows(), MiniatureRandomMapShape()));
    ASSERT_TRUE(WriteRandomMapData(second.Windows(), MiniatureRandomMapShape()));
    const std::map<std::string, std::string> files = FolderFiles(first.Path());
    // Two empty folders would compare equal too, so the first must hold files for the comparison
    // to mean anything.
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(files, FolderFiles(second.Path()));
}

TEST(RandomMapDataWriteTest, NodesWithoutRoomForAPatchWriteNothing) {
    CTempFolder folder;
    // Three nodes across a template two patches wide get two thirds of a patch each. The refusal
    // must come before the first file is written, as the empty folder below shows.
    ASSERT_FALSE(WriteRandomMapData(folder.Windows(), {{2, 2}, {3, 1}}));
    EXPECT_TRUE(FolderFiles(folder.Path()).empty());
}

}  // namespace
