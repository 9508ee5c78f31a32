/*
 * Reads and writes the list of a resource and leaves the list's layout to the derived kind. Load
 * checks the signature and then uses the same ReadData as a reading Serialize, so files and saved
 * games share one path.
 */
#include "anim/files/AnimationFileResource.h"

namespace {

constexpr ChunkID CHUNK_FILE_DATA = 1;
constexpr ChunkID CHUNK_FILE_SIGNATURE = 127;
// The same number as the data chunk without a clash, since in a file the list lies inside that
// chunk.
constexpr ChunkID CHUNK_DATA_LIST = 1;

}  // namespace

int CAnimationFileResource::Serialize(IStructureSaver* saver) {
    if (saver->IsReading()) {
        ReadData(saver);
    } else if (saver->StartChunk(CHUNK_DATA_LIST)) {
        WriteList(saver);
        saver->FinishChunk();
    }
    return 0;
}

bool CAnimationFileResource::Load(int /*flag*/) {
    CRefPtr<IStructureSaver> saver = OpenFile(GetExtensionVariable());
    if (!saver)
        return false;
    int32_t signature = 0;
    saver->DataChunk(CHUNK_FILE_SIGNATURE, &signature, sizeof(signature));
    if (signature != GetSignature())
        return false;
    if (!saver->StartChunk(CHUNK_FILE_DATA))
        return true;
    const bool sound = ReadData(saver);
    saver->FinishChunk();
    return sound;
}

bool CAnimationFileResource::ReadData(IStructureSaver* saver) {
    if (!saver->StartChunk(CHUNK_DATA_LIST))
        return true;
    const bool sound = ReadList(saver);
    // Closed before the result is passed on, so that damage leaves no chunk open.
    saver->FinishChunk();
    return sound;
}
