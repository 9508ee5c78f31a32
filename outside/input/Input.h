#pragma once
// The input module's stand-in: no device and no keyboard of its own. Posted
// messages come back as commands and mouse events as messages, first in,
// first out; a disabled device is reported as such.

#include <deque>
#include <set>

#include "outside/input/IInput.h"

class CInput : public CTRefCount<IInput> {
public:
    bool Init(HWND window) override;
    void SetDeviceMode(int device, bool enabled) override;
    bool IsDeviceEnabled(int device) override;
    void AddMouseEvent(int device, int code, int state, DWORD time, int position) override;
    void SetActive(bool active) override;
    void PostMessage(int code, int param) override;
    bool GetCommand(SMainLoopCommand& command) override;
    bool GetMessage(SInputMessage& message) override;
    void RegisterCommandName(const char* name, int code) override;
    void UnregisterCommandName(const char* name) override;
    void SetCodePage(int codePage) override;

private:
    std::set<int> mDisabledDevices;
    std::deque<SMainLoopCommand> vCommands;
    std::deque<SInputMessage> vMessages;
};
