/*
 * Moves a player number and a checksum between the command and its saved, tree and wire forms, and
 * hands the pair to the shared checksum lists when run. The saved form also carries how many lists
 * there are, so loading a command acts on shared state, not just on the object.
 */
#include "game/multiplayer/commands/ControlSumCheckCommand.h"

#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_CONTROL_SUM_PLAYER = 1;
constexpr ChunkID CHUNK_CONTROL_SUM_CHECK_SUM = 2;
constexpr ChunkID CHUNK_CONTROL_SUM_LIST_COUNT = 3;

}  // namespace

CControlSumCheckCommand::CControlSumCheckCommand(int player, uint32_t checkSum)
    : nPlayer(player), nCheckSum(checkSum) {}

CControlSumCheckCommand::~CControlSumCheckCommand() = default;

int CControlSumCheckCommand::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_CONTROL_SUM_PLAYER, nPlayer);
    SerializeChunk(saver, CHUNK_CONTROL_SUM_CHECK_SUM, nCheckSum);
    CCheckSumLists& lists = GetCheckSumLists();
    int32_t count = lists.GetNumLists();
    SerializeChunk(saver, CHUNK_CONTROL_SUM_LIST_COUNT, count);
    // Saving only reports the number of lists; loading restarts them with the number just read.
    if (saver->IsReading())
        lists.RestartForLoad(count);
    return 0;
}

void CControlSumCheckCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "CControlSumCheckCommand");
    SerializeChunk(tree, "Player", nPlayer);
    SerializeChunk(tree, "CheckSum", nCheckSum);
}

void CControlSumCheckCommand::Execute(IAILogic* /*logic*/) { GetCheckSumLists().Append(nPlayer, nCheckSum); }

void CControlSumCheckCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_CONTROL_SUM_CHECK);
    writer.Put(nPlayer);
    writer.Put(nCheckSum);
    writer.WriteTo(stream);
}

bool CControlSumCheckCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    int32_t player = 0;
    uint32_t checkSum = 0;
    reader.Take(player);
    // Only the last Take is tested, so its result has to stand for the one before it too. The
    // members are set after the test, which leaves the command unchanged when the body is refused.
    if (!reader.Take(checkSum))
        return false;
    nPlayer = player;
    nCheckSum = checkSum;
    return true;
}
