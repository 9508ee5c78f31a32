// Reading and writing a whole map of 16 by 16 patches (the sample map's
// contents spread over 256 tiles a side): packed through the structure saver
// and as XML through the data tree, beside the structure saver alone reading
// the same bytes as one block and pugixml alone parsing and walking the same
// text.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

#include "bench/RatioReporter.h"
#include "game/map/serial/SaverForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tools/maps/SampleMap.h"

namespace {

// Used for both sides of the map, so the work grows with its square: 16 gives 256 patches, 32
// would give 1024.
constexpr int PATCHES = 16;

// Built on the first call and then shared by reference. It is not const because the same
// serialising calls serve reading and writing and take a mutable record; the write benchmarks pass
// this very object.
CMapInfo& Map() {
    static CMapInfo map = MakeSampleMap(PATCHES, PATCHES);
    return map;
}

// Works in both directions, whatever its name: the saver's mode decides whether the records are
// stored or filled. One chunk order thus serves writer and reader, and a chunk added here changes
// both.
void SaveMapFile(IStructureSaver* saver, CMapInfo& map, SQuickLoadMapInfo& quick) {
    SerializeRecord(saver, MAP_FILE_CHUNK_MAP, map);
    SerializeRecord(saver, MAP_FILE_CHUNK_QUICK_LOAD, quick);
}
// Also fills the records when the tree was opened for reading, as BM_MapReadXML does. The map's
// fields go straight onto the tree it is given, while the quick-load record gets an element of its
// own.
void WriteMapFile(IDataTree* tree, CMapInfo& map, SQuickLoadMapInfo& quick) {
    map.SerializeTree(tree);
    SerializeTreeRecord(tree, QUICK_LOAD_ELEMENT, quick);
}

// Packed once per process. Callers fetch it before their timed loop, so neither building the map
// nor packing it counts as reading.
const Bytes& PackedBytes() {
    static const Bytes bytes = [] {
        SQuickLoadMapInfo quick = MakeSampleQuickLoad(Map());
        return Save([&](IStructureSaver* saver) { SaveMapFile(saver, Map(), quick); });
    }();
    return bytes;
}

const std::string& XMLText() {
    static const std::string text = [] {
        SQuickLoadMapInfo quick = MakeSampleQuickLoad(Map());
        return WriteTree([&](IDataTree* tree) { WriteMapFile(tree, Map(), quick); });
    }();
    return text;
}

void BM_MapReadPacked(benchmark::State& state) {
    const Bytes& bytes = PackedBytes();
    for (auto _ : state) {
        CMapInfo map;
        SQuickLoadMapInfo quick;
        // The temporary saver lives until the end of this statement, so it outlasts the call that
        // reads from it.
        SaveMapFile(Open(bytes).Get(), map, quick);
        benchmark::DoNotOptimize(map.Terrain.Altitudes.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MapReadPacked)->Unit(benchmark::kMillisecond);

void BM_SaverAloneReadSameBytes(benchmark::State& state) {
    const Bytes& bytes = PackedBytes();
    // Kept outside the loop so that its memory is reused: after the first pass the resize finds
    // the same length and changes nothing.
    std::string block;
    for (auto _ : state) {
        CRefPtr<IStructureSaver> saver = Open(bytes);
        block.resize(static_cast<size_t>(saver->GetChunkLength(MAP_FILE_CHUNK_MAP)));
        saver->DataChunk(MAP_FILE_CHUNK_MAP, block.data(), static_cast<int>(block.size()));
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaverAloneReadSameBytes)->Unit(benchmark::kMillisecond);

void BM_MapWritePacked(benchmark::State& state) {
    SQuickLoadMapInfo quick = MakeSampleQuickLoad(Map());
    // Each pass writes the same records, so the size of the last output times the iterations gives
    // the total bytes.
    size_t written = 0;
    for (auto _ : state)
        written = Save([&](IStructureSaver* saver) { SaveMapFile(saver, Map(), quick); }).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_MapWritePacked)->Unit(benchmark::kMillisecond);

void BM_MapReadXML(benchmark::State& state) {
    const std::string& text = XMLText();
    // Made once, as pugixml is given its bytes: a reading tree never writes.
    CRefPtr<IDataStream> stream = MemoryStream(text);
    for (auto _ : state) {
        // All passes share one stream, so each has to go back to the beginning before the tree
        // reads it.
        stream->Seek(0, SEEK_ORIGIN_BASE);
        CRefPtr<IDataTree> tree = CreateDataTreeXML(stream, DTM_READ, MAP_ROOT_ELEMENT);
        CMapInfo map;
        SQuickLoadMapInfo quick;
        WriteMapFile(tree, map, quick);
        benchmark::DoNotOptimize(map.Terrain.Altitudes.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MapReadXML)->Unit(benchmark::kMillisecond);

// Every element's attributes and text, as a reader of the whole map visits them.
size_t Walk(const pugi::xml_node& node) {
    // The copy makes the walk touch every character. Attributes are converted to integers and add
    // one when not zero: "5" and "0" together add 1.
    size_t seen = std::string(node.text().get()).size();
    for (const pugi::xml_attribute& attribute : node.attributes())
        seen += static_cast<size_t>(attribute.as_int() != 0);
    for (const pugi::xml_node& child : node.children())
        seen += Walk(child);
    return seen;
}

void BM_PugixmlAloneParseAndWalkSameText(benchmark::State& state) {
    const std::string& text = XMLText();
    for (auto _ : state) {
        pugi::xml_document doc;
        // Parses a private copy, leaving the shared text intact for the next pass.
        doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(Walk(doc.child(MAP_ROOT_ELEMENT)));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlAloneParseAndWalkSameText)->Unit(benchmark::kMillisecond);

void BM_MapWriteXML(benchmark::State& state) {
    SQuickLoadMapInfo quick = MakeSampleQuickLoad(Map());
    size_t written = 0;
    for (auto _ : state)
        written = WriteTree([&](IDataTree* tree) { WriteMapFile(tree, Map(), quick); }).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}
BENCHMARK(BM_MapWriteXML)->Unit(benchmark::kMillisecond);

// Benchmarks are paired by name, so renaming a function above means changing its string here. The
// two write benchmarks have no counterpart and appear in no ratio.
constexpr SBenchRatio RATIOS[] = {
    {"packed map read, times the saver alone", "BM_MapReadPacked", "BM_SaverAloneReadSameBytes",
     ERatioOf::CPU_TIME},
    {"XML map read, times pugixml alone", "BM_MapReadXML", "BM_PugixmlAloneParseAndWalkSameText",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
