#pragma once
// A multiplayer game over the Internet, joined by address.

#include "base/RefCount.h"

constexpr int CLASS_ID_INTERNET_MULTIPLAYER = 0x100100CA;

class CInternetMultiplayer : public CTRefCount<IRefCount> {
public:
    ~CInternetMultiplayer() override;
};
