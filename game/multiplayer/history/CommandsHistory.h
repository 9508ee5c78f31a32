#pragma once
// The commands of a game, segment by segment: recorded for replays and played back.

#include "base/RefCount.h"

constexpr int CLASS_ID_COMMANDS_HISTORY = 0x10010191;

class CCommandsHistory : public CTRefCount<IRefCount> {
public:
    ~CCommandsHistory() override;
};
