/*
 * Converts the per-player tables to and from both file forms. The binary form works on the
 * code-keyed tables directly, walking numbered occurrences of the key and value chunks. The XML
 * form goes through temporary tables keyed by class name: ByName fills them before writing, and
 * ByCode turns them back after reading. Both replace the caller's tables only once the outer chunk
 * or container is found.
 */
#include "game/mapgen/records/PlaceHolders.h"

#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/UnitClassNames.h"
#include "game/mapgen/records/WeightVectorForms.h"

namespace {

// Counts only directly inside the outer chunk; the key chunks of a table lie one level deeper, so
// their numbers do not clash with it.
constexpr ChunkID CHUNK_PLAYER = 1;

using CNamedPlaceHolderTable = std::map<std::string, CTWeightVector<std::string>>;

// Every code is read before any list, so a list stored before its code's
// chunk still pairs with that code.
void ReadTable(IStructureSaver* saver, CPlaceHolderTable& table) {
    table.clear();
    // The number of keys alone decides how many entries are read; value chunks beyond it are
    // ignored.
    std::vector<int32_t> codes(static_cast<size_t>(saver->CountChunks(CHUNK_MAP_KEY)));
    for (size_t i = 0; i < codes.size(); ++i) {
        // Occurrences count from 1, so entry 0 reads occurrence 1. The counter is set anew for
        // each chunk, because the two loops visit the same entries separately.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SerializeChunk(saver, CHUNK_MAP_KEY, codes[i]);
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        // Indexing creates the entry. For codes 7, 9, 7 the third list is read into the entry the
        // first one made, and the table ends with two entries.
        SerializeWeightVector(saver, CHUNK_MAP_VALUE, table[codes[i]]);
    }
}

void WriteTable(IStructureSaver* saver, CPlaceHolderTable& table) {
    for (auto& [code, units] : table) {
        // A map's keys are const, while the form takes a variable it could also read into.
        int32_t stored = code;
        SerializeChunk(saver, CHUNK_MAP_KEY, stored);
        SerializeWeightVector(saver, CHUNK_MAP_VALUE, units);
    }
}

// Should two codes share a name, the higher one's list stays, as the map is walked in ascending
// order.
std::vector<CNamedPlaceHolderTable> ByName(const std::vector<CPlaceHolderTable>& tables) {
    std::vector<CNamedPlaceHolderTable> named(tables.size());
    for (size_t i = 0; i < tables.size(); ++i)
        for (const auto& [code, units] : tables[i])
            named[i][UnitClassName(code)] = units;
    return named;
}

// Several unknown names fall together on code -1; the one that sorts last leaves its list there.
std::vector<CPlaceHolderTable> ByCode(const std::vector<CNamedPlaceHolderTable>& named) {
    std::vector<CPlaceHolderTable> tables(named.size());
    for (size_t i = 0; i < named.size(); ++i)
        for (const auto& [name, units] : named[i])
            tables[i][UnitClassCode(name)] = units;
    return tables;
}

}  // namespace

void SerializePlaceHolders(IStructureSaver* saver, ChunkID chunk, std::vector<CPlaceHolderTable>& tables) {
    if (!saver->StartChunk(chunk))
        return;
    if (saver->IsReading()) {
        // Clearing before the resize drops the old tables; resize alone would keep those of the
        // first players.
        tables.clear();
        tables.resize(static_cast<size_t>(saver->CountChunks(CHUNK_PLAYER)));
    }
    for (size_t i = 0; i < tables.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        // A player whose chunk cannot be opened keeps an empty table on reading, so later players
        // keep their index.
        if (!saver->StartChunk(CHUNK_PLAYER))
            continue;
        if (saver->IsReading())
            ReadTable(saver, tables[i]);
        else
            WriteTable(saver, tables[i]);
        saver->FinishChunk();
    }
    saver->FinishChunk();
}

void SerializeTreePlaceHolders(IDataTree* tree, const char* name, std::vector<CPlaceHolderTable>& tables) {
    std::vector<CNamedPlaceHolderTable> named;
    // Only writing needs the names; reading starts from an empty list.
    if (!tree->IsReading())
        named = ByName(tables);
    const auto nameForm = [](IDataTree* itemTree, const char* key, std::string& className) {
        SerializeTreeString(itemTree, key, className);
    };
    const auto unitsForm = [](IDataTree* itemTree, const char* key, CTWeightVector<std::string>& units) {
        SerializeTreeWeightVector(itemTree, key, units);
    };
    const bool present =
        SerializeItems(tree, name, named, [&](IDataTree* itemTree, CNamedPlaceHolderTable& table) {
            SerializeChunk(itemTree, "", table, nameForm, unitsForm);
        });
    // Without the test of `present`, a missing container would replace the tables with an empty
    // list.
    if (present && tree->IsReading())
        tables = ByCode(named);
}
