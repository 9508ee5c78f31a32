#include "game/multiplayer/games/LanMultiplayer.h"

CLanMultiplayer::~CLanMultiplayer() = default;
