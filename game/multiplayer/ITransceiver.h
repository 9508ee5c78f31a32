#pragma once
// The command transceiver (singleton 0x10010002): it carries the players'
// commands to the AI logic, segment by segment, in single play directly and
// in multiplayer over the network. It saves itself in place with a game.

#include "base/RefCount.h"

class ISingleton;

constexpr int SINGLETON_TRANSCEIVER = 0x10010002;

class ITransceiver : public IRefCount {
public:
    // Binds the AI logic and the commands history of the registry.
    virtual bool Init(ISingleton* registry, int kind) = 0;
    virtual void Done() = 0;
    // Once per frame, after the game timer's update: runs the command
    // segments that are due.
    virtual bool Segment() = 0;
    virtual void TogglePause() = 0;
    virtual void DropPlayerByName(const wchar_t* name) = 0;

protected:
    ~ITransceiver() = default;
};
