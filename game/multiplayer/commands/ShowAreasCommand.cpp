#include "game/multiplayer/commands/ShowAreasCommand.h"

CShowAreasCommand::~CShowAreasCommand() = default;
