#include "platform/win32/FileFind.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/FileStatus.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"
#include "platform/win32/Paths.h"

namespace {

struct SMatch {
    std::string name;
    std::string sortKey;
    SFileStatus status;
};

class CFindSearch final : public CKernelObject {
public:
    static constexpr EKernelObjectKind kKind = EKernelObjectKind::FindSearch;

    EKernelObjectKind GetKind() const override { return kKind; }

    std::vector<SMatch> matches;
    size_t next = 0;
};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows never names an entry "." or "..", nor with a separator in it. Such a
// name here would take whoever joins it to its folder somewhere else: a file
// named "..\..\x.pak" out of the folder, a folder named ".\.." up from it.
bool IsPlainName(const std::string& name) {
    return name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

// The Windows file systems the data is made on list a folder in the order of
// names folded to upper case, so "_", "[", "]" and "^" come after the letters;
// which of two archives wins a tie and the order modules load in follow it.
// Names that differ only in case keep byte order.
std::string SortKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), AsciiUpper);
    return key;
}

bool SameLetter(char a, char b) { return AsciiLower(a) == AsciiLower(b); }

void Fill(const SMatch& match, WIN32_FIND_DATAA* data) {
    *data = WIN32_FIND_DATAA{};
    data->dwFileAttributes = match.status.attributes;
    data->ftCreationTime = match.status.creationTime;
    data->ftLastAccessTime = match.status.lastAccessTime;
    data->ftLastWriteTime = match.status.lastWriteTime;
    data->nFileSizeHigh = static_cast<DWORD>(match.status.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(match.status.size);
    std::strncpy(data->cFileName, match.name.c_str(), sizeof(data->cFileName) - 1);
}

// Whether the listing alone shows that the entry is no folder: what it says
// of a link, or of an entry on a file system that does not say, is examined.
bool ListedAsNoFolder(const dirent* entry) {
    return entry->d_type != DT_DIR && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN;
}

std::vector<SMatch> ListMatches(const std::string& folder, const std::string& mask, bool foldersOnly) {
    std::vector<SMatch> matches;
    const std::string native = folder.empty() ? "." : ToNativePath(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), ::closedir);
    if (!dir)
        return matches;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!IsPlainName(name) || !MatchesFileMask(mask.c_str(), name.c_str()) ||
            (foldersOnly && ListedAsNoFolder(entry)))
            continue;
        SMatch match{name, SortKey(name), {}};
        // An entry that vanished or a link to nothing is not reported.
        if (GetFileStatusAt(::dirfd(dir.get()), name.c_str(), &match.status) &&
            (!foldersOnly || (match.status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0))
            matches.push_back(std::move(match));
    }
    std::sort(matches.begin(), matches.end(), [](const SMatch& a, const SMatch& b) {
        return std::tie(a.sortKey, a.name) < std::tie(b.sortKey, b.name);
    });
    return matches;
}

}  // namespace

bool MatchesFileMask(const char* mask, const char* name) {
    if (std::strcmp(mask, "*.*") == 0)
        mask = "*";
    // Greedy matching with one point to come back to: the last '*' seen.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*mask == '*') {
            starMask = ++mask;
            starName = name;
        } else if (*mask != '\0' && (*mask == '?' || SameLetter(*mask, *name))) {
            ++mask;
            ++name;
        } else if (starMask != nullptr) {
            mask = starMask;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData) {
    return FindFirstFileExA(fileName, FindExInfoStandard, findData, FindExSearchNameMatch, nullptr, 0);
}

HANDLE FindFirstFileExA(LPCSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                        FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter, DWORD additionalFlags) {
    const bool knownSearch =
        (infoLevel == FindExInfoStandard || infoLevel == FindExInfoBasic) &&
        (searchOp == FindExSearchNameMatch || searchOp == FindExSearchLimitToDirectories);
    if (fileName == nullptr || findData == nullptr || !knownSearch || searchFilter != nullptr ||
        additionalFlags != 0)
        return INVALID_HANDLE_VALUE;
    const std::string path = fileName;
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
    if (mask.empty())
        return INVALID_HANDLE_VALUE;
    auto search = std::make_unique<CFindSearch>();
    search->matches = ListMatches(folder, mask, searchOp == FindExSearchLimitToDirectories);
    if (search->matches.empty())
        return INVALID_HANDLE_VALUE;
    Fill(search->matches[0], static_cast<WIN32_FIND_DATAA*>(findData));
    search->next = 1;
    return ToHandle(search.release());
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData) {
    CFindSearch* search = GetKernelObject<CFindSearch>(findFile);
    if (search == nullptr || findData == nullptr || search->next >= search->matches.size())
        return FALSE;
    Fill(search->matches[search->next++], findData);
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    if (GetKernelObject<CFindSearch>(findFile) == nullptr)
        return FALSE;
    return CloseHandle(findFile);
}
