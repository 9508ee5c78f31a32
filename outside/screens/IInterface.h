#pragma once
// A screen on the main loop's stack. The main loop steps the top screen once
// per frame and hands it the frame's input: messages, and commands, which the
// screen handles or passes on.

#include "base/RefCount.h"
#include "outside/input/IInput.h"

// Checked by a run-time type check when a saved game restores the stack,
// across modules, so every module must agree on its type.
class __attribute__((visibility("default"))) IInterface : public IRefCount {
public:
    virtual void Step(bool active) = 0;
    // True when the screen handled the command.
    virtual bool ProcessCommand(SMainLoopCommand& command) = 0;
    virtual void ProcessMessage(SInputMessage& message) = 0;
    // The next command the screen passes on; false when there is none.
    virtual bool GetCommand(SMainLoopCommand& command) = 0;
    // After a saved game restored the stack.
    virtual void AfterLoad() = 0;
    virtual void Close() = 0;
    virtual void Activate(bool active) = 0;
};
