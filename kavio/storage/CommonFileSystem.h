#pragma once
// A data folder's archives and loose files as one storage: a zip storage and
// a folder storage over the same path, and one index, built at creation, that
// tells for every stream name which of the two serves it. Of two copies of a
// name the newer wins; on equal stamps the archive's copy wins. Names are
// looked up without regard to ASCII case, with '/' or '\' between folders, as
// the zip storage does; only the index keys are lower case, and an indexed
// name is opened as its storage spells it, so that of two loose files whose
// names differ only in case the one indexed is the one served. A name not in
// the index goes to the folder as given, so a file added after creation (or a
// new one being written) is still reached.

#include <string>
#include <unordered_map>

#include "kavio/storage/FileSystem.h"
#include "kavio/storage/StorageBase.h"

class CVisitedFolders;

class CCommonFileSystem : public CStorageBase {
public:
    struct SIndexEntry {
        uint32_t nStamp = 0;  // last-write stamp
        IDataStorage* pStorage = nullptr;
        std::string sName;  // as the serving storage spells it
    };
    using CIndex = std::unordered_map<std::string, SIndexEntry>;

    // `path` as for the zip storage: a folder with a trailing '\' or '/', or a
    // folder and an archive mask ("data\*.pak").
    CCommonFileSystem(const char* path, int mode);

    bool IsExist(const char* name) override;
    // A failed open is reported to the console when the global variable
    // "report" is 1.
    IDataStream* OpenStream(const char* name, int mode) override;
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override;
    // Every index key once, in lower case, in hash order, size -1.
    IStorageEnumerator* CreateEnumerator() override;
    // The folder storage's root.
    const char* GetName() override { return sName.c_str(); }

private:
    // `root` is where the storage's folders lie on disk (empty for the zip
    // storage, which lists no folders).
    void Index(IDataStorage* storage, const std::string& root, const std::string& prefix,
               CVisitedFolders& visited);
    const SIndexEntry* Find(const char* name) const;

    CRefPtr<IDataStorage> pZip;
    CRefPtr<CFileSystem> pFolder;
    CIndex mIndex;
    std::string sName;
};
