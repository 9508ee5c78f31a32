#pragma once
// Shows a finished frame in the window through the gamma ramp: a triangle
// over the whole window samples the frame, and each channel's level picks
// the ramp's entry for it, as a display's gamma table would.

#include <memory>

#include <epoxy/gl.h>

#include "platform/d3d8/Types.h"

class CGammaBlit {
public:
    // Null when the shaders do not build. Needs a current context; starts
    // with the identity ramp.
    static std::unique_ptr<CGammaBlit> Create();
    ~CGammaBlit();
    CGammaBlit(const CGammaBlit&) = delete;
    CGammaBlit& operator=(const CGammaBlit&) = delete;

    void SetRamp(const D3DGAMMARAMP& ramp);
    // Draws the frame texture over the window's framebuffer of that size.
    // Leaves the window's framebuffer bound and the frame and the ramp on
    // texture units 0 and 1.
    void Draw(GLuint frame, int width, int height) const;

private:
    CGammaBlit() = default;

    GLuint nProgram = 0;
    GLuint nVertexArray = 0;
    GLuint nRamp = 0;
};

// Entry i is i * 257: every level unchanged.
D3DGAMMARAMP IdentityGammaRamp();
