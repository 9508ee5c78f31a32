// The whole terrain update (smoothing, the crosses of every patch, the
// heights of a river and a road, the shades) over a map of 16 by 16 patches
// and over one patch in its middle, with the time per tile. The map is blobs
// of three terrain types with four variants per cross on rolling ground,
// smoothed once before timing, so every run does the work of updating an
// unchanged map: one smoothing pass and all its crosses.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/TileConstants.h"
#include "game/map/tiles/TerrainUpdate.h"
#include "platform/crt/Rand.h"
#include "tests/game/map/tiles/TileFixtures.h"

using namespace NTileFixtures;

namespace {

constexpr int MAP_PATCHES = 16;

// A stripe across the map at `y`, a point every 20 units.
SVectorStripeObject Stripe(float y) {
    SVectorStripeObject stripe;
    for (float x = 0.0f; x < MAP_PATCHES * 16 * fMapCellSize; x += 20.0f) {
        SVSOPoint point;
        point.Pos = {x, y, 0.0f};
        stripe.Points.push_back(point);
        stripe.ControlPoints.push_back(point.Pos);
    }
    return stripe;
}

struct SBenchTerrain {
    STerrainInfo terrain;
    STilesetDesc tileset = MakeTileset({true, true, false, true});
    SCrossetDesc crosset = MakeCrosset();
    SSeasonLight light = GetSeasonSunLight(0);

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
        for (int y = 0; y < terrain.Altitudes.GetSizeY(); ++y) {
            for (int x = 0; x < terrain.Altitudes.GetSizeX(); ++x)
                terrain.Altitudes(x, y).Height = static_cast<float>((x * 3 + y * 5) % 17);
        }
        terrain.Rivers = {Stripe(0.0f)};
        terrain.Roads = {Stripe(3000.0f)};
        NCrt::srand(1);
        UpdateTerrainTiles(terrain, {0, 0, MAP_PATCHES, MAP_PATCHES}, tileset, crosset);
    }
};

void RunUpdate(benchmark::State& state, const SIntRect& patches) {
    SBenchTerrain bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            UpdateTerrainRect(bench.terrain, patches, bench.tileset, bench.crosset, bench.light));
    const double tiles = 256.0 * (patches.x2 - patches.x1) * (patches.y2 - patches.y1);
    state.counters["per_tile"] = benchmark::Counter(
        tiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateTerrainRectWholeMap(benchmark::State& state) {
    RunUpdate(state, {0, 0, MAP_PATCHES, MAP_PATCHES});
}
BENCHMARK(BM_UpdateTerrainRectWholeMap)->Unit(benchmark::kMillisecond);

void BM_UpdateTerrainRectOnePatch(benchmark::State& state) { RunUpdate(state, {7, 7, 8, 8}); }
BENCHMARK(BM_UpdateTerrainRectOnePatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
