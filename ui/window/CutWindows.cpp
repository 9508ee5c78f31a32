#include "ui/window/CutWindows.h"

#include <utility>

#include "ui/IUIElement.h"

namespace {

// The list the outermost letting go of this thread works through; null when
// none runs. A plain pointer: a thread-local object with a destructor would
// keep the module loaded for as long as the thread lives.
thread_local std::vector<COwnerPtr<IUIElement>>* pWaiting = nullptr;

void LetGo(std::vector<COwnerPtr<IUIElement>> windows) {
    if (pWaiting != nullptr) {
        for (auto& window : windows)
            pWaiting->push_back(std::move(window));
        return;
    }
    std::vector<COwnerPtr<IUIElement>> waiting = std::move(windows);
    pWaiting = &waiting;
    while (!waiting.empty()) {
        // Taken out first: letting it go may add to the waiting list.
        COwnerPtr<IUIElement> next = std::move(waiting.back());
        waiting.pop_back();
        next.Reset();
    }
    pWaiting = nullptr;
}

}  // namespace

CCutWindows& CCutWindows::operator=(CCutWindows&& other) noexcept {
    if (this != &other) {
        Clear();
        vWindows = std::exchange(other.vWindows, {});
    }
    return *this;
}

CCutWindows::~CCutWindows() { Clear(); }

void CCutWindows::Add(IUIElement* window) { vWindows.emplace_back(window); }

void CCutWindows::Clear() { LetGo(std::exchange(vWindows, {})); }
