#pragma once
// Drops a player from a multiplayer game.

#include "base/RefCount.h"

constexpr int CLASS_ID_DROP_PLAYER_COMMAND = 0x10010010;

class CDropPlayerCommand : public CTRefCount<IRefCount> {
public:
    ~CDropPlayerCommand() override;
};
