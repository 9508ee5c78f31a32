#pragma once
// The mouse cursor (singleton 0x10060004).

#include "base/RefCount.h"
#include "base/Vectors.h"

class ISingleton;

// The cursor codes the game sets: the usual one, and the one shown while
// the game takes no input.
constexpr int CURSOR_CODE_NORMAL = 0;
constexpr int CURSOR_CODE_BUSY = 0xDE;

constexpr int SINGLETON_CURSOR = 0x10060004;

class ICursor : public IRefCount {
public:
    virtual void Init(ISingleton* registry) = 0;
    // The last step of closing every screen.
    virtual void OnInterfacesCleared() = 0;
    // 1 with the hardware cursor, 2 without.
    virtual void SetCursorMode(int mode) = 0;
    // On the window's cursor message while the game systems run.
    virtual void OnSetCursor() = 0;
    virtual void SetCursorCode(int code) = 0;
    virtual void Show(bool show) = 0;
    virtual void SetScreenRect(int left, int top, int right, int bottom) = 0;
    virtual void Enable(bool enable) = 0;
    virtual void SetInputDisabled(bool disabled) = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetSensitivity(float sensitivity) = 0;
    // Fills `position` with the cursor's position in screen points and
    // returns it.
    virtual CVec2* GetPosition(CVec2* position) = 0;
};
