#include "game/map/tiles/TerrainTileSolver.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/map/tiles/TileVariant.h"

namespace {

constexpr int UNKNOWN_TYPE = -2;
constexpr int NO_TYPE = -1;

// Where each bit of a neighbour pattern looks, as offsets from the cell.
struct SNeighbourOffset {
    int dx, dy;
};
constexpr SNeighbourOffset PATTERN_NEIGHBOURS[8] = {
    {-1, 1},   // 0: xl, yd
    {-1, 0},   // 1: xl, y
    {-1, -1},  // 2: xl, yu
    {0, 1},    // 3: x, yd
    {0, -1},   // 4: x, yu
    {1, 1},    // 5: xr, yd
    {1, 0},    // 6: xr, y
    {1, -1},   // 7: xr, yu
};

constexpr uint8_t Bits(std::initializer_list<int> bits) {
    uint8_t mask = 0;
    for (int bit : bits)
        mask = static_cast<uint8_t>(mask | (1u << bit));
    return mask;
}

// A cross kind applies when (pattern & mask) == value, and shows the tile of
// the neighbour `source` (a bit number of the pattern).
struct SCrossKind {
    uint8_t mask;
    uint8_t value;
    int source;
};
constexpr SCrossKind KINDS[CTerrainTileSolver::CROSS_KIND_COUNT] = {
    {Bits({1, 3, 6}), Bits({3}), 3},  // 0: straight edge below
    {Bits({0, 1, 3}), Bits({0}), 0},  // 1: outer corner below left
    {Bits({1, 2, 4}), Bits({2}), 2},  // 2: outer corner above left
    {Bits({1, 4, 6}), Bits({4}), 4},  // 3: straight edge above
    {Bits({4, 6}), Bits({4, 6}), 4},  // 4: inner corner above right
    {Bits({3, 6}), Bits({3, 6}), 3},  // 5: inner corner below right
    {Bits({1, 3, 4}), Bits({1}), 1},  // 6: straight edge left
    {Bits({4, 6, 7}), Bits({7}), 7},  // 7: outer corner above right
    {Bits({3, 5, 6}), Bits({5}), 5},  // 8: outer corner below right
    {Bits({3, 4, 6}), Bits({6}), 6},  // 9: straight edge right
    {Bits({1, 3}), Bits({1, 3}), 1},  // 10: inner corner below left
    {Bits({1, 4}), Bits({1, 4}), 1},  // 11: inner corner above left
};
// At most one cross per group; the groups and the kinds in them are tried in
// this order.
constexpr int CROSS_GROUPS[4][3] = {{11, 3, 2}, {4, 9, 7}, {5, 0, 8}, {10, 6, 1}};

// The neighbour of (x, y) at the offset, clamped to the map.
void NeighbourCell(int x, int y, const SNeighbourOffset& offset, const SIntRect& map, int& nx, int& ny) {
    nx = std::clamp(x + offset.dx, map.x1, map.x2 - 1);
    ny = std::clamp(y + offset.dy, map.y1, map.y2 - 1);
}

uint8_t TileValue(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

void SetState(uint16_t& word, uint16_t state) {
    word = static_cast<uint16_t>((state << 8) | TileValue(word));
}

}  // namespace

CTerrainTileSolver::CTerrainTileSolver(const STilesetDesc& tileset, const SCrossetDesc& crosset)
    : oTileset(tileset), oCrosset(crosset) {
    vTileTypes.fill(UNKNOWN_TYPE);
}

int CTerrainTileSolver::GetTileTerrainType(uint8_t tile) {
    if (vTileTypes[tile] != UNKNOWN_TYPE)
        return vTileTypes[tile];
    // A value of no type is kept too: a map full of such values would
    // otherwise search the whole tileset for every cell.
    vTileTypes[tile] = FindTileTerrainType(tile);
    return vTileTypes[tile];
}

int CTerrainTileSolver::FindTileTerrainType(uint8_t tile) const {
    for (size_t type = 0; type < oTileset.terrtypes.size(); ++type) {
        for (const STileIndexDesc& index : oTileset.terrtypes[type].tiles) {
            if (index.index == tile)
                return static_cast<int>(type);
        }
    }
    return NO_TYPE;
}

int CTerrainTileSolver::Priority(int type) const {
    return oTileset.terrtypes[static_cast<size_t>(type)].priority;
}

bool CTerrainTileSolver::TypeHasMicroTexture(int type) const {
    return type >= 0 && oTileset.terrtypes[static_cast<size_t>(type)].MicroTexture;
}

bool CTerrainTileSolver::HasMicroTexture(uint8_t tile) {
    return TypeHasMicroTexture(GetTileTerrainType(tile));
}

int CTerrainTileSolver::ComparePriority(int typeA, int typeB) const {
    const int a = Priority(typeA);
    const int b = Priority(typeB);
    return a < b ? -1 : (a > b ? 1 : 0);
}

SIntRect CTerrainTileSolver::GetPatchTileRect(int i, int j) {
    return {16 * i, 16 * j, 16 * i + 16, 16 * j + 16};
}

void CTerrainTileSolver::SmoothTiles(CTileGrid& tiles, const SIntRect& tilesRect) {
    for (int pass = 0; pass < MAX_SMOOTHING_PASSES; ++pass) {
        const bool horizontal = SmoothPass(tiles, tilesRect, 1, 0);
        const bool vertical = SmoothPass(tiles, tilesRect, 0, 1);
        if (!horizontal && !vertical)
            break;
    }
    SetMicroTextureStates(tiles, tilesRect);
}

// One direction of a pass: a cell lower than both its neighbours along
// (dx, dy) takes the tile of the lower of the two, of the later one when
// they are equal. Works in place, so a change is seen by the cells after it.
bool CTerrainTileSolver::SmoothPass(CTileGrid& tiles, const SIntRect& r, int dx, int dy) {
    bool changed = false;
    for (int y = r.y1 + 1; y <= r.y2 - 2; ++y) {
        for (int x = r.x1 + 1; x <= r.x2 - 2; ++x) {
            uint16_t& word = tiles(x, y);
            const int type = GetTileTerrainType(TileValue(word));
            const uint8_t before = TileValue(tiles(x - dx, y - dy));
            const uint8_t after = TileValue(tiles(x + dx, y + dy));
            const int typeBefore = GetTileTerrainType(before);
            const int typeAfter = GetTileTerrainType(after);
            if (type < 0 || typeBefore < 0 || typeAfter < 0)
                continue;
            if (Priority(type) < Priority(typeBefore) && Priority(type) < Priority(typeAfter)) {
                const uint8_t tile = Priority(typeBefore) < Priority(typeAfter) ? before : after;
                word = static_cast<uint16_t>((word & 0xFF00) | tile);
                changed = true;
            }
        }
    }
    return changed;
}

void CTerrainTileSolver::SetMicroTextureStates(CTileGrid& tiles, const SIntRect& tilesRect) {
    for (int y = tilesRect.y1; y < tilesRect.y2; ++y) {
        for (int x = tilesRect.x1; x < tilesRect.x2; ++x) {
            uint16_t& word = tiles(x, y);
            SetState(word, HasMicroTexture(TileValue(word)) ? MICRO_TEXTURE : NO_MICRO_TEXTURE);
        }
    }
}

void CTerrainTileSolver::PlacePatchCrosses(CTileGrid& tiles, const SIntRect& patch, const SIntRect& map,
                                           SPatchCrossLists& lists) {
    for (int y = patch.y1; y < patch.y2; ++y) {
        for (int x = patch.x1; x < patch.x2; ++x)
            PlaceCellCrosses(tiles, x, y, map, lists);
    }
}

uint8_t CTerrainTileSolver::GetNeighbourPattern(const CTileGrid& tiles, int x, int y, int type,
                                                const SIntRect& map) {
    const int cellType = GetTileTerrainType(TileValue(tiles(x, y)));
    if (type < 0 || cellType < 0 || Priority(type) <= Priority(cellType))
        return 0;
    uint8_t pattern = 0;
    for (int bit = 0; bit < 8; ++bit) {
        int nx = 0;
        int ny = 0;
        NeighbourCell(x, y, PATTERN_NEIGHBOURS[bit], map, nx, ny);
        if (GetTileTerrainType(TileValue(tiles(nx, ny))) == type)
            pattern = static_cast<uint8_t>(pattern | (1u << bit));
    }
    return pattern;
}

bool CTerrainTileSolver::ChooseVariant(int type, int kind, uint8_t& variant) const {
    const int crossIndex = oTileset.terrtypes[static_cast<size_t>(type)].crosset;
    if (crossIndex < 0 || static_cast<size_t>(crossIndex) >= oCrosset.crosses.size())
        return false;
    const std::vector<SCrossTileTypeDesc>& crossTiles =
        oCrosset.crosses[static_cast<size_t>(crossIndex)].crosstiles;
    if (static_cast<size_t>(kind) >= crossTiles.size())
        return false;
    const STileIndexDesc* chosen = ChooseTileVariant(crossTiles[static_cast<size_t>(kind)].tiles);
    if (chosen == nullptr)
        return false;
    variant = static_cast<uint8_t>(chosen->index & 0xFF);
    return true;
}

void CTerrainTileSolver::PlaceCellCrosses(CTileGrid& tiles, int x, int y, const SIntRect& map,
                                          SPatchCrossLists& lists) {
    vCellCrosses.clear();
    const int cellType = GetTileTerrainType(TileValue(tiles(x, y)));
    if (cellType < 0)
        return;

    // The higher types among the eight neighbours, lowest priority first;
    // equal priorities keep ascending type order.
    std::array<int, std::size(PATTERN_NEIGHBOURS)> higher{};
    size_t higherCount = 0;
    for (const SNeighbourOffset& offset : PATTERN_NEIGHBOURS) {
        int nx = 0;
        int ny = 0;
        NeighbourCell(x, y, offset, map, nx, ny);
        const int type = GetTileTerrainType(TileValue(tiles(nx, ny)));
        const std::span<const int> found(higher.data(), higherCount);
        if (type >= 0 && Priority(type) > Priority(cellType) &&
            std::find(found.begin(), found.end(), type) == found.end())
            higher[higherCount++] = type;
    }
    if (higherCount == 0)
        return;
    // Bounded by the array in plain sight, so that the optimiser knows the
    // sort never reaches past it.
    const std::span<int> sorted(higher.data(), std::min(higherCount, higher.size()));
    std::sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        return Priority(a) != Priority(b) ? Priority(a) < Priority(b) : a < b;
    });

    for (const int type : sorted) {
        const uint8_t pattern = GetNeighbourPattern(tiles, x, y, type, map);
        for (const auto& group : CROSS_GROUPS) {
            for (int kind : group) {
                const SCrossKind& cross = KINDS[kind];
                if ((pattern & cross.mask) != cross.value)
                    continue;
                int sx = 0;
                int sy = 0;
                NeighbourCell(x, y, PATTERN_NEIGHBOURS[cross.source], map, sx, sy);
                uint8_t variant = 0;
                if (ChooseVariant(type, kind, variant)) {
                    vCellCrosses.push_back({static_cast<uint8_t>(x % 16), static_cast<uint8_t>(y % 16),
                                            TileValue(tiles(sx, sy)), variant, CROSS_PLAIN});
                }
                break;
            }
        }
    }
    if (vCellCrosses.empty())
        return;

    bool allMicroTextured = TypeHasMicroTexture(cellType);
    bool anyMicroTextured = false;
    for (const SCrossInfo& cross : vCellCrosses) {
        const bool microTextured = HasMicroTexture(cross.tile);
        allMicroTextured = allMicroTextured && microTextured;
        anyMicroTextured = anyMicroTextured || microTextured;
    }
    if (allMicroTextured) {
        lists.baseCrosses.insert(lists.baseCrosses.end(), vCellCrosses.begin(), vCellCrosses.end());
        lists.noiseCrosses.push_back(
            {static_cast<uint8_t>(x % 16), static_cast<uint8_t>(y % 16), 0, 0, CROSS_NOISE});
        SetState(tiles(x, y), NOISE_CROSSED);
    } else if (anyMicroTextured) {
        if (lists.layerCrosses.size() < vCellCrosses.size())
            lists.layerCrosses.resize(vCellCrosses.size());
        for (size_t k = 0; k < vCellCrosses.size(); ++k) {
            SCrossInfo cross = vCellCrosses[k];
            if (HasMicroTexture(cross.tile))
                cross.flags = CROSS_MICRO_TEXTURED;
            lists.layerCrosses[k].push_back(cross);
        }
    } else {
        lists.baseCrosses.insert(lists.baseCrosses.end(), vCellCrosses.begin(), vCellCrosses.end());
    }
}

void CTerrainTileSolver::StorePatchCrosses(STerrainPatchInfo& patch, const SPatchCrossLists& lists) {
    patch.BaseCrosses = lists.baseCrosses;
    patch.LayerCrosses = lists.layerCrosses;
    patch.NoiseCrosses = lists.noiseCrosses;
}
