#include "outside/input/Input.h"

#include <cstdint>
#include <cstring>

#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

namespace {

// Where the settings are kept in the configuration tree.
constexpr char INPUT_ELEMENT[] = "Input";
constexpr char BINDINGS_CONTAINER[] = "Bindings";

// Moves the oldest entry out; false when there is none.
template <class T>
bool TakeOldest(std::deque<T>& queue, T& out) {
    if (queue.empty())
        return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

constexpr char MOUSE_WHEEL_AXIS[] = "mouse_wheel";

// The wheel's notches since any axis last read them.
class CWheelAxis : public CTRefCount<IInputAxis> {
public:
    CWheelAxis(CInput* input, float scale) : pInput(input), fScale(scale) {}

    float GetValue() override { return static_cast<float>(pInput->TakeWheelTurns()) / WHEEL_NOTCH * fScale; }

private:
    CRefPtr<CInput> pInput;
    float fScale;
};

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
    if (code == INPUT_CODE_MOUSE_WHEEL)
        nWheelTotal = state;
    vMessages.push_back({code, state, time, position});
}

int CInput::TakeWheelTurns() {
    // The total wraps rather than overflows.
    const auto turned =
        static_cast<int>(static_cast<uint32_t>(nWheelTotal) - static_cast<uint32_t>(nWheelTaken));
    nWheelTaken = nWheelTotal;
    return turned;
}

IInputAxis* CInput::GetAxis(const char* name, float scale) {
    if (name == nullptr || std::strcmp(name, MOUSE_WHEEL_AXIS) != 0)
        return nullptr;
    return new CWheelAxis(this, scale);
}

void CInput::SetActive(bool /*active*/) {}

void CInput::PostMessage(int code, int param) { vCommands.push_back({code, param}); }

bool CInput::GetCommand(SMainLoopCommand& command) { return TakeOldest(vCommands, command); }

bool CInput::GetMessage(SInputMessage& message) { return TakeOldest(vMessages, message); }

// Without a keyboard there is nothing to bind a command name to.
void CInput::RegisterCommandName(const char* /*name*/, int /*code*/) {}

void CInput::UnregisterCommandName(const char* /*name*/) {}

void CInput::SetCodePage(int /*codePage*/) {}

void CInput::Bind(const char* command, int key) {
    if (command == nullptr)
        return;
    const auto [entry, added] = mBindings.try_emplace(command, key);
    if (!added && entry->second == key)
        return;
    entry->second = key;
    bSettingsChanged = true;
}

int CInput::GetBinding(const char* command) const {
    const auto found = command != nullptr ? mBindings.find(command) : mBindings.end();
    return found != mBindings.end() ? found->second : 0;
}

bool CInput::SerializeSettings(IDataTree* tree) {
    if (tree == nullptr)
        return false;
    ExchangeBindings(tree, mBindings);
    bSettingsChanged = false;
    return true;
}

bool CInput::IsSettingsChanged() { return bSettingsChanged; }

bool CInput::LoadDefaultSettings(IDataTree* tree, bool replace) {
    if (tree == nullptr || !tree->IsReading())
        return false;
    if (replace)
        return SerializeSettings(tree);
    std::map<std::string, int> defaults;
    ExchangeBindings(tree, defaults);
    mBindings.insert(defaults.begin(), defaults.end());
    return true;
}

// The bindings as a table inside the element "Input"; a missing element
// leaves them as they are.
void CInput::ExchangeBindings(IDataTree* tree, std::map<std::string, int>& bindings) {
    const int entered = tree->StartChunk(INPUT_ELEMENT);
    if (entered == 0)
        return;
    SerializeChunk(tree, BINDINGS_CONTAINER, bindings);
    if (entered == 1)
        tree->FinishChunk();
}
