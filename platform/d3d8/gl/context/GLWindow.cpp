/*
 * Wraps SDL's video subsystem, window and GL context in objects that release them. Each CGLWindow
 * holds its own CSdlVideo, so SDL's video outlasts the window whatever other holders do. Create
 * makes the window first and the context on it second, and a failure at any step leaves the
 * clean-up to the destructor.
 */
#include "platform/d3d8/gl/context/GLWindow.h"

#include <SDL.h>

#include <cstring>

#include "platform/d3d8/gl/context/DriverPin.h"

namespace {

bool StartVideo() {
    // SDL would turn SIGINT and SIGTERM into quit events that nobody reads:
    // the program keeps its own, the default or the game's
    // (platform/win32/EndSignals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

CSdlVideo::CSdlVideo() : bStarted(StartVideo()) {}

CSdlVideo::~CSdlVideo() {
    // A failed start was not counted by SDL, so stopping it here would take away another holder's
    // start.
    if (bStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CSdlVideo::IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL names no driver before its video has started, which counts as headless too, so callers
    // then skip the display queries.
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::unique_ptr<CGLWindow> CGLWindow::Create(int width, int height, bool shown) {
    std::unique_ptr<CGLWindow> window(new CGLWindow);
    if (!window->oVideo.IsStarted())
        return nullptr;
    // SDL reads these attributes when it makes the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and stencil live in the back buffer's framebuffer object; the
    // window only shows finished frames.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const Uint32 flags = SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window->pWindow =
        SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (window->pWindow == nullptr)
        return nullptr;
    window->pContext = SDL_GL_CreateContext(window->pWindow);
    if (window->pContext == nullptr)
        return nullptr;
    // Waits for the context, because making it is what loads the driver that is to be pinned.
    PinGLDriver();
    return window;
}

CGLWindow::~CGLWindow() {
    // The context goes before its window, and oVideo, being a member, stops SDL only after this
    // body has run. Either pointer is null if Create gave up early.
    if (pContext != nullptr)
        SDL_GL_DeleteContext(pContext);
    if (pWindow != nullptr)
        SDL_DestroyWindow(pWindow);
}

void CGLWindow::MakeCurrent() {
    // Compares contexts first to spare a needless switch, so it is cheap to call before each use.
    if (SDL_GL_GetCurrentContext() != pContext)
        SDL_GL_MakeCurrent(pWindow, pContext);
}

void CGLWindow::Swap() { SDL_GL_SwapWindow(pWindow); }

void CGLWindow::SetMode(int width, int height, bool fullscreen, int refreshRate) {
    MakeCurrent();
    if (fullscreen) {
        SDL_DisplayMode mode = {};
        mode.w = width;
        mode.h = height;
        mode.refresh_rate = refreshRate;
        // Set before entering full screen, since SDL applies this mode on the switch. A refresh
        // rate of 0 leaves the choice to SDL.
        SDL_SetWindowDisplayMode(pWindow, &mode);
        SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN);
    } else {
        // Leaves full screen before resizing, so that the new size applies to the ordinary window.
        SDL_SetWindowFullscreen(pWindow, 0);
        SDL_SetWindowSize(pWindow, width, height);
    }
    // The interval belongs to the current context, which is why MakeCurrent comes first in this
    // method.
    SDL_GL_SetSwapInterval(fullscreen ? 1 : 0);
}

void CGLWindow::Show() { SDL_ShowWindow(pWindow); }

void CGLWindow::GetDrawableSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(pWindow, width, height);
}
