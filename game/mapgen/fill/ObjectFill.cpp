/*
 * Scatters objects over an area on a grid of half tiles. The depth of a cell's centre picks a
 * shell, a random draw decides whether that shell places anything there, and a weighted choice
 * names the object. The object is then snapped to its own origin, checked against the map and the
 * occupancy grid, and appended to the map. Footprints taken earlier block later ones, so the
 * visiting order shapes the result.
 */
#include <optional>
#include <string>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/database/IObjectsDB.h"
#include "game/database/stats/StaticObjectRPGStats.h"
#include "game/mapgen/fill/AreaFill.h"
#include "game/mapgen/fill/RandomFraction.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/fill/ShellBands.h"
#include "game/mapgen/placing/AddPatch.h"
#include "game/mapgen/placing/WeightedChoice.h"
#include "kavio/ISingleton.h"

namespace {

// Objects go on half tiles.
constexpr float OBJECT_CELL_SIZE = fMapCellSize / 2;
// Added before truncation: 99.8 becomes 100, while 99.6 stays 99.
constexpr float POSITION_BIAS = 0.3f;
// Positions snap to this step from the object's origin, so that its ground
// mask lies on whole cells of the occupancy grid.
constexpr float SNAP_STEP = 32.0f;
constexpr uint8_t CELL_TAKEN = 1;

// Draws only for a shell that can place something.
bool ShouldPlace(const SRMObjectSetShell& shell, IRandomGen* random) {
    const auto& objects = shell.Objects;
    if (shell.BetweenDistance <= 0 || objects.Elements.empty() || objects.Weights.empty() ||
        objects.Weights.back() <= 0 || random == nullptr)
        return false;
    const auto spacing = static_cast<float>(shell.BetweenDistance);
    // The chance falls with the square of the spacing: Ratio 1 and BetweenDistance 4 accept about
    // one cell in sixteen.
    return DrawFractionUpToOne(*random) <= shell.Ratio / (spacing * spacing);
}

// The origin of the object's ground mask; null when the objects database
// does not know the object.
const CVec2* FindObjectOrigin(const std::string& name) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr)
        return nullptr;
    const SGDBObjectDesc* desc = database->GetDesc(name.c_str());
    if (desc == nullptr)
        return nullptr;
    // Stats of another type give null here, so such an object counts as unknown.
    const auto* stats = dynamic_cast<const SStaticObjectRPGStats*>(database->GetRPGStats(desc));
    return stats != nullptr ? stats->GetOrigin(-1) : nullptr;
}

// The world position in object units, truncated, then moved to the nearest
// step from the origin.
float SnapToOrigin(float world, float origin) {
    const auto position = static_cast<float>(CellIndexOf(world * fSqrt2 + POSITION_BIAS, 1.0f));
    // Half a step is added so that truncation rounds: position 141 with origin 10 gives 147 / 32,
    // cut to 4, and so 4 * 32 + 10 = 138.
    return SNAP_STEP * static_cast<float>(CellIndexOf(position - origin + SNAP_STEP / 2, SNAP_STEP)) + origin;
}

std::optional<SMapObjectInfo> MakeObject(const std::string& name, const CVec2& point) {
    const CVec2* origin = FindObjectOrigin(name);
    if (origin == nullptr)
        return std::nullopt;
    SMapObjectInfo object;
    object.Name = name;
    object.Position = {SnapToOrigin(point.x, origin->x), SnapToOrigin(point.y, origin->y), 0.0f};
    object.Player = 0;
    object.Link.Intention = true;
    return object;
}

// Needed after snapping, which can carry an object over the edge although its cell lies in the
// grid. The upper limits are exclusive.
bool LiesOnMap(const SMapObjectInfo& object, const CTArray2D<uint16_t>& tiles) {
    const CVec3& position = object.Position;
    return position.x >= 0 && position.x < OBJECT_UNITS_PER_TILE * static_cast<float>(tiles.GetSizeX()) &&
           position.y >= 0 && position.y < OBJECT_UNITS_PER_TILE * static_cast<float>(tiles.GetSizeY());
}

// Marks the object's footprint taken when all its cells are free.
bool TakeFootprint(const SMapObjectInfo& object, COccupancyGrid& grid) {
    const SIntRect wholeGrid{0, 0, grid.GetSizeX(), grid.GetSizeY()};
    SFootprintProbe probe{CELL_TAKEN, &grid};
    // The stamp is reached only when the test has passed.
    return TestFootprints(wholeGrid, {&object, 1}, probe, false) &&
           StampFootprints(wholeGrid, {&object, 1}, {CELL_TAKEN, &grid}, false);
}

}  // namespace

// The result tells whether the region's bounding box meets the grid; it is true even when no
// object was placed.
bool FillObjects(CMapInfo& map, const CPolygon& region, const std::vector<CPolygon>& holes,
                 const std::vector<SRMObjectSetShell>& shells, COccupancyGrid* grid) {
    const CTArray2D<uint16_t>& tiles = map.Terrain.tiles;
    CAreaDistance area({region, holes});
    auto* random = FindSingleton<IRandomGen>(SINGLETON_RANDOM_GEN);
    const int columns = 2 * tiles.GetSizeX();
    const int rows = 2 * tiles.GetSizeY();
    return VisitRegionCells(region, OBJECT_CELL_SIZE, columns, rows, [&](int column, int row) {
        const CVec2 point = GetCellCentre(column, row, OBJECT_CELL_SIZE);
        const float depth = area.Get(point);
        // The visited spans cover the holes too, and a cell inside one shows up here as a negative
        // depth.
        if (depth < 0)
            return;
        const SRMObjectSetShell* shell = FindShellAtDepth(shells, depth / fMapCellSize);
        if (shell == nullptr || !ShouldPlace(*shell, random))
            return;
        const std::string* name = ChooseWeightedElement(shell->Objects, true);
        if (name == nullptr)
            return;
        std::optional<SMapObjectInfo> object = MakeObject(*name, point);
        // The map check comes first, so an object off the map takes no cells. Without a grid,
        // overlaps are not checked.
        if (!object || !LiesOnMap(*object, tiles) || (grid != nullptr && !TakeFootprint(*object, *grid)))
            return;
        map.Objects.push_back(std::move(*object));
    });
}
