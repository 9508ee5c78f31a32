#pragma once
// The commands of a game, segment by segment: recorded for replays and played back.

#include "game/multiplayer/ICommandsHistory.h"

constexpr int CLASS_ID_COMMANDS_HISTORY = 0x10010191;

class CCommandsHistory : public CTRefCount<ICommandsHistory> {
public:
    ~CCommandsHistory() override;

    // Nothing is recorded yet, so there is nothing to write.
    bool Save(const char* fileName) override;
};
