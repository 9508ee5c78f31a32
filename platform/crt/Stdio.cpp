#include "platform/crt/Stdio.h"

#include <sys/stat.h>

#include <string>

#include "platform/win32/Paths.h"

namespace NCrt {

std::FILE* fopen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr)
        return nullptr;
    std::string native;
    for (const char* c = mode; *c != '\0'; ++c) {
        if (*c != 't')
            native += *c;
    }
    std::FILE* file = std::fopen(ToNativePath(path).c_str(), native.c_str());
    struct stat st;
    if (file != nullptr && (::fstat(::fileno(file), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

int _fileno(std::FILE* file) { return file != nullptr ? ::fileno(file) : -1; }

long _filelength(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace NCrt
