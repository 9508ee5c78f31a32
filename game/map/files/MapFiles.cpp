#include "game/map/files/MapFiles.h"

#include <exception>

#include "base/KavioBinding.h"
#include "base/ReadBudget.h"
#include "base/StringFormat.h"
#include "game/map/serial/TreeForms.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

constexpr int SAVER_READ = 1;
constexpr int SAVER_WRITE = 2;

// The name without its extension: the last "." of its last component and
// what follows. A dot in a folder's name is no extension.
std::string BaseName(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("\\/");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name;
    return name.substr(0, dot);
}

uint32_t LastWriteTime(IDataStorage* storage, const std::string& name) {
    SStorageElementStats stats{};
    if (!storage->GetStreamStats(name.c_str(), &stats))
        return 0;
    return stats.mtime;
}

// Opens the newer of the two files and hands it to `readTree` (the XML form,
// a tree standing at "base") or `readSaver` (the packed form, which must hold
// `chunk`).
template <class TreeReader, class SaverReader>
bool LoadNewerMapFile(const std::string& name, const std::string& extension, ChunkID chunk,
                      std::string* usedName, TreeReader readTree, SaverReader readSaver) {
    try {
        auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
        if (storage == nullptr)
            return false;
        const std::string base = BaseName(name);
        const std::string packedName = base + extension;
        const std::string xmlName = base + XML_MAP_EXTENSION;
        const bool fromXML = LastWriteTime(storage, xmlName) > LastWriteTime(storage, packedName);
        const std::string& used = fromXML ? xmlName : packedName;
        CRefPtr<IDataStream> stream = storage->OpenStream(used.c_str(), STREAM_ACCESS_READ);
        if (!stream)
            return false;
        ISaveLoadSystem* sls = GetKavioBinding().pSLS;
        // The map's lists may create no more than its bytes can stand for.
        CReadBudget budget(stream->GetSize());
        if (fromXML) {
            CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, MAP_ROOT_ELEMENT);
            if (!tree)
                return false;
            readTree(tree.Get());
        } else {
            CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(stream, SAVER_READ, nullptr);
            // Any bytes open as a saver; only a file that holds the record's
            // chunk whole is a map.
            if (!saver || !saver->HasMainData() || saver->GetChunkLength(chunk) < 0)
                return false;
            readSaver(saver.Get());
        }
        if (usedName != nullptr)
            *usedName = used;
        return true;
    } catch (const std::exception& error) {
        // A damaged file is a map that did not load, whatever its reader threw.
        DebugTrace("Map file \"%s\" does not read: %s\n", name.c_str(), error.what());
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool LoadMapInfo(const std::string& name, const std::string& extension, ChunkID chunk, CMapInfo* map,
                 std::string* usedName) {
    return LoadNewerMapFile(
        name, extension, chunk, usedName, [&](IDataTree* tree) { map->SerializeTree(tree); },
        [&](IStructureSaver* saver) { SerializeRecord(saver, chunk, *map); });
}

bool LoadQuickMapInfo(const std::string& name, const std::string& extension, ChunkID chunk, const char* node,
                      SQuickLoadMapInfo* record) {
    return LoadNewerMapFile(
        name, extension, chunk, nullptr, [&](IDataTree* tree) { SerializeTreeRecord(tree, node, *record); },
        [&](IStructureSaver* saver) { SerializeRecord(saver, chunk, *record); });
}

CRefPtr<IDataStream> CreateFileStream(const std::string& path, int access) {
    const size_t separator = path.rfind('\\');
    const std::string folder =
        separator == std::string::npos ? std::string(".\\") : path.substr(0, separator + 1);
    const std::string file = separator == std::string::npos ? path : path.substr(separator + 1);
    CRefPtr<IDataStorage> storage =
        GetKavioBinding().pSLS->OpenStorage(folder.c_str(), access, STORAGE_TYPE_FOLDER);
    if (!storage)
        return nullptr;
    return storage->CreateStream(file.c_str(), access);
}

bool WriteMapFile(IDataStream* stream, bool packed, CMapInfo& map, SQuickLoadMapInfo& quick) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    // The writers put their bytes out when they are released, so they end
    // inside their scope, before the stream is looked at.
    if (packed) {
        CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(stream, SAVER_WRITE, nullptr);
        if (!saver)
            return false;
        SerializeRecord(saver.Get(), MAP_FILE_CHUNK_MAP, map);
        SerializeRecord(saver.Get(), MAP_FILE_CHUNK_QUICK_LOAD, quick);
    } else {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_WRITE, MAP_ROOT_ELEMENT);
        if (!tree)
            return false;
        map.SerializeTree(tree.Get());
        SerializeTreeRecord(tree.Get(), QUICK_LOAD_ELEMENT, quick);
    }
    return stream->GetSize() > 0;
}

bool SaveMapFile(const std::string& path, bool packed, CMapInfo& map, SQuickLoadMapInfo& quick) {
    CRefPtr<IDataStream> stream =
        CreateFileStream(path + (packed ? PACKED_MAP_EXTENSION : XML_MAP_EXTENSION), STREAM_ACCESS_WRITE);
    if (!stream)
        return false;
    return WriteMapFile(stream, packed, map, quick);
}
