/*
 * Stacks storages in a list and answers a lookup by asking them in turn until one succeeds. The
 * constructor lays the base layer, and layers with new names go in front of it. Enumeration runs
 * the other way, merging the layers from oldest to newest into one map, which the enumerator then
 * owns, so later changes to the layers do not reach it.
 */
#include "kavio/storage/ModFileSystem.h"

#include <map>
#include <string>
#include <utility>

#include "base/Strings.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/NameMapEnumerator.h"

const char MAIN_BASE_STORAGE[] = "MAIN_BASE_STORAGE";

namespace {

// A null name is read as an empty one, so a second layer added without a name takes the place of
// the first.
std::string LowerName(const char* name) {
    std::string lower = name ? name : "";
    ToLower(lower);
    return lower;
}

// The layers' records by name, in plain byte order.
using CRecords = std::map<std::string, SStorageElementStats>;

// Takes the element's record under its name; a later call for the same name
// replaces it.
void AddRecord(CRecords& records, const SStorageElementStats& element) {
    if (!element.pszName)
        return;
    SStorageElementStats& record = records[element.pszName];
    record = element;
    record.pszName = nullptr;  // pointed into the layer's enumerator
}

// Called at every step of the enumerator. The name pointer is set only here, when the map has
// reached its final owner, and stays good as long as the enumerator lives.
SStorageElementStats ListedRecord(const std::string& name, const SStorageElementStats& record) {
    SStorageElementStats listed = record;
    listed.pszName = name.c_str();
    listed.nType = SET_STREAM;
    return listed;
}

}  // namespace

CModFileSystem::CModFileSystem(const char* path, int /*mode*/) {
    // This reference holds the new storage until the layer has taken its own.
    CRefPtr<IDataStorage> base = new CCommonFileSystem(path, STREAM_ACCESS_READ);
    AddStorage(base, MAIN_BASE_STORAGE);
}

bool CModFileSystem::AddStorage(IDataStorage* storage, const char* name) {
    if (!storage)
        return false;
    const std::string lower = LowerName(name);
    for (SLayer& layer : vLayers) {
        if (layer.sName == lower) {
            // Only the storage is swapped, so the order stands: with MOD above the base, adding
            // the base name again still leaves MOD winning.
            layer.pStorage = storage;
            return true;
        }
    }
    vLayers.push_front({lower, storage});
    return true;
}

bool CModFileSystem::RemoveStorage(const char* name) {
    const std::string lower = LowerName(name);
    return std::erase_if(vLayers, [&](const SLayer& layer) { return layer.sName == lower; }) > 0;
}

bool CModFileSystem::IsExist(const char* name) {
    for (const SLayer& layer : vLayers)
        if (layer.pStorage->IsExist(name))
            return true;
    return false;
}

IDataStream* CModFileSystem::OpenStream(const char* name, int mode) {
    // A layer that fails to open the name does not end the search; the next older one is tried.
    for (const SLayer& layer : vLayers)
        if (IDataStream* stream = layer.pStorage->OpenStream(name, mode))
            return stream;
    return nullptr;
}

bool CModFileSystem::GetStreamStats(const char* name, SStorageElementStats* stats) {
    for (const SLayer& layer : vLayers)
        if (layer.pStorage->GetStreamStats(name, stats))
            return true;
    return false;
}

const char* CModFileSystem::GetName() { return vLayers.empty() ? ".\\" : vLayers.back().pStorage->GetName(); }

IStorageEnumerator* CModFileSystem::CreateEnumerator() {
    CRecords records;
    // Oldest first, so that a newer layer's record replaces an older one's.
    for (auto layer = vLayers.rbegin(); layer != vLayers.rend(); ++layer) {
        CRefPtr<IStorageEnumerator> enumerator = layer->pStorage->CreateEnumerator();
        // A layer may have no enumerator, as the memory storage has none; its names still open but
        // are not listed.
        if (!enumerator)
            continue;
        enumerator->Reset("*.*");
        while (enumerator->Next())
            AddRecord(records, *enumerator->GetStats());
    }
    return new CTNameMapEnumerator<CRecords>(std::move(records), ListedRecord);
}
