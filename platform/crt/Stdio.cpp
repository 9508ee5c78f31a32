#include "platform/crt/Stdio.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/win32/FileStatus.h"
#include "platform/win32/Paths.h"

namespace {

// The open(2) flags of an fopen mode and the mode fdopen takes for them; -1
// for a mode that is not "r", "w" or "a", with '+', 't' and 'b' anywhere after.
int OpenFlags(const char* mode, std::string* fdopenMode) {
    const std::string text = mode;
    const bool update = text.find('+') != std::string::npos;
    if (text.find_first_not_of("+tb", 1) != std::string::npos)
        return -1;
    const int access = update ? O_RDWR : O_WRONLY;
    *fdopenMode = text.substr(0, 1) + (update ? "+" : "");
    switch (text.empty() ? '\0' : text[0]) {
        case 'r':
            return update ? O_RDWR : O_RDONLY;
        case 'w':
            return access | O_CREAT | O_TRUNC;
        case 'a':
            return access | O_CREAT | O_APPEND;
        default:
            return -1;
    }
}

}  // namespace

namespace NCrt {

std::FILE* fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr)
        return nullptr;
    std::string fdopenMode;
    const int flags = OpenFlags(mode, &fdopenMode);
    if (flags < 0)
        return nullptr;
    const int fd = OpenRegularFile(ToNativePath(path), flags);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, fdopenMode.c_str());
    if (file == nullptr)
        ::close(fd);
    return file;
}

int _fileno(std::FILE* stream) { return stream != nullptr ? ::fileno(stream) : -1; }

}  // namespace NCrt
