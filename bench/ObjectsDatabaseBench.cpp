// Loading a database of 2,000 descriptions: from "objects.xml" (which also
// writes the cache) and from a current cache "objects.gdb", beside the floors
// of each: bare pugixml parsing and walking the same XML, and reading the
// cache's bytes from disk. The cache exists to load several times faster than
// the XML.

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/KavioBinding.h"
#include "bench/RatioReporter.h"
#include "game/database/IObjectsDB.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int DESCRIPTIONS = 2000;
// The two lists have lengths 4 and 7, so the pairs of types repeat after 28 items. Item 30 takes
// VISUAL_TYPES[2], "effect", and GAME_TYPES[2], "object".
const char* const VISUAL_TYPES[] = {"sprite", "mesh", "effect", "nonvisual"};
const char* const GAME_TYPES[] = {"unit", "building", "object", "terraobj", "fence", "squad", "sound"};

// The text is joined without escaping, so names added here must hold no XML markup characters. The
// element names are the ones BM_PugixmlParseAndWalk steps through.
std::string ObjectsText() {
    std::string xml = "<?xml version=\"1.0\"?>\n<ObjectDB>\n<Objects>\n";
    for (int i = 0; i < DESCRIPTIONS; ++i)
        xml += "<item><name>Object number " + std::to_string(i) + "</name><path>Objects\\Family" +
               std::to_string(i % 40) + "\\Object" + std::to_string(i) + "</path><type>" +
               VISUAL_TYPES[i % 4] + "</type><game_type>" + GAME_TYPES[i % 7] + "</game_type></item>\n";
    return xml + "</Objects>\n</ObjectDB>\n";
}

// A data folder holding "objects.xml", mounted as the main data storage.
class CBenchData {
public:
    CBenchData() {
        // The file is written first, so the storage is never mounted without it.
        oFolder.Write("objects.xml", ObjectsText());
        CRefPtr<IDataStorage> storage =
            GetKavioBinding().pSLS->CreateStorage((oFolder.Windows() + "\\").c_str(), 0, STORAGE_TYPE_FOLDER);
        GetKavioBinding().pSingleton->Register(0, storage);
    }
    // This body runs before oFolder is destroyed, so the storage is unregistered while its folder
    // object still lives.
    ~CBenchData() { GetKavioBinding().pSingleton->Remove(0); }

    std::filesystem::path Cache() const { return oFolder.Path() / "objects.gdb"; }
    std::string Read(const char* name) const { return oFolder.Read(name); }

private:
    CTempFolder oFolder;
};

CBenchData& Data() {
    // Built on the first call and kept until the program ends, so the benchmarks share one folder
    // and one cache file.
    static CBenchData data;
    return data;
}

void BM_DatabaseFromXML(benchmark::State& state) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, a later pass could find the cache written by the pass before and time the
        // wrong path. On the first pass there may be no file, which remove() accepts. The deletion
        // itself stays off the clock.
        std::filesystem::remove(Data().Cache());
        state.ResumeTiming();
        database->Load();
        benchmark::DoNotOptimize(database->GetNumDescs());
    }
}
BENCHMARK(BM_DatabaseFromXML)->Unit(benchmark::kMillisecond);

void BM_DatabaseFromCache(benchmark::State& state) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    database->Load();  // writes the cache that every pass then reads
    for (auto _ : state) {
        database->Load();
        benchmark::DoNotOptimize(database->GetNumDescs());
    }
}
BENCHMARK(BM_DatabaseFromCache)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseAndWalk(benchmark::State& state) {
    // Read once before the loop, so that no disk access is timed.
    const std::string text = Data().Read("objects.xml");
    for (auto _ : state) {
        // A new document each pass puts both building and freeing the tree on the clock.
        // load_buffer parses a copy, so the text stays intact for the next pass.
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        // Summing the lengths makes the walk touch each value, and gives the optimiser a result it
        // can't drop.
        size_t bytes = 0;
        for (pugi::xml_node item : doc.document_element().child("Objects").children("item"))
            for (pugi::xml_node key : item.children())
                bytes += std::strlen(key.text().get());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_PugixmlParseAndWalk)->Unit(benchmark::kMillisecond);

void BM_ReadCacheBytes(benchmark::State& state) {
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    // Leaves a current cache on disk before the file is opened in the loop.
    database->Load();
    for (auto _ : state) {
        std::ifstream in(Data().Cache(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_ReadCacheBytes)->Unit(benchmark::kMillisecond);

// The names repeat the benchmark functions' names, under which the library registers them, so
// renaming a function means changing its string here too.
constexpr SBenchRatio RATIOS[] = {
    {"database from XML, times pugixml alone", "BM_DatabaseFromXML", "BM_PugixmlParseAndWalk",
     ERatioOf::CPU_TIME},
    {"database from XML over database from its cache", "BM_DatabaseFromXML", "BM_DatabaseFromCache",
     ERatioOf::CPU_TIME},
    {"database from its cache, times reading the cache's bytes", "BM_DatabaseFromCache", "BM_ReadCacheBytes",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
