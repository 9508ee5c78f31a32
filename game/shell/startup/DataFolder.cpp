#include "game/shell/startup/DataFolder.h"

#include "base/Strings.h"
#include "base/WideText.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr char FORBIDDEN_FOLDER[] = "s:\\versions\\current";
constexpr char ARCHIVES[] = "\\data\\*.pak";

}  // namespace

std::string MainStoragePath(const std::string& dataFolder) {
    // Only the comparison is made in lower case: the path reaches a disk
    // whose folders differ by case.
    return (dataFolder.empty() ? "." : dataFolder) + ARCHIVES;
}

bool IsForbiddenDataFolder(const std::string& dataFolder) {
    std::string folder = dataFolder;
    ToLower(folder);
    return folder == FORBIDDEN_FOLDER;
}

void ShowForbiddenDataFolderBox() {
    // Written wide and narrowed to the code page in force, so that it reads
    // right whatever the code page.
    std::string text;
    ToMBCS(text, L"Сказано же, что нельзя использовать ресурсы с \"s:\\versions\\current\"!");
    MessageBoxA(nullptr, text.c_str(), "ERROR", MB_ICONWARNING);
}
