/*
 * Holds a group number, an area type and a show flag, stores them in the saved and tree forms, and
 * hands them to the AI logic when run. The wire methods are empty because CreateCommandOfType has
 * no case from which a receiver could make this class.
 */
#include "game/multiplayer/commands/ShowAreasCommand.h"

#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_SHOW_AREAS_GROUP = 1;
constexpr ChunkID CHUNK_SHOW_AREAS_AREA_TYPE = 2;
constexpr ChunkID CHUNK_SHOW_AREAS_SHOW = 3;

}  // namespace

CShowAreasCommand::CShowAreasCommand(int group, int areaType, bool show)
    : nGroupID(group), nAreaType(areaType), bShow(show) {}

CShowAreasCommand::~CShowAreasCommand() = default;

int CShowAreasCommand::Serialize(IStructureSaver* saver) {
    SerializeGroupField(saver, CHUNK_SHOW_AREAS_GROUP, nGroupID);
    SerializeChunk(saver, CHUNK_SHOW_AREAS_AREA_TYPE, nAreaType);
    SerializeChunk(saver, CHUNK_SHOW_AREAS_SHOW, bShow);
    return 0;
}

void CShowAreasCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "CShowAreasCommand");
    SerializeGroupField(tree, "GroupID", nGroupID);
    SerializeChunk(tree, "AreaType", nAreaType);
    SerializeChunk(tree, "ShowFlag", bShow);
}

void CShowAreasCommand::Execute(IAILogic* logic) { logic->ShowAreas(nGroupID, nAreaType, bShow); }

void CShowAreasCommand::Write(IDataStream* /*stream*/) {}

// Success is reported with no field touched, so the command keeps the values it had.
bool CShowAreasCommand::Read(IDataStream* /*stream*/) { return true; }
