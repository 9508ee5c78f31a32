#include "base/VisitedFolders.h"

#include "platform/win32/FileStatus.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

bool CVisitedFolders::Enter(const std::string& path) {
    SFileStatus status;
    if (!GetFileStatus(ToNativePath(path), &status) || (status.attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    return visited.emplace(status.device, status.inode).second;
}
