#include "game/shell/modules/InstallFolder.h"

#include <string>

#include "base/RegistryKey.h"
#include "base/Strings.h"
#include "platform/win32/Files.h"
#include "platform/win32/Library.h"

namespace {

constexpr char PROGRAM_FILE[] = "game.exe";

// The program's folder up to and including its last backslash.
std::string FolderOfProgramFile() {
    char path[PATH_BUFFER_SIZE] = {};
    GetModuleFileNameA(nullptr, path, PATH_BUFFER_SIZE);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

}  // namespace

bool SetupInstallFolder() {
    const std::string folder = FolderOfProgramFile();
    std::string recorded;
    CRegistryKey key;
    key.Open(HKEY_LOCAL_MACHINE, KEY_READ, INSTALL_REGISTRY_KEY);
    key.GetValue(INSTALL_FOLDER_VALUE, &recorded, "");
    ToLower(recorded);
    // The folder keeps its case at the disk: on a case-sensitive file system
    // its lower-case spelling may name another folder. Only the recorded
    // value, which is compared, is lower case.
    SetCurrentDirectoryA(folder.c_str());
    std::string expected = folder;
    ToLower(expected);
    expected += PROGRAM_FILE;
    if (recorded == expected)
        return true;
    key.Open(HKEY_LOCAL_MACHINE, KEY_WRITE, INSTALL_REGISTRY_KEY);
    key.SetValue(INSTALL_FOLDER_VALUE, expected);
    return false;
}
