#include "game/scenario/PlayerScenarioInfo.h"

#include "kavio/serial/ValueForms.h"

namespace {
constexpr ChunkID CHUNK_NAME = 1;
constexpr ChunkID CHUNK_SIDE = 6;
}  // namespace

CPlayerScenarioInfo::~CPlayerScenarioInfo() = default;

int CPlayerScenarioInfo::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_NAME, sName);
    SerializeChunk(saver, CHUNK_SIDE, nSide);
    return 0;
}
