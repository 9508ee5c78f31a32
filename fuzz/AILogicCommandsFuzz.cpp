// Reads arbitrary bytes as AI-logic commands the three ways they arrive: as
// a game packet of commands (type byte, then body, until the bytes end or a
// body is refused), as a replay's XML and as a saved game's chunks, each read
// by every command class. What was read is then written again and run on the
// AI logic's stand-in, so that a damaged value shows. Each input has a console
// of its own, as the commands report there: nothing is kept from one input to
// the next, so that the fuzzer can tell which input leaked.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/CommandTypes.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/xml/DataTreeXML.h"
#include "outside/ailogic/AILogic.h"
#include "platform/com/ComError.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/RegistrySlot.h"

namespace {

std::vector<CRefPtr<IAILogicCommand>> EveryClass() {
    return {new CRegisterGroupCommand, new CUnregisterGroupCommand, new CGroupCommand,     new CUnitCommand,
            new CShowAreasCommand,     new CControlSumCheckCommand, new CDropPlayerCommand};
}

// A world with a few units for the commands to find.
CRefPtr<CAILogic> MakeWorld() {
    CRefPtr<CAILogic> world = new CAILogic;
    for (int i = 0; i < 4; ++i)
        world->AddUnit(i % 2, {static_cast<float>(i), 0.0f});
    return world;
}

void Use(IAILogicCommand* command, CAILogic* world) {
    CRefPtr<IDataStream> written = new CMemFileStream;
    command->Write(written);
    command->Execute(world);
    world->Segment();
}

void ReadPacket(const uint8_t* data, size_t size, CAILogic* world) {
    CRefPtr<IDataStream> packet = MemoryStream(data, size);
    uint8_t type = 0;
    while (packet->Read(&type, 1) == 1) {
        CRefPtr<IAILogicCommand> command = CreateCommandOfType(type);
        if (!command || !command->Read(packet))
            return;
        Use(command, world);
    }
}

void ReadReplay(const uint8_t* data, size_t size, CAILogic* world) {
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(data, size), DTM_READ, "base");
        for (const CRefPtr<IAILogicCommand>& command : EveryClass()) {
            command->SerializeTree(tree);
            Use(command, world);
        }
    } catch (const _com_error&) {
        // A document that does not parse; the data tree reports it so.
    }
}

void ReadSavedGame(const uint8_t* data, size_t size, CAILogic* world) {
    CRefPtr<IStructureSaver> saver =
        new CStructureSaver2(MemoryStream(data, size), SSM_READ, nullptr, nullptr, nullptr);
    for (const CRefPtr<IAILogicCommand>& command : EveryClass()) {
        command->Serialize(saver);
        Use(command, world);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    GetCheckSumLists().Reset(0xFFFF);
    CRefPtr<CConsoleBuffer> lines = new CConsoleBuffer;
    CRegistrySlot console(SINGLETON_CONSOLE_BUFFER, lines);
    CRefPtr<CAILogic> world = MakeWorld();
    ReadPacket(data, size, world);
    ReadReplay(data, size, world);
    ReadSavedGame(data, size, world);
    world->GetCheckSum();
    return 0;
}
