#include "game/multiplayer/history/CommandsHistory.h"

CCommandsHistory::~CCommandsHistory() = default;

bool CCommandsHistory::Save(const char* /*fileName*/) { return false; }
