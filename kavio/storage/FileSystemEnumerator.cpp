/*
 * Walks one disk folder through the platform's find-first and find-next calls. Reset only closes
 * the old search and stores the mask; the first Next opens the new search, and later ones continue
 * it for as long as the handle is valid. Each match is copied into a single record, which the next
 * step overwrites. Running out of matches closes the search, so a further Next begins again with
 * the same mask.
 */
#include "kavio/storage/FileSystemEnumerator.h"

#include "base/File.h"
#include "kavio/storage/FileSystem.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"

CFileSystemEnumerator::CFileSystemEnumerator(const std::string& storageRoot) : sRoot(storageRoot) {}

CFileSystemEnumerator::~CFileSystemEnumerator() { CloseSearch(); }

void CFileSystemEnumerator::Reset(const char* newMask) {
    CloseSearch();
    sMask = newMask != nullptr ? newMask : "";
}

bool CFileSystemEnumerator::Next() {
    // The platform's search never reports "." and "..", so every match counts.
    const bool found =
        hSearch == INVALID_HANDLE_VALUE ? StartSearch() : FindNextFileA(hSearch, &oFindData) != FALSE;
    if (!found) {
        CloseSearch();
        return false;
    }
    FillStats();
    return true;
}

const SStorageElementStats* CFileSystemEnumerator::GetStats() { return &oStats; }

bool CFileSystemEnumerator::StartSearch() {
    // The platform's search splits at either separator, so both end the
    // folder part that must stay inside the root.
    const size_t slash = sMask.find_last_of("\\/");
    const std::string subFolder = slash == std::string::npos ? std::string() : sMask.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? sMask : sMask.substr(slash + 1);
    std::string path;
    if (!JoinInsideRoot(sRoot, subFolder.c_str(), &path))
        return false;
    sFolder = NFile::GetFullFolderPath(path.c_str());
    hSearch = FindFirstFileA((sFolder + pattern).c_str(), &oFindData);
    return hSearch != INVALID_HANDLE_VALUE;
}

void CFileSystemEnumerator::CloseSearch() {
    if (hSearch != INVALID_HANDLE_VALUE)
        FindClose(hSearch);
    // The invalid handle is what tells Next to start a search instead of continuing one.
    hSearch = INVALID_HANDLE_VALUE;
    sName.clear();
    // Zeroed together with the name, because the record's name pointer leads into that string.
    oStats = SStorageElementStats{};
}

void CFileSystemEnumerator::FillStats() {
    // The copy comes first: the record points at sName, whose characters stay put until the next
    // step or reset.
    sName = oFindData.cFileName;
    oStats.pszName = sName.c_str();
    oStats.nType = (oFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SET_FOLDER : SET_STREAM;
    oStats.nSize = static_cast<int>(oFindData.nFileSizeLow);
    oStats.ctime = FileTimeToDosStamp(oFindData.ftCreationTime);
    oStats.mtime = FileTimeToDosStamp(oFindData.ftLastWriteTime);
    oStats.atime = FileTimeToDosStamp(oFindData.ftLastAccessTime);
}
