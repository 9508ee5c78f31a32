// A typical random map (8 by 8 patches, 3 by 3 nodes joined in a path by
// roads and rivers, two field sets that lay tiles, trees and heights) made
// by the generator from the data-set tool's set, with its seed, packed map,
// script and DDS minimap pictures written. Every stage's time is read from
// the generator's own stage lines and counted per map.
//
// Two stages stand beside a plain loop doing their irreducible work, timed
// between the maps of the same run:
// - the fill beside the depth of every tile centre and every half-tile cell
//   centre of each area's rows, measured to the area's outline and holes,
//   roughened by the generator as its fill does, through the same outline
//   index the fill measures with;
// - the minimap beside a 3 by 3 integer filter over seven layer images of
//   the minimap's size, each made just before it is filtered, stb's resizer
//   bringing an image of that size to each picture's size as the minimap
//   resizes its stack (the same call, filter and edges), and libsquish
//   compressing the two pictures the generator wrote (read back from a TGA
//   creation of the same seed).
//
// The largest map the generator accepts (MAX_MAP_PATCHES a side, the same
// set and nodes) is timed the same way, whole, by its own line, which runs
// only when asked for by name (LARGEST_MAP_LINE): it takes minutes.

#include <benchmark/benchmark.h>

#include <squish.h>
#include <stb_image_resize.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/TileConstants.h"
#include "bench/RatioReporter.h"
#include "game/map/terrain/TerrainInfo.h"
#include "game/mapgen/RandomMap.h"
#include "game/mapgen/creation/Stages.h"
#include "game/mapgen/fill/RegionDistance.h"
#include "game/mapgen/fill/RowSpans.h"
#include "game/mapgen/minimap/LayerSet.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "outside/image/RGBABytes.h"
#include "tests/game/mapgen/creation/RandomMapServices.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

constexpr const char* FINAL_MAP = "benchmark";
constexpr const char* MISSION_PICTURE = "maps\\benchmark_mission";
constexpr int GRAPH = 0;
constexpr int ANGLE = 0;
constexpr int DDS_PICTURES = 1;
constexpr int TGA_PICTURES = 0;
constexpr std::string_view STAGE_PREFIX = "CreateRandomMap. ";
constexpr std::string_view STAGE_SUFFIX = " ms";
constexpr const char* FILL_STAGE = "Fill polygons";
constexpr const char* MINIMAP_STAGE = "Create minimap image";
constexpr int DXT1 = squish::kDxt1;
constexpr int ALPHA_CHANNEL = 3;
constexpr const char* LARGEST_MAP_LINE = "BM_CreateLargestRandomMap";

using CClock = std::chrono::steady_clock;

double MillisecondsSince(CClock::time_point start) {
    return std::chrono::duration<double, std::milli>(CClock::now() - start).count();
}

// The depths of the centres of a grid's cells in the region's rows.
float SumCellDepths(const SAreaOutlines& outlines, float cellSize, int sizeX, int sizeY) {
    CAreaDistance area({outlines.region, outlines.holes});
    float sum = 0;
    VisitRegionCells(outlines.region, cellSize, sizeX, sizeY,
                     [&](int column, int row) { sum += area.Get(GetCellCentre(column, row, cellSize)); });
    return sum;
}

// 3 by 3 binomial weights, each channel on its own.
void FilterImage(const std::vector<uint32_t>& source, int width, int height, std::vector<uint32_t>& target) {
    constexpr uint32_t WEIGHTS[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            uint32_t sums[4] = {};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint32_t pixel = source[static_cast<size_t>((y + dy) * width + x + dx)];
                    const uint32_t weight = WEIGHTS[dy + 1][dx + 1];
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += (pixel >> (8 * channel) & 0xFF) * weight;
                }
            }
            uint32_t filtered = 0;
            for (int channel = 0; channel < 4; ++channel)
                filtered |= (sums[channel] >> 4) << (8 * channel);
            target[static_cast<size_t>(y * width + x)] = filtered;
        }
    }
}

struct SPicture {
    int side = 0;
    std::vector<uint8_t> rgba;
};

class CRandomMapBench : protected CRandomMapServices {
public:
    explicit CRandomMapBench(const SRandomMapDataShape& shape) {
        oMission = MakeRandomMapMission(FINAL_MAP, MISSION_PICTURE);
        bReady = MountRandomMapData(shape) && MeasureAreas() && ReadPictures();
    }

    bool Ready() const { return bReady; }

    // Every map starts from the same states, so every map is the same map.
    bool CreateMap(int ddsFormat) {
        Reseed();
        return CreateRandomMap(&oMission, RANDOM_MAP_CONTEXT, 0, GRAPH, ANGLE, true, ddsFormat, nullptr,
                               nullptr);
    }

    // Every tile and half-tile centre of an area's rows, measured to the
    // area's outline and holes.
    float PlainFillDistances() const {
        float sum = 0;
        for (const SAreaOutlines& area : vAreas) {
            sum += SumCellDepths(area, fMapCellSize, nTilesX, nTilesY);
            sum += SumCellDepths(area, fMapCellSize / 2, 2 * nTilesX, 2 * nTilesY);
        }
        return sum;
    }

    // Milliseconds of the filter, the resizes and the compression. Each layer image is
    // made, untimed, just before it is filtered, so that one layer and the
    // filter's output are held, and only while this runs: at the largest
    // size seven held layers would be most of the process's memory.
    double PlainMiniMapFloor() {
        const size_t pixels = static_cast<size_t>(nLayerSide) * static_cast<size_t>(nLayerSide);
        std::vector<uint32_t> layer(pixels);
        std::vector<uint32_t> filtered(pixels);
        double milliseconds = 0;
        for (size_t index = 0; index < MINIMAP_LAYER_COUNT; ++index) {
            MakeLayerImage(index, layer);
            const CClock::time_point start = CClock::now();
            FilterImage(layer, nLayerSide, nLayerSide, filtered);
            benchmark::DoNotOptimize(filtered.data());
            milliseconds += MillisecondsSince(start);
        }
        const CClock::time_point start = CClock::now();
        for (const SPicture& picture : vPictures) {
            // The minimap resizes its stack only to a picture of another size.
            if (picture.side != nLayerSide)
                ResizeToPicture(filtered, picture.side);
        }
        for (const SPicture& picture : vPictures) {
            vBlocks.resize(
                static_cast<size_t>(squish::GetStorageRequirements(picture.side, picture.side, DXT1)));
            squish::CompressImage(picture.rgba.data(), picture.side, picture.side, vBlocks.data(), DXT1);
        }
        benchmark::DoNotOptimize(vBlocks.data());
        return milliseconds + MillisecondsSince(start);
    }

    // The minimap resizes its stack to each picture's size with the filter
    // its terrain layer names, stb's default for the data set's layers.
    void ResizeToPicture(const std::vector<uint32_t>& stack, int side) {
        vResized.resize(static_cast<size_t>(side) * static_cast<size_t>(side));
        stbir_resize_uint8_generic(
            reinterpret_cast<const unsigned char*>(stack.data()), nLayerSide, nLayerSide, nLayerSide * 4,
            reinterpret_cast<unsigned char*>(vResized.data()), side, side, side * 4, 4, ALPHA_CHANNEL, 0,
            STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(vResized.data());
    }

    // The stage lines since the last call, taken out of the debug output.
    std::string TakeLog() {
        std::string text = oLog.Text();
        oLog.Clear();
        return text;
    }

private:
    // Runs the generator's stages up to its areas, then roughens each area
    // as the fill would. The first area gets the very outlines of the timed
    // maps; the others, drawn without the fill's draws in between, are
    // roughened alike but not point for point.
    bool MeasureAreas() {
        Reseed();
        auto build = std::make_unique<SRandomMapBuild>();
        build->pMission = &oMission;
        build->sContext = RANDOM_MAP_CONTEXT;
        build->nGraph = GRAPH;
        build->nAngle = ANGLE;
        build->pRandom = pRandom.Get();
        for (bool (*stage)(SRandomMapBuild&) :
             {CreateMapFromTemplate, FillDefaultField, AddTemplatePatches, PlaceUnits, AddLinks, FindAreas}) {
            if (!stage(*build))
                return false;
        }
        nTilesX = build->TilesX();
        nTilesY = build->TilesY();
        for (const CPolygon& area : build->oLayout.GetAreas())
            vAreas.push_back(GetAreaOutlines(*build, area));
        nLayerSide = 2 * nTilesX;
        return nTilesX == nTilesY && !vAreas.empty();
    }

    // Layer `index` of the minimap layers' size, of pixels that change from
    // one to the next.
    static void MakeLayerImage(size_t index, std::vector<uint32_t>& layer) {
        for (size_t i = 0; i < layer.size(); ++i)
            layer[i] = static_cast<uint32_t>((i * 2654435761u) ^ (index << 24));
    }

    // The pictures a map of the same seed writes, before they are compressed.
    bool ReadPictures() {
        if (!CreateMap(TGA_PICTURES))
            return false;
        auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
        for (const std::string& name : {std::string(MISSION_PICTURE), std::string("maps\\") + FINAL_MAP}) {
            const CRefPtr<IDataStream> stream =
                storage->OpenStream((name + ".tga").c_str(), STREAM_ACCESS_READ);
            const CRefPtr<IImage> image = stream ? pImages->LoadTGA(stream) : nullptr;
            if (!image || image->GetWidth() != image->GetHeight())
                return false;
            const size_t pixels =
                static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight());
            vPictures.push_back({image->GetWidth(), NImageFiles::ToRGBA(image->GetPixels(), pixels)});
        }
        return true;
    }

    SMissionStats oMission;
    CDebugOutputCapture oLog;
    bool bReady = false;
    int nTilesX = 0;
    int nTilesY = 0;
    std::vector<SAreaOutlines> vAreas;
    int nLayerSide = 0;
    std::vector<SPicture> vPictures;
    std::vector<uint32_t> vResized;
    std::vector<uint8_t> vBlocks;
};

// Milliseconds by stage, added up from lines "CreateRandomMap. <stage>. <n> ms".
void AddStageTimes(const std::string& log, std::map<std::string, double>& times) {
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view text = line;
        if (!text.starts_with(STAGE_PREFIX) || !text.ends_with(STAGE_SUFFIX))
            continue;
        const size_t number = text.rfind(' ', text.size() - STAGE_SUFFIX.size() - 1);
        const size_t dot = text.rfind('.', number);
        if (number == std::string_view::npos || dot == std::string_view::npos || dot < STAGE_PREFIX.size())
            continue;
        int milliseconds = 0;
        const char* end = text.data() + text.size() - STAGE_SUFFIX.size();
        if (std::from_chars(text.data() + number + 1, end, milliseconds).ptr != end)
            continue;
        times[std::string(text.substr(STAGE_PREFIX.size(), dot - STAGE_PREFIX.size()))] += milliseconds;
    }
}

CRandomMapBench& TypicalBench() {
    static CRandomMapBench bench(TypicalRandomMapShape());
    return bench;
}

CRandomMapBench& LargestBench() {
    static CRandomMapBench bench({{MAX_MAP_PATCHES, MAX_MAP_PATCHES}, TypicalRandomMapShape().nodes});
    return bench;
}

void MeasureRandomMaps(benchmark::State& state, CRandomMapBench& bench) {
    if (!bench.Ready()) {
        state.SkipWithError("the data set or its first map could not be made");
        return;
    }
    bench.TakeLog();
    std::map<std::string, double> stages;
    double plainDistances = 0;
    double plainMiniMap = 0;
    for (auto _ : state) {
        if (!bench.CreateMap(DDS_PICTURES)) {
            state.SkipWithError("CreateRandomMap failed");
            return;
        }
        // The references run between the maps, so that both sides of each
        // ratio see the machine as it was.
        state.PauseTiming();
        AddStageTimes(bench.TakeLog(), stages);
        CClock::time_point start = CClock::now();
        benchmark::DoNotOptimize(bench.PlainFillDistances());
        plainDistances += MillisecondsSince(start);
        plainMiniMap += bench.PlainMiniMapFloor();
        state.ResumeTiming();
    }
    for (const auto& [stage, milliseconds] : stages)
        state.counters[stage + " ms"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["plain distances ms"] =
        benchmark::Counter(plainDistances, benchmark::Counter::kAvgIterations);
    state.counters["plain minimap ms"] = benchmark::Counter(plainMiniMap, benchmark::Counter::kAvgIterations);
    state.counters["fill ratio"] = stages[FILL_STAGE] / plainDistances;
    state.counters["minimap ratio"] = stages[MINIMAP_STAGE] / plainMiniMap;
}
void BM_CreateRandomMap(benchmark::State& state) { MeasureRandomMaps(state, TypicalBench()); }
BENCHMARK(BM_CreateRandomMap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CreateLargestRandomMap(benchmark::State& state) { MeasureRandomMaps(state, LargestBench()); }
BENCHMARK(BM_CreateLargestRandomMap)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr SBenchRatio RATIOS[] = {
    {"typical map fill, times the plain distances", "BM_CreateRandomMap", nullptr, ERatioOf::COUNTER,
     "fill ratio"},
    {"typical map minimap, times the plain minimap", "BM_CreateRandomMap", nullptr, ERatioOf::COUNTER,
     "minimap ratio"},
    {"largest map fill, times the plain distances", LARGEST_MAP_LINE, nullptr, ERatioOf::COUNTER,
     "fill ratio"},
    {"largest map minimap, times the plain minimap", LARGEST_MAP_LINE, nullptr, ERatioOf::COUNTER,
     "minimap ratio"},
};

}  // namespace

int main(int argc, char** argv) {
    const std::string skipLargest = std::string("-") + LARGEST_MAP_LINE;
    return RunRatioBenchmarks(argc, argv, RATIOS, skipLargest.c_str());
}
