#pragma once
// The input module's stand-in: no device and no keyboard of its own. Posted
// messages come back as commands and mouse events as messages, first in,
// first out; a disabled device is reported as such. Its settings are key
// bindings (command name to key code), kept in the configuration.

#include <deque>
#include <map>
#include <set>
#include <string>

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
    bool SerializeSettings(IDataTree* tree) override;
    bool IsSettingsChanged() override;
    bool LoadDefaultSettings(IDataTree* tree, bool replace) override;
    // Knows "mouse_wheel": the notches turned since it was last read.
    IInputAxis* GetAxis(const char* name, float scale) override;

    // The wheel's turns since they were last taken, by any axis: a screen
    // that comes to the front hears only of turns made after it did.
    int TakeWheelTurns();

    // Binds the command to a key; a new key marks the settings changed.
    void Bind(const char* command, int key);
    // The command's key, 0 when it has none.
    int GetBinding(const char* command) const;

private:
    std::set<int> mDisabledDevices;
    std::deque<SMainLoopCommand> vCommands;
    std::deque<SInputMessage> vMessages;
    std::map<std::string, int> mBindings;
    bool bSettingsChanged = false;
    // The running total of the wheel's turns that the last wheel event gave,
    // and the total when turns were last taken.
    int nWheelTotal = 0;
    int nWheelTaken = 0;

    static void ExchangeBindings(IDataTree* tree, std::map<std::string, int>& bindings);
};
