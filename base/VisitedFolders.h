#pragma once
// The folders a recursive walk has entered, known by their identity on disk
// rather than by their path. A symbolic link back to a folder already walked
// (a link to "." or to a parent, two links to one folder) is then not walked
// again, so a loop of links cannot make a walk endless; a link to a folder
// outside the walk still leads into it, once.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CVisitedFolders {
public:
    // True the first time a folder is entered; false when it was entered
    // before, is not a folder, or cannot be examined. Any path spelling works
    // ('\' separators, any case).
    bool Enter(const std::string& path);

private:
    std::set<std::pair<uint64_t, uint64_t>> mVisited;  // volume serial number, file index
};
