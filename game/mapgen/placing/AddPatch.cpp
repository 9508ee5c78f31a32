#include "game/mapgen/placing/AddPatch.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/StringFormat.h"
#include "base/TileConstants.h"
#include "game/map/editing/MapEditing.h"

namespace {

// The size hint of the translation table.
constexpr size_t LINK_TABLE_HINT = 100;

// A shift of positions in one kind of unit.
struct SShift {
    float dx;
    float dy;

    template <class Point>
    void Apply(Point& point) const {
        point.x += dx;
        point.y += dy;
    }
};

// The patch's LinkID -> the map's. A LinkID no patch object had translates
// to 0, so that a reference into nothing stays a reference to none.
class CLinkTranslation {
public:
    CLinkTranslation() { mTable.reserve(LINK_TABLE_HINT); }

    void Set(int patchLinkID, int mapLinkID) { mTable[patchLinkID] = mapLinkID; }
    int Translate(int patchLinkID) { return mTable[patchLinkID]; }
    void TranslateAll(std::vector<int>& linkIDs) {
        for (int& linkID : linkIDs)
            linkID = Translate(linkID);
    }
    int TranslateSet(int patchLinkID) { return patchLinkID != 0 ? Translate(patchLinkID) : 0; }

private:
    std::unordered_map<int, int> mTable;
};

bool FitsInside(const SLoadMapInfo& map, int x, int y, const SLoadMapInfo& patch) {
    const auto& mapTiles = map.Terrain.tiles;
    const auto& patchTiles = patch.Terrain.tiles;
    return x >= 0 && y >= 0 && patchTiles.GetSizeX() <= mapTiles.GetSizeX() - x &&
           patchTiles.GetSizeY() <= mapTiles.GetSizeY() - y;
}

// Patch row 0 lies on map row `row`; x and row are inside the tile grid.
void CopyTiles(STerrainInfo& map, int x, int row, const STerrainInfo& patch) {
    for (int j = 0; j < patch.tiles.GetSizeY(); ++j)
        for (int i = 0; i < patch.tiles.GetSizeX(); ++i)
            map.tiles(x + i, row + j) = patch.tiles(i, j);
}

// A damaged patch may hold an altitude grid of any size, so only the cells
// that lie in both grids are added; a height that is no number, or that
// would make one, is left out and counted.
void AddHeights(STerrainInfo& map, int x, int row, const STerrainInfo& patch) {
    const int columns = std::min(patch.Altitudes.GetSizeX(), map.Altitudes.GetSizeX() - x);
    const int rows = std::min(patch.Altitudes.GetSizeY(), map.Altitudes.GetSizeY() - row);
    int refused = 0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            float& height = map.Altitudes(x + i, row + j).Height;
            const float sum = height + patch.Altitudes(i, j).Height;
            if (std::isfinite(sum))
                height = sum;
            else
                ++refused;
        }
    }
    if (refused > 0)
        DebugTrace("AddPatch. %d heights that are no finite numbers left out.\n", refused);
}

// An object stands on the map when its position is finite and inside the
// map's rectangle in object units.
bool IsOnMap(const SLoadMapInfo& map, const CVec3& position) {
    const float width = OBJECT_UNITS_PER_TILE * static_cast<float>(map.Terrain.tiles.GetSizeX());
    const float height = OBJECT_UNITS_PER_TILE * static_cast<float>(map.Terrain.tiles.GetSizeY());
    return position.x >= 0 && position.x < width && position.y >= 0 && position.y < height &&
           std::isfinite(position.z);
}

bool HasFiniteNumbers(const CVec3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

bool HasFiniteNumbers(const SVSOPoint& point) {
    return HasFiniteNumbers(point.Pos) && HasFiniteNumbers(point.Norm) && std::isfinite(point.Radius) &&
           std::isfinite(point.Width) && std::isfinite(point.Opacity);
}

// A point that is no finite number, or that moving made one, is left out of
// its stripe and counted. The stripe itself stays even when no point is
// left, so that the patch's stripes keep their order after the map's own.
void AppendStripes(std::vector<SVectorStripeObject>& map, const std::vector<SVectorStripeObject>& patch,
                   const SShift& shift, const char* kind) {
    size_t refused = 0;
    for (const SVectorStripeObject& stripe : patch) {
        SVectorStripeObject& copy = map.emplace_back(stripe);
        for (CVec3& point : copy.ControlPoints)
            shift.Apply(point);
        for (SVSOPoint& point : copy.Points)
            shift.Apply(point.Pos);
        refused +=
            std::erase_if(copy.ControlPoints, [](const CVec3& point) { return !HasFiniteNumbers(point); });
        refused +=
            std::erase_if(copy.Points, [](const SVSOPoint& point) { return !HasFiniteNumbers(point); });
        copy.ID = static_cast<int>(map.size());
    }
    if (refused > 0)
        DebugTrace("AddPatch. %zu %s points that are no finite numbers left out.\n", refused, kind);
}

// The patch's objects, then its scenario objects, take the LinkIDs from
// `firstLinkID` on in that order, whether they had a LinkID or not.
void NumberPatchObjects(const SLoadMapInfo& patch, int firstLinkID, CLinkTranslation& links) {
    int linkID = firstLinkID;
    for (const auto* objects : {&patch.Objects, &patch.ScenarioObjects})
        for (const SMapObjectInfo& object : *objects) {
            if (object.Link.LinkID != 0)
                links.Set(object.Link.LinkID, linkID);
            ++linkID;
        }
}

// An object off the map or at no number is left out, with a line on the
// debugger; its LinkID is used up all the same, so that the others keep
// theirs.
void AppendObjects(SLoadMapInfo& map, std::vector<SMapObjectInfo>& objects,
                   const std::vector<SMapObjectInfo>& patch, const SShift& shift, int& linkID,
                   CLinkTranslation& links) {
    for (const SMapObjectInfo& object : patch) {
        SMapObjectInfo copy = object;
        shift.Apply(copy.Position);
        copy.Link.LinkID = linkID++;
        copy.Link.LinkWith = links.Translate(object.Link.LinkWith);
        if (IsOnMap(map, copy.Position)) {
            objects.push_back(std::move(copy));
            continue;
        }
        DebugTrace("AddPatch. Object \"%s\" at (%g, %g, %g) is off the map and left out.\n",
                   object.Name.c_str(), copy.Position.x, copy.Position.y, copy.Position.z);
    }
}

void AppendLinkRecords(SLoadMapInfo& map, const SLoadMapInfo& patch, const SShift& shift,
                       CLinkTranslation& links) {
    for (const SEntrenchmentInfo& entrenchment : patch.Entrenchments) {
        SEntrenchmentInfo& copy = map.Entrenchments.emplace_back(entrenchment);
        for (std::vector<int>& section : copy.Sections)
            links.TranslateAll(section);
    }
    for (const std::vector<int>& spans : patch.Bridges)
        links.TranslateAll(map.Bridges.emplace_back(spans));
    for (const SStartCommand& command : patch.StartCommands) {
        SStartCommand& copy = map.StartCommands.emplace_back(command);
        links.TranslateAll(copy.Units);
        copy.ID = links.TranslateSet(command.ID);
        shift.Apply(copy.Pos);
    }
    for (const SReservePosition& position : patch.ReservePositions) {
        SReservePosition& copy = map.ReservePositions.emplace_back(position);
        copy.Artillery = links.TranslateSet(position.Artillery);
        copy.Truck = links.TranslateSet(position.Truck);
        shift.Apply(copy.Pos);
    }
}

// A parcel's ReinforcePoints are taken over as the patch holds them: nothing
// says whether they are relative to the parcel, so they are not moved.
void AppendAISides(SAIGeneralMapInfo& map, const SAIGeneralMapInfo& patch, const SShift& shift) {
    for (size_t s = 0; s < patch.Sides.size(); ++s) {
        if (map.Sides.size() <= s)
            map.Sides.emplace_back();
        SAIGeneralSideInfo& side = map.Sides[s];
        for (const int group : patch.Sides[s].MobileReinforcement)
            if (std::find(side.MobileReinforcement.begin(), side.MobileReinforcement.end(), group) ==
                side.MobileReinforcement.end())
                side.MobileReinforcement.push_back(group);
        for (const SAIGeneralParcelInfo& parcel : patch.Sides[s].Parcels)
            shift.Apply(side.Parcels.emplace_back(parcel).Center);
    }
}

}  // namespace

bool AddPatch(SLoadMapInfo& map, int x, int y, const SLoadMapInfo& patch) {
    // Checked before anything is written, so that a refusal leaves the map
    // as it was.
    if (!FitsInside(map, x, y, patch))
        return false;
    const int row = map.Terrain.tiles.GetSizeY() - y - patch.Terrain.tiles.GetSizeY();
    CopyTiles(map.Terrain, x, row, patch.Terrain);
    AddHeights(map.Terrain, x, row, patch.Terrain);

    const SShift terrainShift{static_cast<float>(x) * fMapCellSize, static_cast<float>(y) * fMapCellSize};
    const SShift objectShift{OBJECT_UNITS_PER_TILE * static_cast<float>(x),
                             OBJECT_UNITS_PER_TILE * static_cast<float>(y)};
    AppendStripes(map.Terrain.Rivers, patch.Terrain.Rivers, terrainShift, "river");
    AppendStripes(map.Terrain.Roads, patch.Terrain.Roads, terrainShift, "road");

    int linkID = RenumberMapLinks(map);
    CLinkTranslation links;
    NumberPatchObjects(patch, linkID, links);
    AppendObjects(map, map.Objects, patch.Objects, objectShift, linkID, links);
    AppendObjects(map, map.ScenarioObjects, patch.ScenarioObjects, objectShift, linkID, links);
    AppendLinkRecords(map, patch, objectShift, links);

    patch.ReinforcementGroup.Reinforcements.ForEach([&map](int key, const SReinforcementGroup& group) {
        if (map.ReinforcementGroup.Reinforcements.Find(key) == nullptr)
            map.ReinforcementGroup.Reinforcements[key] = group;
    });
    for (const SScriptArea& area : patch.ScriptAreas)
        objectShift.Apply(map.ScriptAreas.emplace_back(area).Center);
    for (const SNamedPoint& point : patch.NamedPoints)
        terrainShift.Apply(map.NamedPoints.emplace_back(point).Pos);
    AppendAISides(map.AIGeneral, patch.AIGeneral, objectShift);
    return true;
}
