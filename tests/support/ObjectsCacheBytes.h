#pragma once
// Object descriptions and the database cache's bytes made from them, for the
// database's tests and its fuzz target's seeds.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/GDBObjectDesc.h"
#include "tests/support/SaverTestSupport.h"

inline SGDBObjectDesc Desc(const std::string& name, const std::string& path, int32_t visualType,
                           int32_t gameType) {
    SGDBObjectDesc desc;
    desc.name = name;
    desc.path = path;
    desc.visualType = visualType;
    desc.gameType = gameType;
    return desc;
}

// A cache of "objects.gdb": chunk 1 the stamp, chunk 2 the descriptions.
inline Bytes CacheBytes(uint32_t stamp, std::vector<SGDBObjectDesc> descs) {
    return Save([&](IStructureSaver* saver) {
        saver->DataChunk(1, &stamp, sizeof(stamp));
        saver->StartChunk(2);
        SerializeDescs(saver, descs);
        saver->FinishChunk();
    });
}
