#pragma once
// The input module's service (singleton 0x10040001): it turns the window's
// mouse and keyboard into input messages and commands for the interface side,
// and carries the messages that the game posts to it. The main loop drains
// messages and commands once per frame.

#include "base/RefCount.h"
#include "platform/win32/Types.h"

class IDataTree;

constexpr int INPUT_MODULE_ID = 0x10040001;
constexpr int CLASS_ID_INPUT = 0x10040001;
constexpr int SINGLETON_INPUT = 0x10040001;

// The mouse, as the input module numbers its devices.
constexpr int INPUT_DEVICE_MOUSE = 2;
// A mouse event of the wheel: its state is the running total of the wheel's
// turns, 120 per notch.
constexpr int INPUT_CODE_MOUSE_WHEEL = 8;
constexpr int WHEEL_NOTCH = 120;

// A command travelling to the interface side: {id, param}; id -1 is none.
struct SMainLoopCommand {
    int id;
    int param;
};

// An input event as the interface screens receive it.
struct SInputMessage {
    int code;
    int state;
    DWORD time;  // milliseconds
    int position;
};

// An input axis: how far it moved since it was last read.
class IInputAxis : public IRefCount {
public:
    // In the axis's units times its scale; 0 when it did not move.
    virtual float GetValue() = 0;
};

class IInput : public IRefCount {
public:
    // Once, right after registration; the result is not used.
    virtual bool Init(HWND window) = 0;
    virtual void SetDeviceMode(int device, bool enabled) = 0;
    // Asked before each mouse event: nothing is sent while false.
    virtual bool IsDeviceEnabled(int device) = 0;
    // `position` packs x in the low and y in the high 16 bits.
    virtual void AddMouseEvent(int device, int code, int state, DWORD time, int position) = 0;
    // Every main-loop pass.
    virtual void SetActive(bool active) = 0;
    // Posts a message to the interface side, where it comes out as a command.
    virtual void PostMessage(int code, int param) = 0;
    // The next command; false when there is none.
    virtual bool GetCommand(SMainLoopCommand& command) = 0;
    // The next input message; false when there is none.
    virtual bool GetMessage(SInputMessage& message) = 0;
    virtual void RegisterCommandName(const char* name, int code) = 0;
    virtual void UnregisterCommandName(const char* name) = 0;
    virtual void SetCodePage(int codePage) = 0;
    // The settings (key bindings) exchanged with the configuration tree in
    // its direction; the answer is not used.
    virtual bool SerializeSettings(IDataTree* tree) = 0;
    // The settings changed since they were last exchanged with a tree.
    virtual bool IsSettingsChanged() = 0;
    // The defaults from a reading tree: with replace they replace the
    // settings, otherwise only settings missing here are taken. The answer
    // is not used.
    virtual bool LoadDefaultSettings(IDataTree* tree, bool replace) = 0;
    // A new axis (count 0) for the name, its values times `scale`; null for
    // a name the module does not know. "mouse_wheel" counts notches.
    virtual IInputAxis* GetAxis(const char* name, float scale) = 0;
};
