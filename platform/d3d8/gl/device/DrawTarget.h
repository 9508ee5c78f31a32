#pragma once
// Where a device draws: a framebuffer object, its size and its depth buffer.
// Direct3D counts rows from the top, GL from the bottom. The back buffer
// keeps Direct3D's top row at GL's top, so that the window shows it upright.
// A texture keeps it at GL's row 0, where the rows of a locked level go, so
// that a texture drawn into and one filled through locks are sampled alike;
// drawing into a texture turns clip space upside down to match.

#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/Types.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"

struct SDrawTarget {
    GLuint framebuffer;
    int width;
    int height;
    // Null without a depth buffer to draw with.
    const SDepthFormat* depth;
    // Direct3D's row 0 is GL's row 0: true for a texture.
    bool topRowFirst;

    // GL's row for the lowest of Direct3D's rows from top up to bottom.
    GLint GLBottom(LONG top, LONG bottom) const { return topRowFirst ? top : height - bottom; }
};

// Binds the target and clears the buffers of mask (GL_COLOR_BUFFER_BIT, ...)
// inside the area, whatever the write masks were.
void ClearDrawTarget(const SDrawTarget& target, const RECT& area, GLbitfield mask, D3DCOLOR colour, float z,
                     DWORD stencil);

// A buffer to attach: a level of a texture or a renderbuffer.
struct SAttachment {
    // GL_TEXTURE_2D or GL_RENDERBUFFER; 0 for none.
    GLenum type;
    GLuint name;
    GLint level;
};

// A framebuffer object of its own for a colour buffer and a depth buffer
// that no other framebuffer holds together. The buffers stay their owners'.
class CTargetFramebuffer {
public:
    // Null when GL cannot draw into the two together. Needs a current
    // context; leaves the framebuffer bound.
    static std::unique_ptr<CTargetFramebuffer> Create(const SAttachment& colour, const SAttachment& depth,
                                                      const SDepthFormat* depthFormat);
    ~CTargetFramebuffer();
    CTargetFramebuffer(const CTargetFramebuffer&) = delete;
    CTargetFramebuffer& operator=(const CTargetFramebuffer&) = delete;

    GLuint Framebuffer() const { return nFramebuffer; }

private:
    CTargetFramebuffer() = default;

    GLuint nFramebuffer = 0;
};
