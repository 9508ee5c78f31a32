#include "game/multiplayer/commands/UnregisterGroupCommand.h"

CUnregisterGroupCommand::~CUnregisterGroupCommand() = default;
