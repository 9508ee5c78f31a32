// Writes the starting corpus of the AI-logic commands fuzz target into the
// folder given as the only argument: a game packet holding one command of
// every sent type, a replay's XML and a saved game's chunks of every class.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "outside/ailogic/AILogic.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<CAILogic> world = new CAILogic;
    CAIUnit* target = world->AddUnit(1, {4.0f, 2.0f});
    SUnitOrder order;
    order.Command = 0x20001;
    order.Position = {10.0f, -5.5f};
    order.NumberFlag = 0.5f;
    order.Target = target;
    const int32_t units[] = {1, 2, 99};
    const std::vector<CRefPtr<IAILogicCommand>> commands = {
        new CRegisterGroupCommand(units, 3, 7),
        new CUnregisterGroupCommand(7),
        new CGroupCommand(order, 7, true, world),
        new CUnitCommand(order, 8, 1),
        new CShowAreasCommand(7, 2, true),
        new CControlSumCheckCommand(1, 0xCAFEF00D),
        new CDropPlayerCommand(1),
    };

    CRefPtr<IDataStream> packet = new CMemFileStream;
    for (IAILogicCommand* command : commands)
        command->Write(packet);
    WriteSeed(folder, "packet", packet);
    for (size_t i = 0; i < commands.size(); ++i) {
        const std::string name = std::to_string(i);
        WriteSeed(folder, "replay-" + name + ".xml",
                  WriteTree([&](IDataTree* tree) { commands[i]->SerializeTree(tree); }));
        WriteSeed(folder, "saved-" + name,
                  Save([&](IStructureSaver* saver) { commands[i]->Serialize(saver); }));
    }
    return 0;
}
