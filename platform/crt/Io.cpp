/*
 * Answers access checks through access(2) on the translated path.
 */
#include "platform/crt/Io.h"

#include <unistd.h>

#include "platform/win32/Paths.h"

namespace NCrt {

int _access(const char* path, int mode) {
    if (path == nullptr || (mode & ~6) != 0)
        return -1;
    // Mode 6 sets both flags; 0 sets neither and tests existence.
    const int native = ((mode & 2) ? W_OK : 0) | ((mode & 4) ? R_OK : 0);
    return ::access(ToNativePath(path).c_str(), native == 0 ? F_OK : native) == 0 ? 0 : -1;
}

}  // namespace NCrt
