#include "kavio/storage/FileSystemEnumerator.h"

#include "base/File.h"
#include "kavio/storage/FileSystem.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"

CFileSystemEnumerator::CFileSystemEnumerator(const std::string& storageRoot) : root(storageRoot) {}

CFileSystemEnumerator::~CFileSystemEnumerator() { CloseSearch(); }

void CFileSystemEnumerator::Reset(const char* newMask) {
    CloseSearch();
    mask = newMask != nullptr ? newMask : "";
}

bool CFileSystemEnumerator::Next() {
    // The platform's search never reports "." and "..", so every match counts.
    const bool found =
        search == INVALID_HANDLE_VALUE ? StartSearch() : FindNextFileA(search, &findData) != FALSE;
    if (!found) {
        CloseSearch();
        return false;
    }
    FillStats();
    return true;
}

const SStorageElementStats* CFileSystemEnumerator::GetStats() { return &stats; }

bool CFileSystemEnumerator::StartSearch() {
    // The platform's search splits at either separator, so both end the
    // folder part that must stay inside the root.
    const size_t slash = mask.find_last_of("\\/");
    const std::string subFolder = slash == std::string::npos ? std::string() : mask.substr(0, slash);
    const std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::string path;
    if (!JoinInsideRoot(root, subFolder.c_str(), &path))
        return false;
    folder = NFile::GetFullFolderPath(path.c_str());
    search = FindFirstFileA((folder + pattern).c_str(), &findData);
    return search != INVALID_HANDLE_VALUE;
}

void CFileSystemEnumerator::CloseSearch() {
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    search = INVALID_HANDLE_VALUE;
    name.clear();
    stats = SStorageElementStats{};
}

void CFileSystemEnumerator::FillStats() {
    name = findData.cFileName;
    stats.pszName = name.c_str();
    stats.nType = (findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SET_FOLDER : SET_STREAM;
    stats.nSize = static_cast<int>(findData.nFileSizeLow);
    stats.ctime = FileTimeToDosStamp(findData.ftCreationTime);
    stats.mtime = FileTimeToDosStamp(findData.ftLastWriteTime);
    stats.atime = FileTimeToDosStamp(findData.ftLastAccessTime);
}
