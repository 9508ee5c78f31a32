// The tile step of a terrain update (smoothing, then the crosses of every
// patch) over a whole map of 16 by 16 patches and over one patch in its
// middle, with the time per tile. The map is blobs of three terrain types
// with four variants per cross, smoothed once before timing, so every run
// does the work of updating an unchanged map: one smoothing pass and all
// its crosses.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/map/tiles/TerrainUpdate.h"
#include "platform/crt/Rand.h"
#include "tests/game/map/tiles/TileFixtures.h"

using namespace NTileFixtures;

namespace {

constexpr int MAP_PATCHES = 16;

struct SBenchTerrain {
    STerrainInfo terrain;
    STilesetDesc tileset = MakeTileset({true, true, false, true});
    SCrossetDesc crosset = MakeCrosset();

    SBenchTerrain() {
        const int tiles = MAP_PATCHES * 16;
        std::vector<std::string> rows(tiles, std::string(tiles, '.'));
        for (int y = 0; y < tiles; ++y) {
            for (int x = 0; x < tiles; ++x)
                rows[y][x] = ".GR"[((x / 5) * 7 + (y / 4) * 13 + (x * y) / 37) % 3];
        }
        terrain = MakeTerrain(MAP_PATCHES, MAP_PATCHES, rows);
        for (SCrossDesc& cross : crosset.crosses) {
            for (SCrossTileTypeDesc& tile : cross.crosstiles)
                tile.tiles = {{40, 0.0f, 25.0f}, {41, 25.0f, 50.0f}, {42, 50.0f, 75.0f}, {43, 75.0f, 100.0f}};
        }
        NCrt::srand(1);
        UpdateTerrainTiles(terrain, {0, 0, MAP_PATCHES, MAP_PATCHES}, tileset, crosset);
    }
};

void RunUpdate(benchmark::State& state, const SIntRect& patches) {
    SBenchTerrain bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(UpdateTerrainTiles(bench.terrain, patches, bench.tileset, bench.crosset));
    const double tiles = 256.0 * (patches.x2 - patches.x1) * (patches.y2 - patches.y1);
    state.counters["per_tile"] = benchmark::Counter(
        tiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateTerrainTilesWholeMap(benchmark::State& state) {
    RunUpdate(state, {0, 0, MAP_PATCHES, MAP_PATCHES});
}
BENCHMARK(BM_UpdateTerrainTilesWholeMap)->Unit(benchmark::kMillisecond);

void BM_UpdateTerrainTilesOnePatch(benchmark::State& state) { RunUpdate(state, {7, 7, 8, 8}); }
BENCHMARK(BM_UpdateTerrainTilesOnePatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
