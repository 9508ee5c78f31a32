#include "platform/win32/Library.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/Paths.h"
#include "platform/win32/SystemLibrary.h"

namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file to hand to dlopen; empty when there is none. dlopen searches the
// system's library path for a name without '/', so the result always has one.
std::string FindLibrary(LPCSTR fileName) {
    if (fileName == nullptr || *fileName == '\0')
        return {};
    const std::string name = fileName;
    if (name.find_first_of("/\\") != std::string::npos)
        return ToNativePath(name);
    const std::string path = ToNativePath(GetProgramFolder() + '/' + name);
    return IsFile(path) ? path : std::string();
}

// dlopen of the library found for the name; null when there is none.
HMODULE OpenLibrary(LPCSTR fileName, int flags) {
    const std::string path = FindLibrary(fileName);
    return path.empty() ? nullptr : static_cast<HMODULE>(::dlopen(path.c_str(), flags));
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    if (HMODULE system = FindSystemLibrary(fileName))
        return system;
    return OpenLibrary(fileName, RTLD_NOW | RTLD_LOCAL);
}

HMODULE GetModuleHandleA(LPCSTR fileName) {
    // A system library is part of the program, so it is always loaded.
    if (HMODULE system = FindSystemLibrary(fileName))
        return system;
    // RTLD_NOLOAD still counts a load when the library is there; give it back.
    HMODULE module = OpenLibrary(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (module != nullptr)
        ::dlclose(module);
    return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (module == nullptr || procName == nullptr)
        return nullptr;
    if (const SSystemLibrary* system = GetSystemLibrary(module))
        return GetSystemLibraryExport(*system, procName);
    return reinterpret_cast<FARPROC>(::dlsym(module, procName));
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    std::string path = GetProgramPath();
    if (module != nullptr || path.empty() || fileName == nullptr || size == 0)
        return 0;
    std::replace(path.begin(), path.end(), '/', '\\');
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::memcpy(fileName, path.data(), copied);
    fileName[copied] = '\0';
    return static_cast<DWORD>(copied);
}

BOOL FreeLibrary(HMODULE module) {
    if (module == nullptr)
        return FALSE;
    if (GetSystemLibrary(module) != nullptr)
        return TRUE;
    return ::dlclose(module) == 0 ? TRUE : FALSE;
}
