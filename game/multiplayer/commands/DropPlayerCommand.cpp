/*
 * Carries one player number through the saved, tree and wire forms and passes it to the AI logic
 * when run. The type byte goes into the writer's constructor, ahead of the number, while Read
 * starts at the number.
 */
#include "game/multiplayer/commands/DropPlayerCommand.h"

#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_DROP_PLAYER = 1;

}  // namespace

CDropPlayerCommand::CDropPlayerCommand(int player) : nPlayer(player) {}

CDropPlayerCommand::~CDropPlayerCommand() = default;

int CDropPlayerCommand::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_DROP_PLAYER, nPlayer);
    return 0;
}

// Replays name the command by its class alone.
void CDropPlayerCommand::SerializeTree(IDataTree* tree) { SerializeChunk(tree, "PlayerID", nPlayer); }

void CDropPlayerCommand::Execute(IAILogic* logic) { logic->DropPlayer(nPlayer); }

void CDropPlayerCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_DROP_PLAYER);
    writer.Put(nPlayer);
    writer.WriteTo(stream);
}

bool CDropPlayerCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    int32_t player = 0;
    // The number goes into a local first, so a failed read keeps the old player.
    if (!reader.Take(player))
        return false;
    nPlayer = player;
    return true;
}
