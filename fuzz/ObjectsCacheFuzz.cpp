// Reads arbitrary bytes as the database cache "objects.gdb", under the stamps
// of the seeds, which mutated seeds keep. The names and paths it gives are
// bytes of the input: together never more than the input holds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/ObjectsCacheSeedStamp.h"
#include "game/database/ObjectsCache.h"
#include "tests/support/SaverTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes bytes(data, data + size);
    for (const uint32_t stamp : {OBJECTS_CACHE_SEED_STAMP, 0u}) {
        std::vector<SGDBObjectDesc> descs;
        if (!ReadObjectsCache(Open(bytes), stamp, descs))
            continue;
        size_t characters = 0;
        for (const SGDBObjectDesc& desc : descs)
            characters += desc.name.size() + desc.path.size();
        if (characters > size)
            __builtin_trap();
    }
    return 0;
}
