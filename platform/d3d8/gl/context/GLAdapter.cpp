/*
 * Reads the driver's strings, limits and extensions through a window's context and returns them as
 * plain values. The window is a spare one if there is one, otherwise a new hidden one, and it goes
 * back to the spare store afterwards.
 */
#include "platform/d3d8/gl/context/GLAdapter.h"

#include "platform/d3d8/gl/adapter/DisplayModes.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/context/SpareWindow.h"
#include "platform/d3d8/gl/device/BackBuffer.h"

namespace {

std::string GLText(GLenum name) {
    const GLubyte* text = glGetString(name);
    // A null from glGetString must not reach std::string, whose constructor cannot take it.
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

int GLInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Drivers may take a 32-bit depth request and give fewer bits; only a buffer
// that really has 32 counts.
bool CanMakeDepth32() {
    constexpr int PROBE_SIZE = 4;
    // The 4x4 buffer is only a test and is destroyed as soon as the comparison is done.
    return CBackBuffer::Create(PROBE_SIZE, PROBE_SIZE, FindDepthFormat(D3DFMT_D32)) != nullptr;
}

}  // namespace

bool SGLAdapter::SupportsDepth(D3DFORMAT format) const {
    // D32 is in the format table on every driver, so it alone needs the probed flag as well.
    return FindDepthFormat(format) != nullptr && (format != D3DFMT_D32 || hasDepth32);
}

std::optional<SGLAdapter> ProbeGLAdapter() {
    std::unique_ptr<CGLWindow> window = TakeSpareWindow();
    // The desktop's size, which a device in a window is most often given.
    if (!window) {
        const D3DDISPLAYMODE desktop = CurrentDisplayMode();
        window = CGLWindow::Create(static_cast<int>(desktop.Width), static_cast<int>(desktop.Height), false);
    }
    if (!window)
        return std::nullopt;
    SGLAdapter adapter;
    adapter.renderer = GLText(GL_RENDERER);
    adapter.version = GLText(GL_VERSION);
    adapter.maxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE);
    adapter.maxRenderbufferSize = GLInteger(GL_MAX_RENDERBUFFER_SIZE);
    adapter.hasS3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    adapter.hasDepth32 = CanMakeDepth32();
    // Comes last because the readings above need the context this window owns.
    KeepSpareWindow(std::move(window));
    return adapter;
}
