#include "game/multiplayer/commands/DropPlayerCommand.h"

CDropPlayerCommand::~CDropPlayerCommand() = default;
