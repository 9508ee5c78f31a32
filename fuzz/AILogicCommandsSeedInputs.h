/*
 * Makes a single list of commands and serializes it in two passes: first all of them into one
 * shared stream, then each by itself as a tree and as saver chunks. Seven commands therefore give
 * 1 + 2 * 7 = 15 named inputs, with the packet first.
 */
#pragma once
// The starting inputs of the AI-logic commands fuzz target, by name: a game
// packet holding one command of every sent type, and a replay's XML and a
// saved game's chunks of every class.

#include <string>
#include <utility>
#include <vector>

#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "outside/ailogic/AILogic.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

inline std::vector<std::pair<std::string, std::string>> AILogicCommandsSeedInputs() {
    CRefPtr<CAILogic> world = new CAILogic;
    CAIUnit* target = world->AddUnit(1, {4.0f, 2.0f});
    // The group command and the unit command below are both built from this one order, so a field
    // set here reaches the inputs of both.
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

    std::vector<std::pair<std::string, std::string>> inputs;
    CRefPtr<IDataStream> packet = new CMemFileStream;
    // Nothing is put between the commands, because the packet reader goes straight from the end of
    // one body to the next type byte.
    for (IAILogicCommand* command : commands)
        command->Write(packet);
    inputs.emplace_back("packet", StreamText(packet));
    for (size_t i = 0; i < commands.size(); ++i) {
        // The number is the place in the list above: replay-0.xml and saved-0 hold the
        // CRegisterGroupCommand, replay-6.xml and saved-6 the CDropPlayerCommand. Reordering the
        // list renames the inputs.
        const std::string name = std::to_string(i);
        inputs.emplace_back("replay-" + name + ".xml",
                            WriteTree([&](IDataTree* tree) { commands[i]->SerializeTree(tree); }));
        const Bytes saved = Save([&](IStructureSaver* saver) { commands[i]->Serialize(saver); });
        // Building the string from the iterator range keeps zero bytes inside the chunks, which
        // would end a C string early.
        inputs.emplace_back("saved-" + name, std::string(saved.begin(), saved.end()));
    }
    return inputs;
}
