#pragma once
// File search: the entries of one folder whose names match a mask of '*' and
// '?', compared without regard to ASCII case; "*.*" matches every name, with
// or without a dot. The folder part of the search path resolves as any path
// (Paths.h). Kept: the find record with the attributes, times and size of
// each match; "." and "..", and names Windows cannot hold because they have a
// '\' or '/' in them, are never reported. Entries come in the order Windows
// file systems keep, names compared folded to upper case ("_" after "Z"),
// fixed when the search starts. A search limited to folders reports folders
// alone (links to folders among them). Dropped: short (8.3) names, the
// reserved fields, the search-path forms that name a device or a drive, the
// search for devices and the extended search's additional flags.

#include "platform/win32/Types.h"

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

// Of an int's size, as on Windows: a caller may pass any number, and
// FindFirstFileExA refuses those it does not name.
enum FINDEX_INFO_LEVELS : int { FindExInfoStandard = 0, FindExInfoBasic = 1 };
enum FINDEX_SEARCH_OPS : int { FindExSearchNameMatch = 0, FindExSearchLimitToDirectories = 1 };

// INVALID_HANDLE_VALUE when the folder does not exist or nothing matches;
// otherwise the first match is in `findData`.
HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData);
// As FindFirstFileA, `findData` a WIN32_FIND_DATAA; the search filter must be
// null and the flags 0.
HANDLE FindFirstFileExA(LPCSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                        FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter, DWORD additionalFlags);
// FALSE when there is no further match.
BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData);
BOOL FindClose(HANDLE findFile);

// True when `name` matches the mask of '*' and '?' without regard to ASCII case.
bool MatchesFileMask(const char* mask, const char* name);
