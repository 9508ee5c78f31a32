/*
 * Keeps streams in a hash map from name to counted reference, so that a stream lives while the map
 * or a caller holds it. Creating puts a new stream in the map, opening finds and rewinds the
 * stored one, and renaming moves the reference to another key. Null names are turned away before a
 * string key is made from them.
 */
#include "kavio/storage/MemFileSystem.h"

#include <utility>

CMemFileSystem::CMemFileSystem(int /*mode*/) : mStreams(100) {}

IDataStream* CMemFileSystem::Find(const char* streamName) const {
    if (streamName == nullptr)
        return nullptr;
    const auto found = mStreams.find(streamName);
    return found != mStreams.end() ? found->second.Get() : nullptr;
}

bool CMemFileSystem::IsExist(const char* streamName) {
    return streamName != nullptr && mStreams.count(streamName) != 0;
}

IDataStream* CMemFileSystem::CreateStream(const char* streamName, int /*mode*/) {
    if (streamName == nullptr)
        return nullptr;
    CMemFileStream* stream = new CMemFileStream();
    mStreams[streamName] = stream;
    return stream;
}

IDataStream* CMemFileSystem::OpenStream(const char* streamName, int /*mode*/) {
    IDataStream* stream = Find(streamName);
    if (stream != nullptr)
        stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

bool CMemFileSystem::GetStreamStats(const char* streamName, SStorageElementStats* stats) {
    IDataStream* stream = Find(streamName);
    if (stats == nullptr || stream == nullptr || !stream->IsValid())
        return false;
    stream->GetStats(stats);
    stats->pszName = nullptr;
    return true;
}

bool CMemFileSystem::DestroyElement(const char* streamName) {
    if (streamName != nullptr)
        mStreams.erase(streamName);
    return true;
}

bool CMemFileSystem::RenameElement(const char* oldName, const char* newName) {
    if (oldName == nullptr || newName == nullptr)
        return false;
    const auto found = mStreams.find(oldName);
    if (found == mStreams.end())
        return false;
    // The reference is taken out before the erase, which destroys the entry holding it. Erasing
    // before storing also makes a rename to the same name harmless: the entry goes and comes back
    // with its stream.
    CRefPtr<CMemFileStream> stream = std::move(found->second);
    mStreams.erase(found);
    mStreams[newName] = std::move(stream);
    return true;
}

IStorageEnumerator* CMemFileSystem::CreateEnumerator() { return nullptr; }

const char* CMemFileSystem::GetName() { return sName.c_str(); }
