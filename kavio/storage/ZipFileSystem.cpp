/*
 * Builds a name index over a set of zip archives at construction and answers later lookups from
 * it. The constructor splits its path into folder and mask, Scan walks the folders, and AddArchive
 * enters each archive's files in the index. Index entries point into the list of directories, so a
 * directory must stay in place once an entry refers to it. Removing or renaming changes the index
 * alone; the enumerator walks the directories and still shows the archives' own names.
 */
#include "kavio/storage/ZipFileSystem.h"

#include "base/FileFinder.h"
#include "base/VisitedFolders.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/StorageKey.h"
#include "kavio/storage/ZipEntry.h"

namespace {

class CZipFileSystemEnumerator : public CTRefCount<IStorageEnumerator> {
public:
    explicit CZipFileSystemEnumerator(CZipFileSystem* storage) : pStorage(storage) { Reset(nullptr); }

    void Reset(const char* /*mask*/) override {
        pDirectory = pStorage->GetDirectories().begin();
        nEntry = -1;
    }

    // Goes on from the last entry given, passing over folders. With a folder at 0 and a file at 1,
    // the first call stops at 1 and the second moves to the next directory. Past the last one it
    // answers false until Reset.
    bool Next() override {
        const auto end = pStorage->GetDirectories().end();
        while (pDirectory != end) {
            while (++nEntry < pDirectory->nEntries) {
                if (!pDirectory->IsFolder(nEntry)) {
                    Fill();
                    return true;
                }
            }
            ++pDirectory;
            nEntry = -1;
        }
        return false;
    }

    const SStorageElementStats* GetStats() override { return &oStats; }

private:
    // The name as the archive spells it; only the last-write time is known.
    void Fill() {
        sName = pDirectory->GetName(nEntry);
        oStats = pDirectory->GetStats(nEntry);
        // Set after the copy, which would overwrite it. It points into sName, so the name holds
        // only until the next Fill.
        oStats.pszName = sName.c_str();
        oStats.ctime = oStats.atime = 0;
    }

    // Keeps alive the storage whose list pDirectory points into.
    CRefPtr<CZipFileSystem> pStorage;
    std::list<SZipDirectory>::const_iterator pDirectory;
    int nEntry = -1;
    std::string sName;
    SStorageElementStats oStats{};
};

}  // namespace

CZipFileSystem::CZipFileSystem(const char* path, int /*mode*/) : mIndex(STORAGE_INDEX_BUCKETS) {
    const std::string text = WithBackslashes(path ? path : "");
    // Judged on the path as given, before the default mask is put in: "data\" searches that one
    // folder, "data\*.pak" its sub-folders too.
    const bool recursive = text.find_first_of("*?") != std::string::npos;
    const size_t slash = text.rfind('\\');
    const std::string folder = slash == std::string::npos ? ".\\" : text.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? text : text.substr(slash + 1);
    CVisitedFolders visited;
    visited.Enter(folder);
    Scan(folder, mask.empty() ? "*.zip" : mask, recursive, visited);
}

void CZipFileSystem::Scan(const std::string& folder, const std::string& mask, bool recursive,
                          CVisitedFolders& visited) {
    CFileFinder finder;
    for (finder.FindFirst((folder + mask).c_str()); finder.GetHandle() != INVALID_HANDLE_VALUE;
         finder.FindNext()) {
        if (finder.IsFolder())
            continue;
        const std::string path = finder.GetFullName();
        CRefPtr<IDataStream> archive = OpenZipArchive(path);
        if (archive)
            AddArchive(archive, path);
    }
    if (!recursive)
        return;
    // The finder never reports "." and "..", nor a name with a separator in
    // it, so no folder joined here climbs out; a folder reached again through
    // a symbolic link is not scanned twice.
    for (finder.FindFolders((folder + "*.*").c_str()); finder.GetHandle() != INVALID_HANDLE_VALUE;
         finder.FindNext()) {
        const std::string path = finder.GetFullName();
        if (visited.Enter(path))
            Scan(folder + path.substr(path.rfind('\\') + 1) + "\\", mask, recursive, visited);
    }
}

void CZipFileSystem::AddArchive(IDataStream* archive, const std::string& path) {
    // Read in place because the index keeps the directory's address, and a list never moves its
    // elements. It can be dropped again below, since no index entry refers to it yet.
    SZipDirectory& directory = vDirectories.emplace_back();
    directory.sPath = path;
    if (!directory.Read(archive) || directory.nEntries == 0) {
        vDirectories.pop_back();
        return;
    }
    for (int i = 0; i < directory.nEntries; ++i) {
        if (directory.IsFolder(i))
            continue;
        const auto [place, added] = mIndex.try_emplace(MakeStorageKey(directory.GetName(i)));
        SZipEntryRef& ref = place->second;
        // A new place holds a null directory, so the added flag must be tested first. With stamps
        // 5, 5 and 7 the second copy leaves the first and the third replaces it.
        if (added || directory.GetStamp(i) > ref.pDirectory->GetStamp(ref.nEntry))
            ref = {i, &directory};
    }
}

const CZipFileSystem::SZipEntryRef* CZipFileSystem::Find(const char* name) const {
    const auto place = mIndex.find(MakeStorageKey(name ? name : ""));
    return place == mIndex.end() ? nullptr : &place->second;
}

bool CZipFileSystem::IsExist(const char* name) { return Find(name) != nullptr; }

IDataStream* CZipFileSystem::OpenStream(const char* name, int /*mode*/) {
    const SZipEntryRef* ref = Find(name);
    return ref ? OpenZipEntry(*ref->pDirectory, ref->nEntry) : nullptr;
}

bool CZipFileSystem::GetStreamStats(const char* name, SStorageElementStats* stats) {
    const SZipEntryRef* ref = Find(name);
    if (!ref || !stats)
        return false;
    *stats = ref->pDirectory->GetStats(ref->nEntry);
    return true;
}

// Both go by the index key, as every lookup does: a name given in another
// case or with '/' reaches the same entry.
bool CZipFileSystem::DestroyElement(const char* name) {
    if (name)
        mIndex.erase(MakeStorageKey(name));
    return true;
}

bool CZipFileSystem::RenameElement(const char* oldName, const char* newName) {
    if (!oldName || !newName)
        return true;
    const auto place = mIndex.find(MakeStorageKey(oldName));
    if (place == mIndex.end())
        return true;
    // Copied before the erase, which destroys the original. An entry already at the new key is
    // replaced; a rename to the same key puts the entry back.
    const SZipEntryRef ref = place->second;
    mIndex.erase(place);
    mIndex[MakeStorageKey(newName)] = ref;
    return true;
}

IStorageEnumerator* CZipFileSystem::CreateEnumerator() { return new CZipFileSystemEnumerator(this); }
