#include "game/multiplayer/games/InternetMultiplayer.h"

CInternetMultiplayer::~CInternetMultiplayer() = default;
