#pragma once
// Delivers the player's commands to the AI logic at once, in single play.

#include "base/RefCount.h"

constexpr int CLASS_ID_SINGLE_PLAYER_TRANSCEIVER = 0x10010003;

class CSinglePlayerTransceiver : public CTRefCount<IRefCount> {
public:
    ~CSinglePlayerTransceiver() override;
};
