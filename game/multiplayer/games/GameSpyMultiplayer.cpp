#include "game/multiplayer/games/GameSpyMultiplayer.h"

CGameSpyMultiplayer::~CGameSpyMultiplayer() = default;
