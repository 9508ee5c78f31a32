#include "anim/files/MeshAnimationData.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "base/ChunkArrays.h"

namespace {

constexpr ChunkID CHUNK_ANIMATIONS = 3;
// Inside an animation; its name and chunks 3 to 5 are not kept.
constexpr ChunkID CHUNK_KEY_TABLE = 2;
// Inside a key table.
constexpr ChunkID CHUNK_SIZE_X = 1;
constexpr ChunkID CHUNK_SIZE_Y = 2;
constexpr ChunkID CHUNK_KEYS = 3;

bool ReadKeyTable(IStructureSaver* saver, CKeyTable& table) {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    saver->DataChunk(CHUNK_SIZE_X, &sizeX, sizeof(sizeX));
    saver->DataChunk(CHUNK_SIZE_Y, &sizeY, sizeof(sizeY));
    if (sizeX < 0 || sizeY < 0)
        return false;
    const int64_t count = int64_t{sizeX} * sizeY;
    if (count > std::numeric_limits<int32_t>::max())
        return false;
    // Files write the keys whenever there are any: sizes whose keys are not
    // all stored, a missing chunk included, are damage, so no table is ever
    // larger than the bytes behind it.
    const int64_t length = count * static_cast<int64_t>(sizeof(SAnimationKey));
    if (count > 0 && length > saver->GetChunkLength(CHUNK_KEYS))
        return false;
    table.SetSizes(sizeX, sizeY);
    if (count > 0)
        saver->DataChunk(CHUNK_KEYS, table.Data(), static_cast<int>(length));
    return true;
}

bool ReadMeshAnimation(IStructureSaver* saver, CKeyTable& table) {
    if (!saver->StartChunk(CHUNK_KEY_TABLE))
        return true;
    const bool sound = ReadKeyTable(saver, table);
    saver->FinishChunk();
    return sound;
}

}  // namespace

void SMeshAnimationData::SwapData(ISharedResource* other) {
    auto* data = dynamic_cast<SMeshAnimationData*>(other);
    if (data != nullptr && data != this)
        std::swap(vKeyTables, data->vKeyTables);
}

bool SMeshAnimationData::Load(int /*flag*/) {
    CRefPtr<IStructureSaver> saver = OpenFile("SharedResource.Mesh.Animation.Ext");
    if (!saver)
        return false;
    std::vector<CKeyTable> read;
    if (saver->StartChunk(CHUNK_ANIMATIONS)) {
        const bool sound = ReadChunkList(saver, read, ReadMeshAnimation);
        saver->FinishChunk();
        if (!sound)
            return false;
    }
    vKeyTables = std::move(read);
    return true;
}

void SMeshAnimationData::ClearContents() {
    std::vector<CKeyTable>().swap(vKeyTables);
    CAnimationResource::ClearContents();
}
