#pragma once
// The main data storage: a stack of named storages (layers). A name is looked
// up from the most recently added layer to the oldest, and the first layer
// that has it serves it. The base layer, "MAIN_BASE_STORAGE", is a common
// storage over the game's data; an active mod adds its own data as the layer
// "MOD", so its files win over the game's.

#include <list>
#include <string>

#include "kavio/storage/StorageBase.h"

extern const char MAIN_BASE_STORAGE[];

class CModFileSystem : public CStorageBase {
public:
    // The base layer is a common storage over `path`, opened for reading
    // whatever the mode (which is not used).
    CModFileSystem(const char* path, int mode);

    bool IsExist(const char* name) override;
    IDataStream* OpenStream(const char* name, int mode) override;
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override;
    // A snapshot: every name of every layer once, ascending, with the record
    // of the newest layer that has it.
    IStorageEnumerator* CreateEnumerator() override;
    // The oldest layer's name; ".\" with no layers.
    const char* GetName() override;
    // Layer names are compared in lower case. A layer of the same name gets
    // the new storage and keeps its place; otherwise the new layer goes on
    // top. False for a null storage.
    bool AddStorage(IDataStorage* storage, const char* name) override;
    // False when there is no such layer.
    bool RemoveStorage(const char* name) override;

private:
    struct SLayer {
        std::string sName;  // lower case
        CRefPtr<IDataStorage> pStorage;
    };

    std::list<SLayer> vLayers;  // the newest first
};
