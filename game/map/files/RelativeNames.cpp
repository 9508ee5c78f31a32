/*
 * Builds full paths below the main storage's root from relative names and judges finished paths
 * against that root, which is looked up anew on each call. LeavesRoot works on the text alone,
 * while StaysInsideMainStorage leaves the disk to StaysInsideFolder.
 */
#include "game/map/files/RelativeNames.h"

#include <vector>

#include "base/KavioBinding.h"
#include "base/Strings.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Paths.h"

bool LeavesRoot(const std::string& relative) {
    if (relative.empty() || relative[0] == '\\' || relative[0] == '/' ||
        relative.find(':') != std::string::npos)
        return true;
    std::vector<std::string> parts;
    SplitString(relative, parts, '\\');
    // Splitting by both separators catches mixed names: "a/..\b" gives "a/.." and "b", then "a"
    // and "..". Only a whole component counts, so "a..b" passes.
    for (const std::string& part : parts) {
        std::vector<std::string> pieces;
        SplitString(part, pieces, '/');
        for (const std::string& component : pieces)
            if (component == "..")
                return true;
    }
    return false;
}

std::string MainStorageRoot() {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    const char* rootName = storage != nullptr ? storage->GetName() : nullptr;
    if (rootName == nullptr || *rootName == '\0')
        return {};
    std::string root = rootName;
    // Without the closing backslash, a root "maps" would also match "maps2\x" as a prefix.
    if (root.back() != '\\')
        root += '\\';
    return root;
}

std::string PathBelowMainStorage(const std::string& relative) {
    const std::string root = MainStorageRoot();
    return root.empty() || LeavesRoot(relative) ? std::string() : root + relative;
}

bool StaysInsideMainStorage(const std::string& path) {
    const std::string root = MainStorageRoot();
    if (root.empty() || path.compare(0, root.size(), root) != 0)
        return true;
    return StaysInsideFolder(root, path, true);
}
