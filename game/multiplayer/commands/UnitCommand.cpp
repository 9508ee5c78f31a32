/*
 * Carries an order together with a group number and a player. Unlike the group command it leaves
 * the target inside the order, so the saved and tree forms have no separate identifier and Execute
 * passes the order on without a lookup.
 */
#include "game/multiplayer/commands/UnitCommand.h"

#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_UNIT_COMMAND_ORDER = 1;
constexpr ChunkID CHUNK_UNIT_COMMAND_GROUP = 2;
constexpr ChunkID CHUNK_UNIT_COMMAND_PLAYER = 3;

}  // namespace

CUnitCommand::CUnitCommand(const SUnitOrder& order, GroupID group, int player)
    : oOrder(order), nGroupID(group), nPlayer(player) {}

CUnitCommand::~CUnitCommand() = default;

void CUnitCommand::ClearContents() {
    // Replacing the order lets go of the target that the constructor copied in.
    oOrder = SUnitOrder{};
    nGroupID = 0;
    nPlayer = 0;
}

int CUnitCommand::Serialize(IStructureSaver* saver) {
    SerializeOrder(saver, CHUNK_UNIT_COMMAND_ORDER, oOrder);
    SerializeChunk(saver, CHUNK_UNIT_COMMAND_GROUP, nGroupID);
    SerializeChunk(saver, CHUNK_UNIT_COMMAND_PLAYER, nPlayer);
    return 0;
}

void CUnitCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "UnitCommand");
    SerializeOrder(tree, "Command", oOrder);
    SerializeChunk(tree, "GroupID", nGroupID);
    SerializeChunk(tree, "Player", nPlayer);
}

void CUnitCommand::Execute(IAILogic* logic) { logic->UnitCommand(&oOrder, nGroupID, nPlayer); }

void CUnitCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_UNIT);
    PutOrderHead(writer, oOrder);
    // The flag has a byte to itself, written as 1 or 0; Read takes a nonzero value as true.
    writer.Put(static_cast<uint8_t>(oOrder.FromAIFlag ? 1 : 0));
    writer.Put(nGroupID);
    writer.Put(nPlayer);
    writer.WriteTo(stream);
}

bool CUnitCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    SWireOrderHead head;
    uint8_t fromAI = 0;
    GroupID group = 0;
    int32_t player = 0;
    TakeOrderHead(reader, head);
    reader.Take(fromAI);
    reader.Take(group);
    // This test comes before the old order is cleared, so a refused body leaves the command whole.
    if (!reader.Take(player))
        return false;
    // Target and from-explosion do not travel: they stay as in a new order.
    oOrder = SUnitOrder{};
    // The head and the AI flag have to be set after the order is renewed, or the renewal would
    // wipe them.
    SetOrderHead(oOrder, head);
    oOrder.FromAIFlag = fromAI != 0;
    nGroupID = group;
    nPlayer = player;
    return true;
}
