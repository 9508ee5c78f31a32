/*
 * Carries a group number and a list of unit identifiers, and sizes the list differently in each
 * form: counted raw bytes in a save, the number of container elements in a tree, a 32-bit count
 * ahead of the identifiers on the wire. Execute resolves the list position by position and
 * registers the group with the result.
 */
#include "game/multiplayer/commands/RegisterGroupCommand.h"

#include <cstring>
#include <string>
#include <string_view>

#include "base/SavedStrings.h"
#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_REGISTER_GROUP = 1;
constexpr ChunkID CHUNK_REGISTER_UNITS = 2;
constexpr int UNIT_ID_SIZE = sizeof(int32_t);

}  // namespace

// A negative count is taken as 0, which makes the range empty, so nothing is read through the
// pointer.
CRegisterGroupCommand::CRegisterGroupCommand(const int32_t* units, int count, GroupID group)
    : vUnitIDs(units, units + (count > 0 ? count : 0)), nGroupID(group) {}

CRegisterGroupCommand::~CRegisterGroupCommand() = default;

void CRegisterGroupCommand::ClearContents() {
    vUnitIDs.clear();
    nGroupID = 0;
}

int CRegisterGroupCommand::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_REGISTER_GROUP, nGroupID);
    // The identifiers are copied as one block of memory, so the saved form has the byte order of
    // the machine that wrote it.
    if (saver->StartChunk(CHUNK_REGISTER_UNITS)) {
        if (saver->IsReading()) {
            // The counted form never trusts the count for more than the chunk holds.
            const std::string bytes = ReadCountedBytes(saver, UNIT_ID_SIZE);
            // The division drops a tail shorter than one identifier: 10 bytes would give 2 units,
            // and the copy below would take 8 of them.
            vUnitIDs.assign(bytes.size() / UNIT_ID_SIZE, 0);
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for a length of zero.
            if (!vUnitIDs.empty())
                std::memcpy(vUnitIDs.data(), bytes.data(), vUnitIDs.size() * UNIT_ID_SIZE);
        } else {
            WriteCountedBytes(saver,
                              std::string_view(reinterpret_cast<const char*>(vUnitIDs.data()),
                                               vUnitIDs.size() * UNIT_ID_SIZE),
                              UNIT_ID_SIZE, EMPTY_BYTES_LEFT_OUT);
        }
        saver->FinishChunk();
    }
    return 0;
}

void CRegisterGroupCommand::SerializeTree(IDataTree* tree) {
    SerializeCommandName(tree, "RegisterGroup");
    SerializeChunk(tree, "GroupID", nGroupID);
    // When the container cannot be opened, the list stays as it was.
    if (!tree->StartContainerChunk("Units"))
        return;
    if (tree->IsReading()) {
        // The count is that of the items the document holds.
        const int count = tree->CountContainerElements("Units");
        vUnitIDs.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
    }
    // One loop serves both directions because reading has sized the list beforehand. When reading,
    // an element that cannot be opened leaves its identifier at 0.
    for (size_t i = 0; i < vUnitIDs.size(); ++i)
        if (tree->StartContainerElement(static_cast<int>(i)))
            SerializeChunk(tree, "data", vUnitIDs[i]);
    tree->FinishContainerChunk();
}

void CRegisterGroupCommand::Execute(IAILogic* logic) {
    // Entry i belongs to identifier i. A unit that is not found keeps its place as null, so the
    // count handed over equals the number of identifiers.
    std::vector<IRefCount*> units(vUnitIDs.size(), nullptr);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = logic->GetObjectByID(vUnitIDs[i]);
        if (!units[i])
            ReportWrongID(vUnitIDs[i], "registergroup");
    }
    logic->RegisterGroup(units.data(), static_cast<int>(units.size()), nGroupID);
}

void CRegisterGroupCommand::Write(IDataStream* stream) {
    CWireWriter writer(COMMAND_TYPE_REGISTER_GROUP);
    writer.Put(nGroupID);
    // The count goes ahead of the identifiers so that Read can check it against the bytes left.
    writer.Put(static_cast<int32_t>(vUnitIDs.size()));
    for (int32_t id : vUnitIDs)
        writer.Put(id);
    writer.WriteTo(stream);
}

bool CRegisterGroupCommand::Read(IDataStream* stream) {
    CWireReader reader(stream);
    GroupID group = 0;
    int32_t count = 0;
    reader.Take(group);
    if (!reader.Take(count))
        return false;
    // A count the body cannot hold is refused before anything is allocated.
    if (count < 0 || count > reader.BytesLeft() / UNIT_ID_SIZE)
        return false;
    // With 12 bytes left, for example, counts from 0 to 3 get this far and 4 is refused.
    std::vector<int32_t> units(static_cast<size_t>(count));
    for (int32_t& id : units)
        reader.Take(id);
    // The loop ignores the result of each Take, so the reader is asked here, before the old group
    // and list are replaced.
    if (!reader.IsComplete())
        return false;
    nGroupID = group;
    vUnitIDs = std::move(units);
    return true;
}
