#include "platform/win32/Paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/win32/FileStatus.h"

namespace {

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + '/' + std::string(name);
}

// The entry of `folder` equal to `name` without regard to ASCII case; empty
// when there is none. Of several, the smallest name wins, so the answer does
// not depend on the order the directory lists them in.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        if (best.empty() || best > entry->d_name)
            best = entry->d_name;
    }
    return best;
}

// The path without its last component; empty when nothing is left above it.
std::string ParentOf(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path.empty() || path == "." ? std::string() : std::string(".");
    if (slash == 0)
        return path == "/" ? std::string() : std::string("/");
    return path.substr(0, slash);
}

// The path with every link followed; empty when it cannot be followed (a part
// is missing, or a link leads nowhere).
std::string RealPath(const std::string& nativePath) {
    std::unique_ptr<char, void (*)(void*)> real(::realpath(nativePath.c_str(), nullptr), ::free);
    return real ? std::string(real.get()) : std::string();
}

bool IsBelow(const std::string& realPath, const std::string& realFolder) {
    if (realFolder == "/")
        return true;
    return realPath.compare(0, realFolder.size(), realFolder) == 0 &&
           (realPath.size() == realFolder.size() || realPath[realFolder.size()] == '/');
}

}  // namespace

std::string ToNativePath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed.empty() || PathExists(slashed))
        return slashed;

    std::string result = slashed.front() == '/' ? "/" : "";
    bool resolving = true;
    size_t pos = 0;
    while (pos < slashed.size()) {
        size_t end = slashed.find('/', pos);
        if (end == std::string::npos)
            end = slashed.size();
        const std::string component = slashed.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        std::string candidate = Join(result, component);
        if (resolving && component != "." && component != ".." && !PathExists(candidate)) {
            const std::string match = FindEntryIgnoringCase(result, component);
            if (match.empty())
                resolving = false;
            else
                candidate = Join(result, match);
        }
        result = std::move(candidate);
    }
    if (slashed.back() == '/' && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}

std::string GetProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

std::string GetProgramFolder() {
    const std::string exe = GetProgramPath();
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

bool StaysInsideFolder(std::string_view folder, std::string_view path, bool followLast) {
    const std::string realFolder = RealPath(ToNativePath(folder));
    if (realFolder.empty())
        return false;
    std::string part = ToNativePath(path);
    if (!followLast)
        part = ParentOf(part);
    // What does not exist yet would be made inside the nearest part that does.
    for (; !part.empty(); part = ParentOf(part)) {
        struct stat st;
        if (::lstat(part.c_str(), &st) != 0)
            continue;
        const std::string real = RealPath(part);
        return !real.empty() && IsBelow(real, realFolder);
    }
    return false;
}
