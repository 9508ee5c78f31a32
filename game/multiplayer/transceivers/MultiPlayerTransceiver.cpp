#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"

CMultiPlayerTransceiver::~CMultiPlayerTransceiver() = default;
