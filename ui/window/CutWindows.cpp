#include "ui/window/CutWindows.h"

#include <utility>

#include "ui/IUIElement.h"

namespace {

// Windows are let go on the thread that held them, one thread's at a time.
struct SLettingGo {
    std::vector<COwnerPtr<IUIElement>> waiting;
    bool busy = false;
};

void LetGo(std::vector<COwnerPtr<IUIElement>> windows) {
    thread_local SLettingGo letting;
    for (auto& window : windows)
        letting.waiting.push_back(std::move(window));
    if (letting.busy)
        return;
    letting.busy = true;
    while (!letting.waiting.empty()) {
        // Taken out first: letting it go may add to the waiting list.
        COwnerPtr<IUIElement> next = std::move(letting.waiting.back());
        letting.waiting.pop_back();
        next.Reset();
    }
    letting.busy = false;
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
