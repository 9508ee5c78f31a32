/*
 * Carries an order, its group and a queue flag, with the target kept beside the order as a number
 * because an object pointer means nothing in a file or on another machine. The constructor turns
 * the target into that number, the stored forms move it, and Execute turns it back just before the
 * order goes to the AI logic.
 */
#include "game/multiplayer/commands/GroupCommand.h"

#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_GROUP_COMMAND_ORDER = 1;
constexpr ChunkID CHUNK_GROUP_COMMAND_GROUP = 2;
constexpr ChunkID CHUNK_GROUP_COMMAND_TARGET = 3;
constexpr ChunkID CHUNK_GROUP_COMMAND_PLACE_TO_QUEUE = 4;

// The order's flags byte on the wire.
constexpr uint8_t WIRE_FROM_AI = 0x1;
constexpr uint8_t WIRE_FROM_EXPLOSION = 0x2;

}  // namespace

CGroupCommand::CGroupCommand(const SUnitOrder& order, GroupID group, bool placeToQueue, IAILogic* logic)
    : oOrder(order), nGroupID(group), bPlaceToQueue(placeToQueue) {
    // The identifier has to be taken before the Reset below, while the order still has its target.
    nTargetID = oOrder.Target ? logic->GetObjectID(oOrder.Target) : 0;
    oOrder.Target.Reset();
}

CGroupCommand::~CGroupCommand() = default;

void CGroupCommand::ClearContents() {
    // A fresh order also drops the target that Execute may have put into the old one.
    oOrder = SUnitOrder{};
    nTargetID = 0;
    nGroupID = 0;
    bPlaceToQueue = false;
}

int CGroupCommand::Serialize(IStructureSaver* saver) {
    SerializeOrder(saver, CHUNK_GROUP_COMMAND_ORDER, oOrder);
    SerializeChunk(saver, CHUNK_GROUP_COMMAND_GROUP, nGroupID);
    SerializeChunk(saver, CHUNK_GROUP_COMMAND_TARGET, nTargetID);
    SerializeChunk(saver, CHUNK_GROUP_COMMAND_PLACE_TO_QUEUE, bPlaceToQueue);
    return 0;
}

void CGroupCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "GroupCommand");
    SerializeOrder(tree, "Command", oOrder);
    SerializeChunk(tree, "TargetObjectID", nTargetID);
    SerializeChunk(tree, "GroupID", nGroupID);
    SerializeChunk(tree, "PlaceToQueueFlag", bPlaceToQueue);
}

void CGroupCommand::Execute(IAILogic* logic) {
    // Zero means the order has no target, so nothing is looked up. An identifier that no longer
    // resolves is reported, yet the order still goes out, with a null target.
    if (nTargetID != 0) {
        oOrder.Target = logic->GetObjectByID(nTargetID);
        if (!oOrder.Target)
            ReportWrongID(nTargetID, "group");
    }
    logic->GroupCommand(&oOrder, nGroupID, bPlaceToQueue);
}

void CGroupCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_GROUP);
    PutOrderHead(writer, oOrder);
    // Both flags share one byte: from an explosion alone gives 2, from the AI alone 1, both
    // together 3.
    writer.Put(static_cast<uint8_t>((oOrder.FromExplosionFlag ? WIRE_FROM_EXPLOSION : 0) |
                                    (oOrder.FromAIFlag ? WIRE_FROM_AI : 0)));
    writer.Put(nGroupID);
    writer.Put(nTargetID);
    writer.Put(static_cast<uint8_t>(bPlaceToQueue ? 1 : 0));
    // Read takes this second copy as its last field, so leaving it out would make the body too
    // short to be accepted.
    writer.Put(nTargetID);
    writer.WriteTo(stream);
}

bool CGroupCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    SWireOrderHead head;
    uint8_t flags = 0;
    GroupID group = 0;
    int32_t target = 0;
    uint8_t placeToQueue = 0;
    // The fields are taken in the order Write puts them and stay in locals until the last Take
    // succeeds, so a refused body changes nothing.
    TakeOrderHead(reader, head);
    reader.Take(flags);
    reader.Take(group);
    reader.Take(target);
    reader.Take(placeToQueue);
    // The identifier travels twice; the second copy is the one used.
    if (!reader.Take(target))
        return false;
    SetOrderHead(oOrder, head);
    oOrder.FromExplosionFlag = (flags & WIRE_FROM_EXPLOSION) != 0;
    oOrder.FromAIFlag = (flags & WIRE_FROM_AI) != 0;
    // A target left from an earlier run must go: with an identifier of 0, Execute does not touch
    // the target and would pass on the old object.
    oOrder.Target.Reset();
    nGroupID = group;
    nTargetID = target;
    bPlaceToQueue = placeToQueue != 0;
    return true;
}
