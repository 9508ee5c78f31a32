#pragma once
// CBasicShare: a table of shared resources keyed by name, the building block
// of every shared-resource manager. The table owns each resource through an
// owning reference (COwnerPtr); callers get plain pointers and take their own
// ordinary references when they keep one. A resource is created and loaded
// on its first Get, travels in saved games as an object reference under its
// name, and leaves the table when the manager clears it: a resource nobody
// else holds is destroyed, one still held elsewhere is cleared (invalid).
//
// Saved form, inside the table's chunk: for every entry, in the table's
// order, the name as the next chunk 1 (narrow string form) and the resource
// as the next chunk 2, which holds the saver's object reference.

#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/SavedStrings.h"
#include "base/StringFormat.h"
#include "base/share/ISharedResource.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"

// How a saved table is read back.
enum SHARE_SERIAL_MODE {
    // The saved table replaces the table; every resource is loaded again.
    SHARE_SERIAL_LOAD = 1,
    // The saved table replaces the table; a resource whose name was already
    // held takes over the loaded contents of the one it replaces.
    SHARE_SERIAL_KEEP_LOADED = 2,
    // The saved entries join the table, replacing those of the same names as
    // in SHARE_SERIAL_KEEP_LOADED; the other entries stay.
    SHARE_SERIAL_MERGE = 3,
};

// What Get does with a resource the table already holds.
enum SHARE_RELOAD_MODE {
    SHARE_RELOAD_NEVER = 1,
    SHARE_RELOAD_ALWAYS = 2,
};

// Chunks of the saved form inside the table's chunk.
constexpr ChunkID CHUNK_SHARE_NAME = 1;
constexpr ChunkID CHUNK_SHARE_RESOURCE = 2;

// The low 24 bits of a count word: the references of both kinds.
constexpr uint32_t REF_COUNT_BITS = 0xFFFFFF;

// `Resource` is the resources' interface (derived from ISharedResource);
// `TYPE_ID` the class identifier the common object factory creates them by.
template <class Resource, int TYPE_ID>
class CBasicShare {
public:
    using Table = std::unordered_map<std::string, COwnerPtr<Resource>>;

    static constexpr size_t INITIAL_ROOM = 100;

    // `chunkID` is the table's chunk in saved games.
    CBasicShare(ChunkID chunkID, std::string fileExtension)
        : nChunkID(chunkID), sFileExtension(std::move(fileExtension)) {
        mTable.reserve(INITIAL_ROOM);
    }
    virtual ~CBasicShare() = default;

    // The resource held under the name (unloaded and loaded again first in
    // SHARE_RELOAD_ALWAYS), else a new one from Create, which the table then
    // holds; null when none could be made. No reference is taken for the caller.
    Resource* Get(const std::string& name) {
        const auto found = mTable.find(name);
        if (found != mTable.end() && found->second) {
            if (nReloadMode == SHARE_RELOAD_ALWAYS) {
                found->second->Unload();
                found->second->Load(1);
            }
            return found->second;
        }
        Resource* created = Create(name);
        if (created != nullptr)
            mTable[name] = created;
        return created;
    }

    // True when the table has an entry of that name, with a resource or not.
    bool Holds(const std::string& name) const { return mTable.contains(name); }

    // Holds the resource under the name, dropping the entry's previous one.
    void Store(const std::string& name, Resource* resource) { mTable[name] = resource; }

    // The name under which the table holds the resource, or null.
    const char* NameOf(const ISharedResource* resource) const {
        for (const auto& [name, held] : mTable) {
            if (held && static_cast<const ISharedResource*>(held.Get()) == resource)
                return name.c_str();
        }
        return nullptr;
    }

    // Calls visit(name, resource) for every entry that holds a resource; the
    // visit must not add or drop entries.
    template <class Visit>
    void ForEach(Visit visit) const {
        for (const auto& [name, resource] : mTable) {
            if (resource)
                visit(name, resource.Get());
        }
    }

    // Calls Unload on every resource held, as before the device they live on
    // is reset.
    void UnloadAll() const {
        ForEach([](const std::string& /*name*/, Resource* resource) { resource->Unload(); });
    }

    // Names every resource after its key again and loads it, as after a reset.
    void ReloadAll() const {
        ForEach([](const std::string& name, Resource* resource) {
            resource->SetSharedResourceName(name.c_str());
            resource->Load(1);
        });
    }

    // Drops the resources held by the table's owning reference alone (count
    // word 4096), destroying them; returns how many went.
    int ClearUnreferenced() {
        int dropped = 0;
        for (auto entry = mTable.begin(); entry != mTable.end();) {
            const bool unreferenced = entry->second && (entry->second->GetRefCount() & REF_COUNT_BITS) ==
                                                           static_cast<uint32_t>(REF_OWNING);
            entry = unreferenced ? mTable.erase(entry) : std::next(entry);
            dropped += unreferenced ? 1 : 0;
        }
        return dropped;
    }

    // Drops every entry; a resource still held elsewhere is cleared and
    // becomes invalid. Returns how many entries went.
    int ClearAll() {
        // Released only once the table is empty again, in case a resource's
        // clearing reaches back into it.
        Table dropped = std::exchange(mTable, Table{});
        mTable.reserve(INITIAL_ROOM);
        return static_cast<int>(dropped.size());
    }

    // Writes the table into its chunk, or reads it back as the serial mode
    // says. A missing chunk reads nothing: the entries stay, and
    // SHARE_SERIAL_LOAD still names and loads each of them again.
    void Serialize(IStructureSaver* saver) {
        if (!saver->IsReading()) {
            if (saver->StartChunk(nChunkID)) {
                WriteTable(saver);
                saver->FinishChunk();
            }
            return;
        }
        std::optional<Table> saved = ReadChunk(saver);
        if (nSerialMode == SHARE_SERIAL_MERGE) {
            if (!saved)
                return;
            // Moved rather than copied, so that a resource saved under many
            // names never holds twice as many owning references meanwhile.
            for (auto& [name, resource] : *saved) {
                if (!resource)
                    continue;
                const auto held = mTable.find(name);
                Adopt(name, resource, held != mTable.end() ? held->second.Get() : nullptr);
                mTable[name] = std::move(resource);
            }
            return;
        }
        // The old table is kept aside, not copied, for the same reason; a
        // missing chunk leaves each resource to replace itself.
        Table previous;
        if (saved)
            previous = std::exchange(mTable, std::move(*saved));
        if (nSerialMode == SHARE_SERIAL_LOAD)
            previous = Table{};
        for (auto& [name, resource] : mTable) {
            if (!resource)
                continue;
            Resource* replaced = nullptr;
            if (nSerialMode != SHARE_SERIAL_LOAD && !saved) {
                replaced = resource;
            } else if (const auto held = previous.find(name); held != previous.end()) {
                replaced = held->second;
            }
            Adopt(name, resource, replaced);
        }
    }

    void SetSerialMode(int mode) { nSerialMode = mode; }
    void SetReloadMode(int mode) { nReloadMode = mode; }
    int GetReloadMode() const { return nReloadMode; }
    const std::string& GetFileExtension() const { return sFileExtension; }

protected:
    // A new resource of that name, loaded, with count 0; null when it cannot
    // be made or loaded. The usual one creates it by TYPE_ID through the
    // common object factory.
    virtual Resource* Create(const std::string& name) {
        ISaveLoadSystem* sls = GetKavioBinding().pSLS;
        IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
        IRefCount* object = factory != nullptr ? factory->CreateObject(TYPE_ID) : nullptr;
        auto* resource = dynamic_cast<Resource*>(object);
        if (resource != nullptr) {
            resource->SetSharedResourceName(name.c_str());
            if (resource->Load(1))
                return resource;
        }
        if (object != nullptr) {
            // Nobody holds it yet: one reference taken and dropped destroys it.
            object->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
            object->Release(REF_ORDINARY, REF_MASK_ORDINARY);
        }
        return nullptr;
    }

private:
    // Names a resource read from a saved game under `name` and gives it data:
    // the loaded contents of the resource it replaces, else its file.
    static void Adopt(const std::string& name, Resource* resource, Resource* replaced) {
        if (replaced != nullptr && replaced != resource)
            resource->SwapData(replaced);
        resource->SetSharedResourceName(name.c_str());
        if (replaced == nullptr)
            resource->Load(1);
    }

    void WriteTable(IStructureSaver* saver) {
        for (auto& [name, resource] : mTable) {
            std::string key = name;
            SerializeStringChunk(saver, CHUNK_SHARE_NAME, key);
            if (saver->StartChunk(CHUNK_SHARE_RESOURCE)) {
                saver->StoreObject(resource);
                saver->FinishChunk();
            }
        }
    }

    // The saved table, or nothing when the table's chunk is missing. Entry i
    // is occurrence i of chunks 1 and 2; a reference to an object of another
    // class reads as no resource, and so does one named by more entries than
    // its count word can hold.
    std::optional<Table> ReadChunk(IStructureSaver* saver) {
        if (!saver->StartChunk(nChunkID))
            return std::nullopt;
        std::vector<std::string> names(static_cast<size_t>(saver->CountChunks(CHUNK_SHARE_NAME)));
        for (size_t i = 0; i < names.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeStringChunk(saver, CHUNK_SHARE_NAME, names[i]);
        }
        Table table;
        table.reserve(INITIAL_ROOM);
        // A resource takes an owning reference per name; past what its count
        // word holds, a name is left without it, to be loaded anew on demand.
        int refused = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            COwnerPtr<Resource>& entry = table[names[i]];
            if (saver->StartChunk(CHUNK_SHARE_RESOURCE)) {
                auto* resource = dynamic_cast<Resource*>(saver->LoadObject());
                if (resource != nullptr && !HasRoomToRead(resource->GetRefCount(), REF_OWNING, 1)) {
                    ++refused;
                    resource = nullptr;
                }
                entry = resource;
                saver->FinishChunk();
            }
        }
        saver->FinishChunk();
        if (refused > 0)
            DebugTrace(
                "Saved shared resources: %d names of a resource that is named too often are left without "
                "it\n",
                refused);
        return table;
    }

    ChunkID nChunkID;
    Table mTable;
    int nSerialMode = SHARE_SERIAL_KEEP_LOADED;
    int nReloadMode = SHARE_RELOAD_NEVER;
    std::string sFileExtension;
};
