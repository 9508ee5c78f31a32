#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"

CSinglePlayerTransceiver::~CSinglePlayerTransceiver() = default;
