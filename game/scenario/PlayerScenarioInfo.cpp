#include "game/scenario/PlayerScenarioInfo.h"

#include "kavio/serial/ValueForms.h"

namespace {
constexpr ChunkID CHUNK_NAME = 1;
}  // namespace

CPlayerScenarioInfo::~CPlayerScenarioInfo() = default;

int CPlayerScenarioInfo::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_NAME, sName);
    return 0;
}
