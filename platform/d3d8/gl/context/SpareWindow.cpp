#include "platform/d3d8/gl/context/SpareWindow.h"

#include <mutex>
#include <utility>

namespace {

struct SSpareWindow {
    std::mutex oLock;
    std::unique_ptr<CGLWindow> pWindow;
};

SSpareWindow& Spare() {
    static SSpareWindow spare;
    return spare;
}

}  // namespace

void KeepSpareWindow(std::unique_ptr<CGLWindow> window) {
    // Declared before the lock, so that a replaced window closes outside it.
    std::unique_ptr<CGLWindow> replaced;
    const std::lock_guard<std::mutex> lock(Spare().oLock);
    replaced = std::exchange(Spare().pWindow, std::move(window));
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
