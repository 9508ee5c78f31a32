#include "platform/d3d8/gl/context/SpareWindow.h"

#include <mutex>
#include <utility>

namespace {

struct SSpareWindow {
    std::mutex oLock;
    int nUses = 0;
    std::unique_ptr<CGLWindow> pWindow;
};

SSpareWindow& Spare() {
    static SSpareWindow spare;
    return spare;
}

}  // namespace

CSpareWindowUse::CSpareWindowUse() {
    const std::lock_guard<std::mutex> lock(Spare().oLock);
    ++Spare().nUses;
}

CSpareWindowUse::~CSpareWindowUse() {
    // Declared before the lock, so that the window closes outside it.
    std::unique_ptr<CGLWindow> closed;
    const std::lock_guard<std::mutex> lock(Spare().oLock);
    if (--Spare().nUses == 0)
        closed = std::move(Spare().pWindow);
}

void KeepSpareWindow(std::unique_ptr<CGLWindow> window) {
    std::unique_ptr<CGLWindow> replaced;
    const std::lock_guard<std::mutex> lock(Spare().oLock);
    replaced = std::exchange(Spare().pWindow, Spare().nUses > 0 ? std::move(window) : nullptr);
}

std::unique_ptr<CGLWindow> TakeSpareWindow() {
    std::unique_ptr<CGLWindow> window;
    {
        const std::lock_guard<std::mutex> lock(Spare().oLock);
        window = std::move(Spare().pWindow);
    }
    if (window)
        window->MakeCurrent();
    return window;
}

std::unique_ptr<CGLWindow> TakeSpareWindow(int width, int height) {
    std::unique_ptr<CGLWindow> window = TakeSpareWindow();
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (window)
        window->GetDrawableSize(&drawableWidth, &drawableHeight);
    if (drawableWidth == width && drawableHeight == height)
        return window;
    KeepSpareWindow(std::move(window));
    return nullptr;
}
