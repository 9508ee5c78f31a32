#pragma once
// The developer console: a window that slides down from the top of the
// screen, shows the feedback channel's lines and runs typed commands.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_CONSOLE = 0x10001104;

// An object offered every entered command before the console's script; it
// answers 1 when it has handled the command.
class __attribute__((visibility("default"))) IConsoleCommandHandler : public IRefCount {
public:
    // The command as narrow text, without leading white space.
    virtual int HandleCommand(const char* command) = 0;

protected:
    ~IConsoleCommandHandler() = default;
};

class __attribute__((visibility("default"))) IUIConsole : public IUIElement {
public:
    // Whether a slide in or out is under way.
    virtual bool IsSliding() = 0;
    // Keeps an ordinary reference; only an IConsoleCommandHandler is ever
    // offered commands.
    virtual void AddListener(IRefCount* listener) = 0;

protected:
    ~IUIConsole() = default;
};
