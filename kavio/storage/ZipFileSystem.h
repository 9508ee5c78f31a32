#pragma once
// A read-only storage over every zip archive that matches a mask in a folder
// (and, when the mask has wildcards, in its sub-folders): the "*.pak" files
// of the game's data. The archives' central directories are read once, at
// creation, into one index from lower-cased entry name to archive and entry;
// a name present in several archives is served by the newest copy, by the
// archive found first on equal stamps. Each open reads the archive file as
// it is on disk then: the file is kept open from one open to the next, and
// opened anew when its path has come to lead elsewhere (a deleted archive
// serves nothing, a replaced one is read with the old directory).

#include <list>
#include <string>
#include <unordered_map>

#include "kavio/storage/StorageBase.h"
#include "kavio/storage/ZipDirectory.h"

class CVisitedFolders;

class CZipFileSystem : public CStorageBase {
public:
    // `path` is a folder with a trailing '\' (its "*.zip" files), or a folder
    // and a mask ("data\*.pak": also searched in every sub-folder). Broken
    // archives are skipped. The mode is not used: the storage only reads, so
    // it opens its archives for reading whatever mode it was made with.
    CZipFileSystem(const char* path, int mode);

    bool IsExist(const char* name) override;
    // Names are looked up without regard to ASCII case, with '/' or '\'. The
    // mode is not used: archives are opened for reading.
    IDataStream* OpenStream(const char* name, int mode) override;
    bool GetStreamStats(const char* name, SStorageElementStats* stats) override;
    // Drops the name from the index (the archive is not touched); the name is
    // matched as given, so only its lower-case spelling matches. True always.
    bool DestroyElement(const char* name) override;
    // Moves the index entry; names matched as given. True always.
    bool RenameElement(const char* oldName, const char* newName) override;
    // Lists every entry of every archive that is not a folder, a name present
    // in several archives once per archive.
    IStorageEnumerator* CreateEnumerator() override;
    const char* GetName() override { return ""; }

    const std::list<SZipDirectory>& GetDirectories() const { return vDirectories; }

private:
    struct SZipEntryRef {
        int nEntry = -1;
        const SZipDirectory* pDirectory = nullptr;
    };

    void Scan(const std::string& folder, const std::string& mask, bool recursive, CVisitedFolders& visited);
    void AddArchive(IDataStream* archive, const std::string& path);
    const SZipEntryRef* Find(const char* name) const;

    std::list<SZipDirectory> vDirectories;  // in the order the archives were added
    std::unordered_map<std::string, SZipEntryRef> mIndex;
};
