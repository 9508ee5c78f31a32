/*
 * Reduces a name to one plain folder name or to an empty string.
 */
#include "game/shell/commands/ModFolder.h"

std::string PlainModFolder(const std::string& name) {
    std::string folder = name;
    // Just one is taken off: a name ending in two still holds a separator and gives empty.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    if (folder.empty() || folder == "." || folder == ".." ||
        folder.find_first_of("\\/:") != std::string::npos)
        return {};
    return folder;
}
