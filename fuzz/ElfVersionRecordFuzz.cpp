// Reads arbitrary bytes as a file that may carry a version record, and
// queries the record the way the version calls hand it out.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win32/ElfVersionRecord.h"
#include "platform/win32/VersionInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Reads outside the bytes fail as reads past a file's end do.
    const ReadFileBytes read = [data, size](uint64_t offset, void* into, size_t count) {
        if (offset > size || count > size - offset)
            return false;
        std::memcpy(into, data + offset, count);
        return true;
    };
    VS_FIXEDFILEINFO record;
    if (!ReadElfVersionRecord(size, read, &record))
        return 0;
    LPVOID value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(&record, "\\", &value, &length) || length != sizeof(record))
        __builtin_trap();
    return 0;
}
