/*
 * Fills caller-owned buffers, cutting lists at whole names and texts at bytes.
 */
#include "kavio/xml/DataTableBuffers.h"

#include <algorithm>
#include <cstring>

int WriteNameList(const std::vector<std::string>& names, char* buffer, int size) {
    if (size < 1)
        return 0;
    int used = 0;
    for (const std::string& name : names) {
        const int length = static_cast<int>(name.size()) + 1;
        // The extra 1 keeps room for the final zero: with size 6, "ab" and "cd" need 3 bytes each,
        // so only "ab" fits and 4 is returned.
        if (used + length + 1 > size)
            break;
        std::memcpy(buffer + used, name.c_str(), length);
        used += length;
    }
    buffer[used++] = 0;
    return used;
}

const char* CopyToBuffer(const std::string& text, char* buffer, int size) {
    if (size > 0) {
        const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = 0;
    }
    return buffer;
}
