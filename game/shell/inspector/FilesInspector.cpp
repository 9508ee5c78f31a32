/*
 * Passes the stream names of a storage walk to a list of named entries and saves that list with a
 * game. Lookups by name go through Find, a linear, case-sensitive search, and the same search
 * refuses a second entry of one name in AddEntry and on loading. SerializeEntry serves both
 * directions, so the layout of an entry's chunk is stated once for writing and reading.
 */
#include "game/shell/inspector/FilesInspector.h"

#include <algorithm>

#include "base/SavedReference.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_ENTRIES = 1;
// Inside the entries chunk, one per entry.
constexpr ChunkID CHUNK_ENTRY = 1;
// Inside an entry's chunk.
constexpr ChunkID CHUNK_ENTRY_NAME = 1;
constexpr ChunkID CHUNK_ENTRY_OBJECT = 2;

}  // namespace

bool CFilesInspector::AddEntry(const std::string& name, IFilesInspectorEntry* entry) {
    if (!entry || Find(name) != vEntries.end())
        return false;
    vEntries.push_back({name, entry});
    return true;
}

bool CFilesInspector::RemoveEntry(const std::string& name) {
    const auto place = Find(name);
    if (place == vEntries.end())
        return false;
    vEntries.erase(place);
    return true;
}

IFilesInspectorEntry* CFilesInspector::GetEntry(const std::string& name) {
    const auto place = Find(name);
    // The pointer is borrowed: a caller that needs the entry after its removal must take a
    // reference of its own.
    return place == vEntries.end() ? nullptr : place->entry.Get();
}

bool CFilesInspector::InspectStorage(IDataStorage* storage) {
    CRefPtr<IStorageEnumerator> enumerator = storage ? storage->CreateEnumerator() : nullptr;
    if (!enumerator)
        return false;
    enumerator->Reset("*.*");
    while (enumerator->Next()) {
        const SStorageElementStats* element = enumerator->GetStats();
        if (element->nType != SET_STREAM)
            continue;
        const std::string name = element->pszName;
        // An entry must not add or remove inspector entries from OnFile, since that would
        // invalidate this loop's iterators.
        for (SEntry& entry : vEntries)
            entry.entry->OnFile(name);
    }
    return true;
}

void CFilesInspector::ClearEntries() {
    for (SEntry& entry : vEntries)
        entry.entry->Clear();
}

int CFilesInspector::Serialize(IStructureSaver* saver) {
    const bool reading = saver->IsReading();
    // Emptied before the chunk is looked for, so data without an entries chunk loads as an empty
    // list and not as the previous one.
    if (reading)
        vEntries.clear();
    if (!saver->StartChunk(CHUNK_ENTRIES))
        return 0;
    if (reading) {
        const int count = saver->CountChunks(CHUNK_ENTRY);
        for (int i = 1; i <= count; ++i) {
            // Chunks are counted from one: with three entries, i is 1, 2 and 3, and SerializeEntry
            // opens the chunk chosen here.
            saver->SetChunkCounter(i);
            SEntry entry;
            SerializeEntry(saver, entry);
            if (entry.entry && Find(entry.name) == vEntries.end())
                vEntries.push_back(std::move(entry));
        }
    } else {
        for (SEntry& entry : vEntries)
            SerializeEntry(saver, entry);
    }
    saver->FinishChunk();
    return 0;
}

void CFilesInspector::ClearContents() { vEntries.clear(); }

std::vector<CFilesInspector::SEntry>::iterator CFilesInspector::Find(const std::string& name) {
    return std::find_if(vEntries.begin(), vEntries.end(),
                        [&name](const SEntry& entry) { return entry.name == name; });
}

void CFilesInspector::SerializeEntry(IStructureSaver* saver, SEntry& entry) {
    if (!saver->StartChunk(CHUNK_ENTRY))
        return;
    SerializeChunk(saver, CHUNK_ENTRY_NAME, entry.name);
    SerializeObjectRef(saver, CHUNK_ENTRY_OBJECT, entry.entry);
    saver->FinishChunk();
}
