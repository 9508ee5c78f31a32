#include "game/multiplayer/commands/GroupCommand.h"

CGroupCommand::~CGroupCommand() = default;
