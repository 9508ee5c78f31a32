/*
 * Carries the number of a group through the saved, tree and wire forms and has the AI logic
 * dissolve that group. The number is held in 32 bits but narrowed to GroupID when it is run or
 * written.
 */
#include "game/multiplayer/commands/UnregisterGroupCommand.h"

#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"
#include "outside/ailogic/IAILogic.h"

namespace {

constexpr ChunkID CHUNK_UNREGISTER_GROUP = 1;

}  // namespace

CUnregisterGroupCommand::CUnregisterGroupCommand(int group) : nGroupID(group) {}

CUnregisterGroupCommand::~CUnregisterGroupCommand() = default;

int CUnregisterGroupCommand::Serialize(IStructureSaver* saver) {
    SerializeGroupField(saver, CHUNK_UNREGISTER_GROUP, nGroupID);
    return 0;
}

void CUnregisterGroupCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "UnregisterGroup");
    SerializeGroupField(tree, "GroupID", nGroupID);
}

void CUnregisterGroupCommand::Execute(IAILogic* logic) {
    // The cast drops the high bits: 65537, which is 0x10001, names group 1.
    logic->UnregisterGroup(static_cast<GroupID>(nGroupID));
}

void CUnregisterGroupCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_UNREGISTER_GROUP);
    writer.Put(static_cast<GroupID>(nGroupID));
    writer.WriteTo(stream);
}

bool CUnregisterGroupCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    GroupID group = 0;
    if (!reader.Take(group))
        return false;
    // The group changes only once the Take has succeeded.
    nGroupID = group;
    return true;
}
