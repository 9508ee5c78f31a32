#include "platform/d3d8/gl/context/SpareWindow.h"

#include <mutex>
#include <type_traits>
#include <utility>

namespace {

// Nothing of it is destroyed at exit: the last Direct3D object may go after
// the module's own statics, when the program lets its modules go from its
// exit handlers, and must still find the count and the window it closes.
// The kept window is owned here, and closed when the last use goes.
struct SSpareWindow {
    std::mutex oLock;
    int nUses = 0;
    CGLWindow* pWindow = nullptr;
};
static_assert(std::is_trivially_destructible_v<SSpareWindow>);

SSpareWindow gSpare;

// The kept window, which the caller now owns.
std::unique_ptr<CGLWindow> ReleaseSpare() {
    return std::unique_ptr<CGLWindow>(std::exchange(gSpare.pWindow, nullptr));
}

}  // namespace

CSpareWindowUse::CSpareWindowUse() {
    const std::lock_guard<std::mutex> lock(gSpare.oLock);
    ++gSpare.nUses;
}

CSpareWindowUse::~CSpareWindowUse() {
    // Declared before the lock, so that the window closes outside it.
    std::unique_ptr<CGLWindow> closed;
    const std::lock_guard<std::mutex> lock(gSpare.oLock);
    if (--gSpare.nUses == 0)
        closed = ReleaseSpare();
}

void KeepSpareWindow(std::unique_ptr<CGLWindow> window) {
    std::unique_ptr<CGLWindow> replaced;
    const std::lock_guard<std::mutex> lock(gSpare.oLock);
    replaced = ReleaseSpare();
    if (gSpare.nUses > 0)
        gSpare.pWindow = window.release();
}

std::unique_ptr<CGLWindow> TakeSpareWindow() {
    std::unique_ptr<CGLWindow> window;
    {
        const std::lock_guard<std::mutex> lock(gSpare.oLock);
        window = ReleaseSpare();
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
