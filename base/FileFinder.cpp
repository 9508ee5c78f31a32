/*
 * Runs a Win32 file search one match at a time. Start splits the path into folder and mask and
 * opens the search, and oFindData then holds the current match until FindNext overwrites it. An
 * invalid hFind marks the end.
 */
#include "base/FileFinder.h"

#include "base/File.h"
#include "platform/win32/Files.h"

CFileFinder::~CFileFinder() { Close(); }

void CFileFinder::FindFirst(const char* searchPath) { Start(searchPath, FindExSearchNameMatch); }

void CFileFinder::FindFolders(const char* searchPath) { Start(searchPath, FindExSearchLimitToDirectories); }

void CFileFinder::Start(const char* searchPath, FINDEX_SEARCH_OPS searchOp) {
    Close();
    const std::string path = searchPath != nullptr ? searchPath : "";
    // For mods\*.dll the folder is mods and the mask is *.dll; the folder is then made absolute.
    const size_t slash = path.rfind('\\');
    // Without a folder part the search runs in the current folder; a path
    // that starts with its only backslash searches the root.
    sFolder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    sMask = slash == std::string::npos ? path : path.substr(slash + 1);
    sFolder = NFile::GetFullFolderPath(sFolder.c_str());
    hFind = FindFirstFileExA((sFolder + sMask).c_str(), FindExInfoStandard, &oFindData, searchOp, nullptr, 0);
}

void CFileFinder::FindNext() {
    // Closing when no further match comes resets hFind, which is what ends the caller's loop.
    if (hFind != INVALID_HANDLE_VALUE && !FindNextFileA(hFind, &oFindData))
        Close();
}

bool CFileFinder::Close() {
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    const bool closed = FindClose(hFind) != FALSE;
    hFind = INVALID_HANDLE_VALUE;
    return closed;
}

std::string CFileFinder::GetFullName() const { return sFolder + oFindData.cFileName; }

bool CFileFinder::IsFolder() const { return (oFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
