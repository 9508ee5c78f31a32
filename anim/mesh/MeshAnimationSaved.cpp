// A mesh animation in saved games.

#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "anim/mesh/MeshAnimation.h"
#include "base/ChunkArrays.h"
#include "base/SavedReference.h"

namespace {

// These numbers identify the data in saved games, so changing one would make older saves
// unreadable in that place.
constexpr ChunkID CHUNK_MESH_ANIMATION = 1;
constexpr ChunkID CHUNK_MESH_START_TIME = 2;
constexpr ChunkID CHUNK_MESH_CURRENT_TIME = 3;
constexpr ChunkID CHUNK_MESH_SPEED = 4;
constexpr ChunkID CHUNK_MESH_MATRICES = 5;
constexpr ChunkID CHUNK_MESH_SKELETON = 6;
constexpr ChunkID CHUNK_MESH_DATA = 7;
constexpr ChunkID CHUNK_MESH_EFFECTORS = 8;
// Inside an effector entry.
constexpr ChunkID CHUNK_ENTRY_EFFECTOR = 1;
constexpr ChunkID CHUNK_ENTRY_IDENTIFIER = 2;

bool SerializeEntry(IStructureSaver* saver, SEffectorEntry& entry) {
    SerializeSharedReference(saver, CHUNK_ENTRY_EFFECTOR, entry.effector,
                             {CLASS_ID_MATRIX_EFFECTOR_JOGGING, CLASS_ID_MATRIX_EFFECTOR_LEVELING});
    // The identifier is kept so that RemoveEffector and GetEffector find the entry again after
    // loading.
    saver->DataChunk(CHUNK_ENTRY_IDENTIFIER, &entry.identifier, sizeof(entry.identifier));
    return true;
}

// This and WriteEffectorList serve as the element functions of the outer list, where the position
// of a list is its bone's index.
bool ReadEffectorList(IStructureSaver* saver, CEffectorList& list) {
    return ReadChunkList(saver, list, SerializeEntry);
}

void WriteEffectorList(IStructureSaver* saver, CEffectorList& list) {
    WriteChunkList(saver, list, SerializeEntry);
}

}  // namespace

int CMeshAnimation::Serialize(IStructureSaver* saver) {
    // The index is not checked on reading; ResolveKeys does that against the key tables at the
    // next computation.
    saver->DataChunk(CHUNK_MESH_ANIMATION, &nAnimation, sizeof(nAnimation));
    // Start, current time and speed together fix the local time: 1000, 3000 and 0.5 give 1000 ms,
    // before saving and after loading alike.
    saver->DataChunk(CHUNK_MESH_START_TIME, &nStartTime, sizeof(nStartTime));
    saver->DataChunk(CHUNK_MESH_CURRENT_TIME, &nCurrentTime, sizeof(nCurrentTime));
    saver->DataChunk(CHUNK_MESH_SPEED, &fSpeed, sizeof(fSpeed));
    if (saver->IsReading())
        ReadRecordsChunk(saver, CHUNK_MESH_MATRICES, vMatrices);
    else
        WriteRecordsChunk(saver, CHUNK_MESH_MATRICES, vMatrices);
    SerializeSharedReference(saver, CHUNK_MESH_SKELETON, pSkeleton, {CLASS_ID_MESH_SKELETON});
    SerializeSharedReference(saver, CHUNK_MESH_DATA, pData, {CLASS_ID_MESH_ANIMATION_DATA});
    // Without this chunk the lists keep what they held, and there is no open chunk to finish.
    if (saver->StartChunk(CHUNK_MESH_EFFECTORS)) {
        if (saver->IsReading())
            ReadChunkList(saver, vEffectors, ReadEffectorList);
        else
            WriteChunkList(saver, vEffectors, WriteEffectorList);
        saver->FinishChunk();
    }
    // The lists are fitted to the skeleton's bones before the next
    // computation, once the restored skeleton data holds them.
    return 0;
}
