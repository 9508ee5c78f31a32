// What of the engine a saved game keeps; nothing of Direct3D is saved.
#include "base/SavedReference.h"
#include "gfx/engine/GraphicsEngine.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_FONT = 1;
constexpr ChunkID CHUNK_FRAME = 2;
constexpr ChunkID CHUNK_OPT_BUFFERS = 3;

}  // namespace

int CGraphicsEngine::Serialize(IStructureSaver* saver) {
    SerializeObjectRef(saver, CHUNK_FONT, pFont);
    saver->DataChunk(CHUNK_FRAME, &nFrame, sizeof(nFrame));
    // One byte; any value but 0 reads as on.
    BYTE optBuffers = bOptBuffers ? 1 : 0;
    saver->DataChunk(CHUNK_OPT_BUFFERS, &optBuffers, sizeof(optBuffers));
    if (saver->IsReading()) {
        bOptBuffers = optBuffers != 0;
        ForgetStageTextures();
    }
    return 0;
}
