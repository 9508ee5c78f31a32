#pragma once
// A small object the interface side queues on the main loop to run between
// frames: save, load, pop a screen, post a message and the like. Commands are
// created by class identifier, configured from one parameter string and can
// be stored in a saved game with the queue.

#include <cstdint>

#include "base/RefCount.h"

class IMainLoop;

// Checked by a run-time type check when made by class identifier or restored
// from a saved game, across modules, so every module must agree on its type.
class __attribute__((visibility("default"))) IInterfaceCommand : public IRefCount {
public:
    virtual void Exec(IMainLoop* mainLoop) = 0;
    // Null leaves the defaults.
    virtual void Configure(const char* param) = 0;
    // Milliseconds of the multimedia-timer clock; 0, the default, runs the
    // command at the next frame.
    virtual void SetTime(const uint32_t& time) = 0;
    virtual uint32_t GetTime() = 0;

protected:
    ~IInterfaceCommand() = default;
};
