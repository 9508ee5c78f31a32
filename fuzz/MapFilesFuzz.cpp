// Reads arbitrary bytes as a whole map file, packed (the map as chunk 1 and
// its quick-load description as chunk 2 of the saver's root) and as XML (the
// map's members in "base" and the description in "QuickLoadMapInfo"), checks
// what every read map must hold after its fixes and that its lists and grids
// stay within what the bytes hold, and writes what it read back in both
// forms; each read has the budget the map loader gives its reads. Roads and
// rivers that name the description "input" read the input itself as that
// description, so the description reader is fuzzed too.

#include <cstddef>
#include <cstdint>

#include "base/KavioBinding.h"
#include "base/ReadBudget.h"
#include "game/map/info/MapInfo.h"
#include "game/map/info/QuickLoadMapInfo.h"
#include "game/map/serial/SaverForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// A read map indexes its season tables safely, has its defaults and no road
// that nothing can pass; only a map that was read has its folder filled in.
void CheckFixes(const CMapInfo& map, bool read) {
    if (map.Season < 0 || map.Season >= SEASON_COUNT || (read && map.SeasonFolder.empty()) ||
        map.Diplomacies.empty() || map.UnitCreations.Units.size() < 2 || map.AIGeneral.Sides.empty() ||
        map.PlayerCameraAnchors.empty() || map.UnitCreations.Units.size() > MAX_UNIT_CREATIONS)
        __builtin_trap();
    for (const SVectorStripeObject& road : map.Terrain.Roads)
        if (road.Passability == 0.0f)
            __builtin_trap();
    for (const SUnitCreationInfo& side : map.UnitCreations.Units)
        if (side.Aviation.Aircrafts.size() > MAX_AIRCRAFT_SLOTS)
            __builtin_trap();
}

// A read description lists no more parties than a map has sides.
void CheckQuickFixes(const SQuickLoadMapInfo& quick) {
    if (quick.Parties.size() > MAX_UNIT_CREATIONS)
        __builtin_trap();
}

// Grids that the input sized but did not fill, and lists that took more of
// the read's budget than the input's bytes add to it, are left unwritten:
// writing millions of default elements tells nothing and only slows the run.
void WriteBack(CMapInfo& map, SQuickLoadMapInfo& quick, size_t inputSize, const CReadBudget& budget) {
    const STerrainInfo& terrain = map.Terrain;
    if (terrain.patches.Count() + terrain.tiles.Count() + terrain.Altitudes.Count() > inputSize ||
        budget.GetCharged() > CReadBudget::BYTES_PER_BYTE_READ * static_cast<int64_t>(inputSize))
        return;
    Save([&](IStructureSaver* saver) {
        SerializeRecord(saver, MAP_FILE_CHUNK_MAP, map);
        SerializeRecord(saver, MAP_FILE_CHUNK_QUICK_LOAD, quick);
    });
    WriteTree([&](IDataTree* tree) {
        map.SerializeTree(tree);
        SerializeTreeRecord(tree, QUICK_LOAD_ELEMENT, quick);
    });
}

// The main data storage, in memory, made at the first input; the registry
// holds it.
IDataStorage* InputStorage() {
    static IDataStorage* const storage = [] {
        CRefPtr<IDataStorage> memory = GetKavioBinding().pSLS->CreateStorage(
            "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, memory.Get());
        return memory.Get();
    }();
    return storage;
}

void OfferInputAsDescription(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream =
        InputStorage()->CreateStream("input.xml", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    stream->Write(data, static_cast<int>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    OfferInputAsDescription(data, size);
    // As the map loader does, each read may create in lists no more than
    // the input's bytes stand for; a map that claims more is refused.
    try {
        CMapInfo map;
        SQuickLoadMapInfo quick;
        CReadBudget budget(static_cast<int64_t>(size));
        CRefPtr<IStructureSaver> saver = Open(Bytes(data, data + size));
        const bool stored = saver->StartChunk(MAP_FILE_CHUNK_MAP);
        if (stored)
            saver->FinishChunk();
        SerializeRecord(saver.Get(), MAP_FILE_CHUNK_MAP, map);
        SerializeRecord(saver.Get(), MAP_FILE_CHUNK_QUICK_LOAD, quick);
        CheckFixes(map, stored);
        // Every diplomacy and party came from the input.
        if (quick.Diplomacies.size() > size || quick.Parties.size() > size)
            __builtin_trap();
        CheckQuickFixes(quick);
        WriteBack(map, quick, size, budget);
    } catch (const CReadBudgetExceeded&) {
    }
    try {
        CMapInfo map;
        SQuickLoadMapInfo quick;
        CReadBudget budget(static_cast<int64_t>(size));
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, MAP_ROOT_ELEMENT);
        map.SerializeTree(tree);
        CheckFixes(map, true);
        // Every grid element stands on an item or on hex digits of the input.
        const STerrainInfo& terrain = map.Terrain;
        if (terrain.patches.Count() + terrain.tiles.Count() + terrain.Altitudes.Count() > size)
            __builtin_trap();
        SerializeTreeRecord(tree.Get(), QUICK_LOAD_ELEMENT, quick);
        CheckQuickFixes(quick);
        WriteBack(map, quick, size, budget);
    } catch (const _com_error&) {
        // A document that does not parse; the map loaders report the failure.
    } catch (const CReadBudgetExceeded&) {
    }
    return 0;
}
