#pragma once
// Exchanges the players' commands segment by segment over the network, in multiplayer.

#include "base/RefCount.h"

constexpr int CLASS_ID_MULTI_PLAYER_TRANSCEIVER = 0x10010004;

class CMultiPlayerTransceiver : public CTRefCount<IRefCount> {
public:
    ~CMultiPlayerTransceiver() override;
};
