#include "ui/window/CutWindows.h"

#include <utility>

#include "ui/IUIElement.h"
#include "ui/window/SimpleWindow.h"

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
        pCutter = std::exchange(other.pCutter, nullptr);
    }
    return *this;
}

CCutWindows::~CCutWindows() { Clear(); }

void CCutWindows::Add(IUIElement* window, IUIElement* cutter) {
    vWindows.emplace_back(window);
    pCutter = cutter;
    if (auto* simple = dynamic_cast<CSimpleWindow*>(window))
        simple->SetCutBy(cutter);
}

void CCutWindows::Clear() {
    // Marks of another list stay: a window is cut by one list at a time.
    for (const auto& window : vWindows) {
        auto* simple = dynamic_cast<CSimpleWindow*>(window.Get());
        if (simple != nullptr && pCutter != nullptr && simple->GetCutBy() == pCutter)
            simple->SetCutBy(nullptr);
    }
    pCutter = nullptr;
    LetGo(std::exchange(vWindows, {}));
}
