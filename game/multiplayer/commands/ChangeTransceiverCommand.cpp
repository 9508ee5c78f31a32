#include "game/multiplayer/commands/ChangeTransceiverCommand.h"

CChangeTransceiverCommand::~CChangeTransceiverCommand() = default;
