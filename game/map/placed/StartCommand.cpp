/*
 * Carries one start command to or from its binary or XML form. Each function serves both
 * directions, so a member is listed once per form.
 */
#include "game/map/placed/StartCommand.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_COMMAND_TYPE = 1;
constexpr ChunkID CHUNK_COMMAND_UNITS = 2;
constexpr ChunkID CHUNK_COMMAND_ID = 3;
constexpr ChunkID CHUNK_COMMAND_POS = 4;
constexpr ChunkID CHUNK_COMMAND_EXP = 5;
constexpr ChunkID CHUNK_COMMAND_NUMBER = 6;

}  // namespace

void SStartCommand::Serialize(IStructureSaver* saver) {
    SerializeRaw4(saver, CHUNK_COMMAND_TYPE, &Type);
    // Three units make a stored count of 3 and one block of 12 bytes.
    SerializeRawVector(saver, CHUNK_COMMAND_UNITS, Units);
    SerializeRaw4(saver, CHUNK_COMMAND_ID, &ID);
    SerializeRaw8(saver, CHUNK_COMMAND_POS, &Pos);
    // A byte, any value but 0 reading as true: a bool must hold 0 or 1 only.
    SerializeChunk(saver, CHUNK_COMMAND_EXP, Exp);
    SerializeRaw4(saver, CHUNK_COMMAND_NUMBER, &Number);
}

void SStartCommand::SerializeTree(IDataTree* tree) {
    // Type takes the raw form, not the int one used for ID, so the default 9 is stored as the
    // bytes 09, 00, 00, 00.
    SerializeTreeRaw4(tree, "Type", Type);
    SerializeTreeIntVector(tree, "Units", Units);
    SerializeTreeInt(tree, "ID", ID);
    SerializeTreeVec2(tree, "Pos", Pos);
    SerializeTreeBool(tree, "Exp", Exp);
    SerializeTreeFloat(tree, "Number", Number);
}
