/*
 * Opens a path just long enough to read the folder's volume and file index, and remembers that
 * pair in a set.
 */
#include "base/VisitedFolders.h"

#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"

// FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileA open a directory. Links are followed, so a
// link and its target share one identity.
bool CVisitedFolders::Enter(const std::string& path) {
    // No access is asked: only the folder's identity is read, which needs no
    // permission to list it.
    HANDLE folder = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool examined = GetFileInformationByHandle(folder, &information) != FALSE;
    CloseHandle(folder);
    if (!examined || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    const uint64_t fileIndex =
        (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    // emplace reports false when the pair is already present.
    return mVisited.emplace(information.dwVolumeSerialNumber, fileIndex).second;
}
