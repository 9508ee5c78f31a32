/*
 * Opens a description file in the main storage, builds an XML tree over it and reads one named
 * element into a tileset or crosset record. Both public loaders run the same template, which
 * returns false at the first step that fails: storage, stream, tree, then the parse.
 */
#include "game/map/info/TerrainSetLoading.h"

#include <string>

#include "base/KavioBinding.h"
#include "game/map/serial/TreeForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"

namespace {

template <class T>
bool LoadTerrainSetDesc(const char* name, const char* element, T& desc) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (storage == nullptr)
        return false;
    CRefPtr<IDataStream> stream =
        storage->OpenStream((std::string(name) + DESCRIPTION_EXTENSION).c_str(), STREAM_ACCESS_READ);
    if (!stream)
        return false;
    // DTM_READ sets the direction: the record's serializer then fills desc instead of storing it.
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, DESCRIPTION_ROOT);
    if (!tree)
        return false;
    // A tree over a document that did not parse throws at its first chunk.
    try {
        SerializeTreeRecord(tree.Get(), element, desc);
    } catch (const _com_error&) {
        return false;
    }
    return true;
}

}  // namespace

bool LoadTilesetDesc(const char* name, const char* element, STilesetDesc& desc) {
    return LoadTerrainSetDesc(name, element, desc);
}

bool LoadCrossetDesc(const char* name, const char* element, SCrossetDesc& desc) {
    return LoadTerrainSetDesc(name, element, desc);
}
