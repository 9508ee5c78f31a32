#include "game/multiplayer/commands/ControlSumCheckCommand.h"

CControlSumCheckCommand::~CControlSumCheckCommand() = default;
