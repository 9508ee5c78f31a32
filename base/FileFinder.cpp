#include "base/FileFinder.h"

#include "base/File.h"

CFileFinder::~CFileFinder() { Close(); }

void CFileFinder::FindFirst(const char* searchPath) {
    Close();
    const std::string path = searchPath != nullptr ? searchPath : "";
    const size_t slash = path.rfind('\\');
    // Without a folder part the search runs in the current folder; a path
    // that starts with its only backslash searches the root.
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    mask = slash == std::string::npos ? path : path.substr(slash + 1);
    folder = NFile::GetFullFolderPath(folder.c_str());
    handle = FindFirstFileA((folder + mask).c_str(), &findData);
}

void CFileFinder::FindNext() {
    if (handle != INVALID_HANDLE_VALUE && !FindNextFileA(handle, &findData))
        Close();
}

bool CFileFinder::Close() {
    if (handle == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = FindClose(handle) != FALSE;
    handle = INVALID_HANDLE_VALUE;
    return closed;
}

std::string CFileFinder::GetFullName() const { return folder + findData.cFileName; }
