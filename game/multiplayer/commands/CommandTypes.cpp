/*
 * Turns the two numbers a command can be known by into a class: the type byte of a packet into a
 * new object, and the class ID of a stored command into a yes or no. The two sets differ by one:
 * the show-areas command passes the class check but has no case in the switch, since it has no
 * type byte.
 */
#include "game/multiplayer/commands/CommandTypes.h"

#include <algorithm>
#include <iterator>

#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/DropPlayerCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"

IAILogicCommand* CreateCommandOfType(uint8_t type) {
    switch (type) {
        case COMMAND_TYPE_REGISTER_GROUP:
            return new CRegisterGroupCommand;
        case COMMAND_TYPE_UNREGISTER_GROUP:
            return new CUnregisterGroupCommand;
        case COMMAND_TYPE_GROUP:
            return new CGroupCommand;
        case COMMAND_TYPE_UNIT:
            return new CUnitCommand;
        case COMMAND_TYPE_CONTROL_SUM_CHECK:
            return new CControlSumCheckCommand;
        case COMMAND_TYPE_DROP_PLAYER:
            return new CDropPlayerCommand;
        default:
            return nullptr;
    }
}

bool IsAILogicCommandClass(int classID) {
    // A command class that is to be stored needs an entry here; one that is also sent needs a case
    // in the switch above as well.
    static constexpr int CLASSES[] = {
        CLASS_ID_REGISTER_GROUP_COMMAND, CLASS_ID_UNREGISTER_GROUP_COMMAND,
        CLASS_ID_GROUP_COMMAND,          CLASS_ID_UNIT_COMMAND,
        CLASS_ID_SHOW_AREAS_COMMAND,     CLASS_ID_CONTROL_SUM_CHECK_COMMAND,
        CLASS_ID_DROP_PLAYER_COMMAND,
    };
    return std::ranges::find(CLASSES, classID) != std::end(CLASSES);
}
