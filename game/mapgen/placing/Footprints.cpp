/*
 * Turns map objects into cells of the occupancy grid and either writes a value there or looks for
 * one. Stamping and testing share VisitFootprintCells, which finds an object's mask and rectangle,
 * fits the rectangle to the clip and hands the non-zero mask cells to a callback. The callback's
 * result decides whether the walk goes on: stamping always continues, a test stops once it has a
 * hit.
 */
#include "game/mapgen/placing/Footprints.h"

#include <algorithm>
#include <optional>

#include "base/KavioBinding.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/stats/Array2D.h"
#include "game/database/stats/StaticObjectRPGStats.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/placing/ClipRect.h"

namespace {

constexpr int32_t FOOTPRINT_KINDS[] = {
    GAME_TYPE_BUILDING, GAME_TYPE_FORTIFICATION, GAME_TYPE_TANK_PIT, GAME_TYPE_BRIDGE, GAME_TYPE_MINE,
    GAME_TYPE_OBJECT,   GAME_TYPE_FENCE,         GAME_TYPE_TERRAOBJ, GAME_TYPE_FLAG,
};
// A position's cell is found from the middle of the 32-unit cell.
constexpr float HALF_CELL = 16.0f;
constexpr float FOOTPRINT_CELL_SIZE = 32.0f;

// The mask is borrowed from the object's database record. The rectangle has the mask's full size
// and may reach outside the grid, since clipping comes later.
struct SFootprint {
    const CArray2D* mask = nullptr;
    SIntRect rect;
};

bool HasFootprintKind(int32_t gameType) {
    return std::find(std::begin(FOOTPRINT_KINDS), std::end(FOOTPRINT_KINDS), gameType) !=
           std::end(FOOTPRINT_KINDS);
}

// Damaged positions (huge, not a number) land far outside the grid instead
// of overflowing.
int CellOf(float position, float origin) {
    // With position 100 and origin 20 the value passed on is 96, exactly three cells of 32 units.
    return CellIndexOf(position - origin + HALF_CELL, FOOTPRINT_CELL_SIZE);
}

std::optional<SFootprint> FindFootprint(IObjectsDB& database, const SMapObjectInfo& object) {
    const SGDBObjectDesc* desc = database.GetDesc(object.Name.c_str());
    if (desc == nullptr || !HasFootprintKind(desc->gameType))
        return std::nullopt;
    // The cast gives null both for a missing record and for one of another type, so either leaves
    // the object without a footprint.
    const auto* stats = dynamic_cast<const SStaticObjectRPGStats*>(database.GetRPGStats(desc));
    if (stats == nullptr)
        return std::nullopt;
    const CArray2D* mask = stats->GetPassability(object.FrameIndex);
    const CVec2* origin = stats->GetOrigin(object.FrameIndex);
    if (mask == nullptr || origin == nullptr)
        return std::nullopt;
    const int column = CellOf(object.Position.x, origin->x);
    const int row = CellOf(object.Position.y, origin->y);
    return SFootprint{mask, RectFromCorner(column, row, mask->GetSizeX(), mask->GetSizeY())};
}

// Calls visit(column, row) for the footprint cells of the objects in order,
// inside what the rectangle rule lets through; false as soon as the rule
// refuses an object or visit returns false.
template <class Visit>
bool VisitFootprintCells(const SIntRect& clip, std::span<const SMapObjectInfo> objects,
                         const COccupancyGrid* grid, bool allowPartial, Visit visit) {
    auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    if (database == nullptr || grid == nullptr)
        return false;
    // Limiting the clip to the grid up front is what lets the callbacks index the grid without a
    // bounds check of their own.
    const SIntRect limited = LimitClipToGrid(clip, grid->GetSizeX(), grid->GetSizeY());
    for (const SMapObjectInfo& object : objects) {
        const std::optional<SFootprint> footprint = FindFootprint(*database, object);
        // This comes before the fit test, so an object without a footprint never causes a refusal,
        // wherever it stands.
        if (!footprint)
            continue;
        // A copy is cut, because the uncut corner is still needed to find the matching mask cells.
        SIntRect cells = footprint->rect;
        const EItemFit fit = FitItemRect(limited, cells, allowPartial);
        if (fit == EItemFit::REFUSE)
            return false;
        if (fit == EItemFit::SKIP)
            continue;
        for (int y = cells.y1; y < cells.y2; ++y) {
            // Mask indices count from the uncut corner: for a footprint starting at column -2,
            // grid column 0 reads mask column 2.
            const uint8_t* maskRow = footprint->mask->Row(y - footprint->rect.y1);
            for (int x = cells.x1; x < cells.x2; ++x) {
                if (maskRow[x - footprint->rect.x1] != 0 && !visit(x, y))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

bool StampFootprints(const SIntRect& clip, std::span<const SMapObjectInfo> objects,
                     const SFootprintTarget& target, bool allowPartial) {
    return VisitFootprintCells(clip, objects, target.grid, allowPartial, [&target](int x, int y) {
        (*target.grid)(x, y) = target.value;
        return true;
    });
}

bool TestFootprints(const SIntRect& clip, std::span<const SMapObjectInfo> objects, SFootprintProbe& probe,
                    bool allowPartial) {
    return VisitFootprintCells(clip, objects, probe.grid, allowPartial, [&probe](int x, int y) {
        // The hit is never cleared here, so a probe that is used again must be reset by the
        // caller. A false result with hit still unset means a refused object, or no database or
        // grid.
        if ((*probe.grid)(x, y) == probe.value)
            probe.hit = true;
        return !probe.hit;
    });
}
