#include "game/map/files/RelativeNames.h"

#include <vector>

#include "base/Strings.h"

bool LeavesRoot(const std::string& relative) {
    if (relative.empty() || relative[0] == '\\' || relative[0] == '/' ||
        relative.find(':') != std::string::npos)
        return true;
    std::vector<std::string> parts;
    SplitString(relative, parts, '\\');
    for (const std::string& part : parts) {
        std::vector<std::string> pieces;
        SplitString(part, pieces, '/');
        for (const std::string& component : pieces)
            if (component == "..")
                return true;
    }
    return false;
}
