/*
 * Builds filled field sets, unit tables and contexts, and compares such records in depth. The
 * builders nest: Forest uses TileShell and WeightTable, and Chapter is made of three Level tables
 * that share GUNS and FLAK. The comparisons follow the same nesting down to SameTable, so a member
 * added to one of these records is checked only once it is added to its Same function.
 */
#pragma once
// Records for the generator's record tests, filled with values unlike their
// defaults, and comparisons of whole records (weighted lists have no ==).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/mapgen/placing/WeightVector.h"
#include "game/mapgen/records/RMContext.h"
#include "game/mapgen/records/RMFieldSet.h"

// The second list holds running sums, not single weights, and is stored as given: {2, 5} stands
// for weights 2 and 3. Callers must pass one sum per element, in non-decreasing order.
template <class T>
CTWeightVector<T> WeightTable(std::vector<T> elements, std::vector<int32_t> sums) {
    return {std::move(elements), std::move(sums)};
}

// Compares the running sums directly, so tables match only if every single weight matches as well.
template <class T>
inline bool SameTable(const CTWeightVector<T>& a, const CTWeightVector<T>& b) {
    return a.Elements == b.Elements && a.Weights == b.Weights;
}

inline SRMTileSetShell TileShell(std::vector<int32_t> tiles, std::vector<int32_t> sums, float width = 1) {
    SRMTileSetShell shell;
    shell.Tiles = WeightTable(std::move(tiles), std::move(sums));
    shell.Width = width;
    return shell;
}

inline bool SameTileShell(const SRMTileSetShell& a, const SRMTileSetShell& b) {
    return SameTable(a.Tiles, b.Tiles) && a.Width == b.Width;
}

inline bool SameObjectShell(const SRMObjectSetShell& a, const SRMObjectSetShell& b) {
    return SameTable(a.Objects, b.Objects) && a.Width == b.Width && a.BetweenDistance == b.BetweenDistance &&
           a.Ratio == b.Ratio;
}

// Both shell lists are compared with their lengths, element by element in order; the scalar
// members follow.
inline bool SameFieldSet(const SRMFieldSet& a, const SRMFieldSet& b) {
    return std::equal(a.ObjectsShells.begin(), a.ObjectsShells.end(), b.ObjectsShells.begin(),
                      b.ObjectsShells.end(), SameObjectShell) &&
           std::equal(a.TilesShells.begin(), a.TilesShells.end(), b.TilesShells.begin(), b.TilesShells.end(),
                      SameTileShell) &&
           a.ProfileFileName == b.ProfileFileName && a.Height == b.Height && a.PatternSize == b.PatternSize &&
           a.PositiveRatio == b.PositiveRatio && a.Season == b.Season && a.SeasonFolder == b.SeasonFolder;
}

// Each shell list ends with a shell whose table is empty, so empty tables are covered along with
// filled ones. The tree sums {3, 4} mean weight 3 for pine and 1 for birch; the tile sums {2, 7}
// mean 2 and 5.
inline SRMFieldSet Forest() {
    SRMFieldSet fields;
    SRMObjectSetShell trees;
    trees.Objects = WeightTable<std::string>({"pine", "birch"}, {3, 4});
    trees.Width = 2.5f;
    trees.BetweenDistance = 64;
    trees.Ratio = 0.75f;
    fields.ObjectsShells = {trees, SRMObjectSetShell()};
    fields.TilesShells = {TileShell({1, 4}, {2, 7}, 3), TileShell({}, {})};
    fields.ProfileFileName = "profiles\\hills";
    fields.Height = -1.5f;
    fields.PatternSize = {6, 3};
    fields.PositiveRatio = 0.25f;
    fields.Season = 2;
    fields.SeasonFolder = "terrain\\winter\\";
    return fields;
}

// Keys for the place holder tables in Level. UNKNOWN_CLASS is negative, so the keys have to keep
// their sign when saved and read.
constexpr int32_t ARTILLERY_GUN = 0x40001;
constexpr int32_t SPG_AAGUN = 0x80004;
constexpr int32_t UNKNOWN_CLASS = -1;

inline const CTWeightVector<std::string> GUNS = WeightTable<std::string>({"zis_3", "pak_40"}, {2, 5});
inline const CTWeightVector<std::string> FLAK = WeightTable<std::string>({"flak_38"}, {1});

// Walks the outer lists and then each table's pairs side by side, so key, weight table and
// iteration order must all agree.
inline bool SamePlaceHolders(const std::vector<CPlaceHolderTable>& a,
                             const std::vector<CPlaceHolderTable>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& p, const auto& q) {
            return p.first == q.first && SameTable(p.second, q.second);
        });
    });
}

// Unit creations are matched by party name, paradrop soldier name and relax time; their other
// members play no part in the result.
inline bool SameUnitsTable(const SRMTemplateUnitsTable& a, const SRMTemplateUnitsTable& b) {
    const auto sameCreation = [](const SUnitCreationInfo& x, const SUnitCreationInfo& y) {
        return x.PartyName == y.PartyName &&
               x.Aviation.ParadropSoldierName == y.Aviation.ParadropSoldierName &&
               x.Aviation.RelaxTime == y.Aviation.RelaxTime;
    };
    return SamePlaceHolders(a.PlaceHolders, b.PlaceHolders) &&
           std::equal(a.UnitCreation.Units.begin(), a.UnitCreation.Units.end(), b.UnitCreation.Units.begin(),
                      b.UnitCreation.Units.end(), sameCreation) &&
           a.RandomMissionBonus == b.RandomMissionBonus;
}

// The bonus name is what sets one level apart from another, so levels that change places compare
// unequal.
inline SRMTemplateUnitsTable Level(const std::string& bonus) {
    SRMTemplateUnitsTable table;
    table.PlaceHolders.resize(2);
    // The greater key is inserted first, so insertion order differs from numeric order.
    table.PlaceHolders[0][SPG_AAGUN] = FLAK;
    table.PlaceHolders[0][ARTILLERY_GUN] = GUNS;
    table.PlaceHolders[1][UNKNOWN_CLASS] = FLAK;
    // Writes to the second unit without resizing, which relies on a default table already having
    // at least two.
    table.UnitCreation.Units[1].PartyName = "German";
    table.UnitCreation.Units[1].Aviation.RelaxTime = 90;
    table.RandomMissionBonus = {{bonus, 3}, {"hero", 1}};
    return table;
}

inline SRMContext Chapter() {
    SRMContext context;
    context.Levels = {Level("easy"), Level("normal"), Level("hard")};
    return context;
}

inline bool SameContext(const SRMContext& a, const SRMContext& b) {
    return std::equal(a.Levels.begin(), a.Levels.end(), b.Levels.begin(), b.Levels.end(), SameUnitsTable);
}
