#pragma once
// The memory storage: streams that live only in memory, each a memory stream
// kept by the storage under its name. Names compare exactly (case matters,
// separators are plain characters). Every open of a name hands out the same
// stream, rewound, so all its holders share data and position; a holder keeps
// a stream's data alive after the storage has dropped or replaced it.

#include <string>
#include <unordered_map>

#include "kavio/storage/StorageBase.h"
#include "kavio/streams/MemFileStream.h"

class CMemFileSystem : public CStorageBase {
public:
    // The access mode changes nothing for memory streams.
    explicit CMemFileSystem(int mode);

    bool IsExist(const char* name) override;
    // A new empty stream under the name, replacing one stored there; the
    // storage keeps a reference of its own.
    IDataStream* CreateStream(const char* name, int mode) override;
    // The stored stream after Seek(0, 0); null when the name is not stored.
    IDataStream* OpenStream(const char* name, int mode) override;
    // False for a name not stored or a stream no longer valid; the name
    // field is null.
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override;
    // True whether or not the name was stored.
    bool DestroyElement(const char* name) override;
    // False when the old name is not stored; replaces a stream under the new one.
    bool RenameElement(const char* oldName, const char* newName) override;
    // Not supported: null.
    IStorageEnumerator* CreateEnumerator() override;
    // Always empty.
    const char* GetName() override;

private:
    // The stream stored under the name; null when there is none.
    IDataStream* Find(const char* name) const;

    std::string sName;
    std::unordered_map<std::string, CRefPtr<CMemFileStream>> mStreams;
};
