/*
 * Reads and writes the binary cache of the object descriptions. Both directions pass through
 * SerializeDescs and the same two chunks, the stamp first, so a stale cache is rejected before its
 * descriptions are read. Writing builds the whole cache in memory, copies it to a temporary file
 * beside the target and renames that file last.
 */
#include "game/database/ObjectsCache.h"

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_STAMP = 1;
constexpr ChunkID CHUNK_DESCS = 2;
constexpr char CACHE_BEING_WRITTEN[] = "objects.gdb.tmp";

// The cache's bytes, built in memory; null when the saver refused a chunk.
CRefPtr<IDataStream> CacheBytes(ISaveLoadSystem* sls, uint32_t stamp, std::vector<SGDBObjectDesc>& descs) {
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", 0, STORAGE_TYPE_MEMORY);
    CRefPtr<IDataStream> bytes =
        memory->CreateStream(OBJECTS_CACHE, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    bool whole = false;
    {
        // The inner block releases the saver before the stream is returned and copied.
        CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(bytes, SSM_WRITE, nullptr);
        whole = saver->DataChunk(CHUNK_STAMP, &stamp, sizeof(stamp)) && saver->StartChunk(CHUNK_DESCS);
        if (whole) {
            whole = SerializeDescs(saver, descs);
            saver->FinishChunk();
        }
    }
    return whole ? bytes : nullptr;
}

// The folder of the storage's name, and the cache's file name in it.
void SplitCachePath(IDataStorage* storage, std::string& folder, std::string& file) {
    // The name and the file are joined without a separator: "data\" gives the folder "data\" and
    // the file "objects.gdb". A path with no backslash at all falls back to the current folder.
    const std::string path = std::string(storage->GetName()) + OBJECTS_CACHE;
    const size_t slash = path.rfind('\\');
    folder = slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
    file = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool CopyWhole(IDataStream* from, IDataStorage* folder, const char* name) {
    CRefPtr<IDataStream> to = folder->CreateStream(name, STREAM_ACCESS_WRITE);
    if (!to)
        return false;
    const int size = from->GetSize();
    // Writing has moved the stream's position, so the copy must start from the beginning again. A
    // count short of the full size is a failure. The target is released on return, before the
    // caller renames or deletes it.
    from->Seek(0, SEEK_ORIGIN_BASE);
    const bool whole = from->CopyTo(to, size) == size;
    to->Flush();
    return whole;
}

}  // namespace

bool ReadObjectsCache(IStructureSaver* saver, uint32_t stamp, std::vector<SGDBObjectDesc>& descs) {
    uint32_t cachedStamp = 0;
    // The stamps are compared for equality, not age: an "objects.xml" replaced by an older one
    // also makes the cache stale.
    if (!saver->DataChunk(CHUNK_STAMP, &cachedStamp, sizeof(cachedStamp)) || cachedStamp != stamp ||
        !saver->StartChunk(CHUNK_DESCS))
        return false;
    // Read into a local list, so that damage found halfway leaves the caller's list untouched.
    std::vector<SGDBObjectDesc> cached;
    const bool whole = SerializeDescs(saver, cached);
    saver->FinishChunk();
    if (whole)
        descs = std::move(cached);
    return whole;
}

bool WriteObjectsCache(IDataStorage* storage, uint32_t stamp, std::vector<SGDBObjectDesc>& descs) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStream> bytes = CacheBytes(sls, stamp, descs);
    if (!bytes)
        return false;
    std::string folderName, file;
    SplitCachePath(storage, folderName, file);
    CRefPtr<IDataStorage> folder =
        sls->OpenStorage(folderName.c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    if (!folder)
        return false;
    if (!CopyWhole(bytes, folder, CACHE_BEING_WRITTEN)) {
        // Removes the partial temporary file; the old cache has not been touched yet.
        folder->DestroyElement(CACHE_BEING_WRITTEN);
        return false;
    }
    // The rename does not replace: the old cache goes first. Should the rename
    // fail, no cache is left, and the next start builds from the XML.
    folder->DestroyElement(file.c_str());
    if (folder->RenameElement(CACHE_BEING_WRITTEN, file.c_str()))
        return true;
    folder->DestroyElement(CACHE_BEING_WRITTEN);
    return false;
}
