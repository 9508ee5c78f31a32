#pragma once
// A multiplayer game over the local network.

#include "base/RefCount.h"

constexpr int CLASS_ID_LAN_MULTIPLAYER = 0x100100C8;

class CLanMultiplayer : public CTRefCount<IRefCount> {
public:
    ~CLanMultiplayer() override;
};
