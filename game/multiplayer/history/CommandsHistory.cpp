#include "game/multiplayer/history/CommandsHistory.h"

CCommandsHistory::~CCommandsHistory() = default;
