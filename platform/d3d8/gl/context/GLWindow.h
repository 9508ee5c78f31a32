#pragma once
// An SDL window with its own OpenGL 3.3 core context: the one thing the layer
// draws on. SDL takes its video driver from SDL_VIDEODRIVER: "offscreen"
// renders through EGL with no display at all (tests, CI), "x11" shows a real
// window. The window's own framebuffer only ever receives finished frames;
// everything else draws into framebuffer objects of the context.

#include <memory>

struct SDL_Window;

// Keeps SDL's video subsystem started while it lives; SDL counts the starts,
// so every holder may stop it on its own.
class CSdlVideo {
public:
    CSdlVideo();
    ~CSdlVideo();
    CSdlVideo(const CSdlVideo&) = delete;
    CSdlVideo& operator=(const CSdlVideo&) = delete;

    bool IsStarted() const { return bStarted; }
    // A driver without a display behind it, whose modes are made up.
    static bool IsHeadless();

private:
    bool bStarted;
};

class CGLWindow {
public:
    // Null when SDL or a 3.3 core context cannot start. The new context is
    // current.
    static std::unique_ptr<CGLWindow> Create(int width, int height, bool shown);
    ~CGLWindow();
    CGLWindow(const CGLWindow&) = delete;
    CGLWindow& operator=(const CGLWindow&) = delete;

    // Makes the context current on the calling thread unless it is already.
    void MakeCurrent();
    void Swap();
    // Full screen changes the display's mode where the driver can, and waits
    // for the display's refresh on Swap; a window never waits.
    void SetMode(int width, int height, bool fullscreen, int refreshRate);
    // Shows a window created hidden.
    void Show();
    // The size of the window's framebuffer in pixels.
    void GetDrawableSize(int* width, int* height) const;

private:
    CGLWindow() = default;

    CSdlVideo oVideo;
    SDL_Window* pWindow = nullptr;
    void* pContext = nullptr;
};
