#pragma once
// The commands of a game as they were given, segment by segment (singleton
// 0x10010190), recorded for replays and written out as a history file.

#include "base/RefCount.h"

constexpr int SINGLETON_COMMANDS_HISTORY = 0x10010190;

class ICommandsHistory : public IRefCount {
public:
    // Writes the recorded commands as a history file; an empty name takes the
    // file name from the option "SaveHistoryFileName". Callers do not use the
    // result.
    virtual bool Save(const char* fileName) = 0;

protected:
    ~ICommandsHistory() = default;
};
