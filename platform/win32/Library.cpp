#include "Library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>

#include "Paths.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file to hand to dlopen; empty when there is none. dlopen searches the
// system's library path for a name without '/', so the result always has one.
std::string FindLibrary(const std::string& fileName) {
    if (fileName.find_first_of("/\\") != std::string::npos)
        return ToNativePath(fileName);
    for (const std::string& folder : {GetProgramFolder(), std::string(".")}) {
        const std::string path = ToNativePath(folder + '/' + fileName);
        if (IsFile(path))
            return path;
    }
    return {};
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0')
        return nullptr;
    const std::string path = FindLibrary(fileName);
    if (path.empty())
        return nullptr;
    return static_cast<HMODULE>(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (module == nullptr || procName == nullptr)
        return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(module, procName));
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr)
        return FALSE;
    return ::dlclose(module) == 0 ? TRUE : FALSE;
}
