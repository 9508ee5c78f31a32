/*
 * Converts orders and group ids between memory and their three stored forms: packet bytes,
 * saved-game chunks and replay elements. The saver and tree functions serve both directions, with
 * the stream object deciding whether a field is read or written, so one sequence of calls defines
 * both. The packet form has separate functions instead, which lets a command check a whole body
 * before changing.
 */
#include "game/multiplayer/commands/CommandForms.h"

#include <algorithm>
#include <string>

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/StringFormat.h"
#include "game/multiplayer/IAILogicCommand.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/ISingleton.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr uint32_t CONSOLE_RED = 0xFFFF0000;

// Chunks of the order inside its own chunk.
constexpr ChunkID CHUNK_ORDER_COMMAND = 2;
constexpr ChunkID CHUNK_ORDER_TARGET = 3;
constexpr ChunkID CHUNK_ORDER_POSITION = 4;
constexpr ChunkID CHUNK_ORDER_FROM_EXPLOSION = 6;
constexpr ChunkID CHUNK_ORDER_NUMBER = 7;
constexpr ChunkID CHUNK_ORDER_FROM_AI = 8;

static_assert(sizeof(CVec2) == 8, "a position is stored as two floats");

}  // namespace

// A position beyond the end counts as nothing left, not as a negative number.
int CWireReader::BytesLeft() const { return std::max(pStream->GetSize() - pStream->GetPos(), 0); }

// The field order is the format and must match TakeOrderHead. Only the low 16 bits of the code go
// out: 0x12345 is sent as 0x2345.
void PutOrderHead(CWireWriter& writer, const SUnitOrder& order) {
    writer.Put(static_cast<uint16_t>(order.Command));
    writer.Put(order.Position.x);
    writer.Put(order.Position.y);
    writer.Put(order.NumberFlag);
}

// Takes 14 bytes, 2 for the code and 4 for each float. The results can be ignored because the
// reader remembers a failure; the caller has to ask IsComplete before handing the head to
// SetOrderHead.
void TakeOrderHead(CWireReader& reader, SWireOrderHead& head) {
    reader.Take(head.code);
    reader.Take(head.position.x);
    reader.Take(head.position.y);
    reader.Take(head.number);
}

// Touches only the three fields the head carries; the order's target and its other flags keep
// their values.
void SetOrderHead(SUnitOrder& order, const SWireOrderHead& head) {
    order.Command = head.code;
    order.Position = head.position;
    order.NumberFlag = head.number;
}

void SerializeGroupField(IStructureSaver* saver, ChunkID id, int32_t& group) {
    GroupID low = static_cast<GroupID>(group);
    SerializeChunk(saver, id, low);
    // Writing back happens when saving too, so the field in memory is cut as well: 0x12345 becomes
    // 0x2345.
    group = low;
}

void SerializeGroupField(IDataTree* tree, const char* name, int32_t& group) {
    GroupID low = static_cast<GroupID>(group);
    SerializeChunk(tree, name, low);
    group = low;
}

void ReportWrongID(int id, const char* command) {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (!console)
        return;
    const std::string line = FormatString("Wrong id (%d) passed, execute %s command", id, command);
    console->Write(CONSOLE_FEEDBACK_CHANNEL, line.c_str(), CONSOLE_RED, true);
}

void SerializeOrder(IStructureSaver* saver, ChunkID id, SUnitOrder& order) {
    if (!saver->StartChunk(id))
        return;
    SerializeChunk(saver, CHUNK_ORDER_COMMAND, order.Command);
    if (saver->StartChunk(CHUNK_ORDER_TARGET)) {
        if (saver->IsReading()) {
            // A target is an object of the world. A saved game that names a
            // command there would let a command hold itself alive.
            IRefCount* target = AdmitLoaded(saver, saver->LoadObject(), REF_ORDINARY);
            // A null object and a refused command both leave the target null, replacing whatever
            // the order held.
            order.Target = dynamic_cast<IAILogicCommand*>(target) == nullptr ? target : nullptr;
        } else
            saver->StoreObject(order.Target);
        saver->FinishChunk();
    }
    // Stored as raw memory, so the layout of CVec2 is part of the saved format; the size assertion
    // above guards it.
    saver->DataChunk(CHUNK_ORDER_POSITION, &order.Position, sizeof(order.Position));
    SerializeChunk(saver, CHUNK_ORDER_FROM_EXPLOSION, order.FromExplosionFlag);
    SerializeChunk(saver, CHUNK_ORDER_NUMBER, order.NumberFlag);
    SerializeChunk(saver, CHUNK_ORDER_FROM_AI, order.FromAIFlag);
    saver->FinishChunk();
}

void SerializeOrder(IDataTree* tree, const char* name, SUnitOrder& order) {
    // FinishChunk is owed only for a chunk that was opened, hence the return without it; the order
    // then stays unchanged.
    if (tree->StartChunk(name) != 1)
        return;
    // No element holds the target, so reading a replay leaves order.Target as it was.
    SerializeTreeRaw4(tree, "Command", order.Command);
    if (tree->StartChunk("Position") == 1) {
        SerializeChunk(tree, "x", order.Position.x);
        SerializeChunk(tree, "y", order.Position.y);
        tree->FinishChunk();
    }
    SerializeChunk(tree, "FromExplosionFlag", order.FromExplosionFlag);
    SerializeChunk(tree, "NumberFlag", order.NumberFlag);
    SerializeChunk(tree, "FromAIFlag", order.FromAIFlag);
    tree->FinishChunk();
}

void SerializeCommandName(IDataTree* tree, const char* commandName) {
    // The local copy gives SerializeChunk a string it may overwrite; on reading, the name found is
    // discarded with it.
    std::string name = tree->IsReading() ? std::string() : std::string(commandName);
    SerializeChunk(tree, "Name", name);
}
