#include "kavio/storage/FileSystem.h"

#include <vector>

#include "base/File.h"
#include "base/Strings.h"
#include "kavio/storage/FileSystemEnumerator.h"
#include "kavio/storage/StorageKey.h"
#include "kavio/streams/FileStream.h"
#include "platform/crt/Io.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

namespace {

// Makes every folder of `path` after its first part. The path grows one part
// at a time, so no part is ever made anywhere but below the one before it,
// and the process's current folder is never changed. A folder that a link
// would put outside the first part is not made. A failure is passed over: a
// stream in a folder that could not be made fails to open later.
void CreateFolders(const std::string& path) {
    std::vector<std::string> parts;
    SplitString(path, parts, '\\');
    std::string folder = parts.front();
    const std::string start = folder.empty() ? std::string("\\") : folder;
    for (size_t i = 1; i < parts.size(); ++i) {
        folder += '\\' + parts[i];
        if (!parts[i].empty() && StaysInsideFolder(start, folder, true))
            CreateDirectoryA(folder.c_str(), nullptr);
    }
}

}  // namespace

bool JoinInsideRoot(const std::string& root, const char* name, std::string* path) {
    if (name == nullptr || name[0] == '\\' || name[0] == '/')
        return false;
    std::string text = name;
    if (text.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    *path = root + text;
    return true;
}

CFileSystem::CFileSystem(const char* path, int /*mode*/, bool create) {
    const std::string given = WithBackslashes(path != nullptr ? path : "");
    const size_t slash = given.rfind('\\');
    // A path without a folder part names a file in the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : given.substr(0, slash);
    if (create)
        CreateFolders(folder);
    // The name keeps the case of the root: callers build paths to the disk
    // from it (the database cache, chapter files), and here folders that
    // differ only in case are different folders.
    sRoot = NFile::GetFullFolderPath(folder.empty() ? "\\" : folder.c_str());
}

bool CFileSystem::IsExist(const char* name) {
    std::string path;
    return JoinInsideRoot(sRoot, name, &path) && NCrt::_access(path.c_str(), 0) != -1;
}

IDataStream* CFileSystem::OpenFileStream(const char* name, int openMode) {
    std::string path;
    if (!JoinInsideRoot(sRoot, name, &path))
        return nullptr;
    if ((openMode & STREAM_ACCESS_WRITE) != 0 && !StaysInsideFolder(sRoot, path, true))
        return nullptr;
    CFileStream* stream = new CFileStream(path.c_str(), openMode);
    if (stream->IsOpen())
        return stream;
    delete stream;
    return nullptr;
}

bool CFileSystem::JoinForChange(const char* name, std::string* path) const {
    // A link itself may go; what it leads to is not touched.
    return JoinInsideRoot(sRoot, name, path) && StaysInsideFolder(sRoot, *path, false);
}

IDataStream* CFileSystem::CreateStream(const char* name, int openMode) {
    return OpenFileStream(name, openMode);
}

IDataStream* CFileSystem::OpenStream(const char* name, int openMode) {
    return OpenFileStream(name, openMode);
}

bool CFileSystem::GetStreamStats(const char* name, SStorageElementStats* stats) {
    if (stats == nullptr || !IsExist(name))
        return false;
    CRefPtr<IDataStream> stream = OpenFileStream(name, STREAM_ACCESS_READ);
    if (stream == nullptr)
        return false;
    stream->GetStats(stats);
    stats->pszName = nullptr;
    return true;
}

bool CFileSystem::DestroyElement(const char* name) {
    std::string path;
    return JoinForChange(name, &path) && DeleteFileA(path.c_str());
}

bool CFileSystem::RenameElement(const char* oldName, const char* newName) {
    std::string oldPath;
    std::string newPath;
    return JoinForChange(oldName, &oldPath) && JoinForChange(newName, &newPath) &&
           MoveFileA(oldPath.c_str(), newPath.c_str());
}

IStorageEnumerator* CFileSystem::CreateEnumerator() { return new CFileSystemEnumerator(sRoot); }

const char* CFileSystem::GetName() { return sRoot.c_str(); }
