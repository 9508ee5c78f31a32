#include "game/multiplayer/commands/UnitCommand.h"

CUnitCommand::~CUnitCommand() = default;
