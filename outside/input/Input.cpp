#include "outside/input/Input.h"

namespace {

// Moves the oldest entry out; false when there is none.
template <class T>
bool TakeOldest(std::deque<T>& queue, T& out) {
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

}  // namespace

bool CInput::Init(HWND /*window*/) { return true; }

void CInput::SetDeviceMode(int device, bool enabled) {
    if (enabled)
        mDisabledDevices.erase(device);
    else
        mDisabledDevices.insert(device);
}

bool CInput::IsDeviceEnabled(int device) { return mDisabledDevices.count(device) == 0; }

void CInput::AddMouseEvent(int /*device*/, int code, int state, DWORD time, int position) {
    vMessages.push_back({code, state, time, position});
}

void CInput::SetActive(bool /*active*/) {}

void CInput::PostMessage(int code, int param) { vCommands.push_back({code, param}); }

bool CInput::GetCommand(SMainLoopCommand& command) { return TakeOldest(vCommands, command); }

bool CInput::GetMessage(SInputMessage& message) { return TakeOldest(vMessages, message); }

// Without a keyboard there is nothing to bind a command name to.
void CInput::RegisterCommandName(const char* /*name*/, int /*code*/) {}

void CInput::UnregisterCommandName(const char* /*name*/) {}

void CInput::SetCodePage(int /*codePage*/) {}
