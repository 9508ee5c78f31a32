#pragma once
// Walks the files of one folder that match a mask of '*' and '?' (compared
// without regard to case), "." and ".." and names with a '\' or '/' in them
// excluded:
//   CFileFinder finder;
//   for (finder.FindFirst("mods\\*.dll"); finder.GetHandle() != INVALID_HANDLE_VALUE; finder.FindNext())
//       Use(finder.GetFullName());
//   finder.Close();

#include <string>

#include "platform/win32/FileFind.h"

class CFileFinder {
public:
    CFileFinder() = default;
    ~CFileFinder();
    CFileFinder(const CFileFinder&) = delete;
    CFileFinder& operator=(const CFileFinder&) = delete;

    // `searchPath` is a folder, a backslash and a mask. Afterwards the handle
    // is INVALID_HANDLE_VALUE when nothing matches.
    void FindFirst(const char* searchPath);
    // As FindFirst, where only folders match: the files need not be examined.
    void FindFolders(const char* searchPath);
    // Moves to the next match, or closes the search at the end.
    void FindNext();
    // True when nothing was open, else whether the search closed cleanly.
    bool Close();

    // INVALID_HANDLE_VALUE while no search is open: test it before the match.
    HANDLE GetHandle() const { return hFind; }
    // The current match: the absolute folder (ending in '\') and its name.
    std::string GetFullName() const;
    // Whether the current match is a folder (or a link to one), as the search
    // found it.
    bool IsFolder() const;

private:
    void Start(const char* searchPath, FINDEX_SEARCH_OPS searchOp);

    HANDLE hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA oFindData{};
    std::string sFolder;
    std::string sMask;
};
