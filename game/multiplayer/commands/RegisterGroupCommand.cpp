#include "game/multiplayer/commands/RegisterGroupCommand.h"

CRegisterGroupCommand::~CRegisterGroupCommand() = default;
