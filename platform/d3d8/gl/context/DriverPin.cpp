/*
 * Walks the shared objects loaded in the process and marks those whose path looks like the GL
 * driver or a library leading to it, so that they are never unloaded. Libraries loaded later are
 * missed until the next call.
 */
#include "platform/d3d8/gl/context/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace {

bool IsDriverPath(std::string_view path) {
    constexpr std::string_view FOLDER = "/dri/";
    constexpr std::string_view SUFFIX = "_dri.so";
    // The size is compared first, as the unsigned subtraction would wrap for a path shorter than
    // the suffix.
    return path.find(FOLDER) != std::string_view::npos && path.size() >= SUFFIX.size() &&
           path.substr(path.size() - SUFFIX.size()) == SUFFIX;
}

bool IsGLLibrary(std::string_view path) {
    // Matches anywhere in the path, so "libGL" also covers libGLX and libGLdispatch.
    for (std::string_view name : {"libSDL2", "libEGL", "libGL", "libglapi", "libgbm", "libepoxy"})
        if (path.find(name) != std::string_view::npos)
            return true;
    return false;
}

int PinIfGraphicsLibrary(dl_phdr_info* info, size_t /*size*/, void* /*data*/) {
    if (info->dlpi_name != nullptr && (IsDriverPath(info->dlpi_name) || IsGLLibrary(info->dlpi_name))) {
        // RTLD_NOLOAD only finds the loaded object; RTLD_NODELETE keeps it
        // loaded through every dlclose, this one included.
        if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
    }
    // Zero tells dl_iterate_phdr to go on to the next object.
    return 0;
}

}  // namespace

void PinGLDriver() { dl_iterate_phdr(PinIfGraphicsLibrary, nullptr); }
