#include "game/shell/startup/ProgramFolder.h"

#include "platform/win32/Files.h"

namespace {

std::string& StoredFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

void StoreProgramFolder() {
    // Asked for its size first: a deep folder must not lose its tail, or the
    // files kept in it would land somewhere else.
    std::string folder;
    for (DWORD needed = GetCurrentDirectoryA(0, nullptr); needed != 0;) {
        folder.assign(needed, '\0');
        const DWORD length = GetCurrentDirectoryA(needed, folder.data());
        if (length < needed) {
            folder.resize(length);
            break;
        }
        needed = length;
    }
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    StoredFolder() = folder;
}

const std::string& GetStoredProgramFolder() { return StoredFolder(); }
