#pragma once
// A multiplayer game found through the online lobby.

#include "base/RefCount.h"

constexpr int CLASS_ID_GAMESPY_MULTIPLAYER = 0x100100C9;

class CGameSpyMultiplayer : public CTRefCount<IRefCount> {
public:
    ~CGameSpyMultiplayer() override;
};
