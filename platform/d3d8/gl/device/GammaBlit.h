#pragma once
// Shows a finished frame in the window through the gamma ramp: a triangle
// over the whole window samples the frame, and each channel's level picks
// the ramp's entry for it, as a display's gamma table would. With the
// identity ramp a frame of the window's size is copied as it is, which a
// software rasteriser does many times faster than the pass.

#include <memory>

#include <epoxy/gl.h>

#include "platform/d3d8/Types.h"
#include "platform/d3d8/gl/device/FrontImage.h"

class CGammaBlit {
public:
    // Null when the shaders do not build. Needs a current context; starts
    // with the identity ramp.
    static std::unique_ptr<CGammaBlit> Create();
    ~CGammaBlit();
    CGammaBlit(const CGammaBlit&) = delete;
    CGammaBlit& operator=(const CGammaBlit&) = delete;

    void SetRamp(const D3DGAMMARAMP& ramp);
    // Shows the frame over the window's framebuffer of that size, leaving
    // the window's framebuffer bound.
    void Draw(const CFrontImage& frame, int width, int height) const;

private:
    CGammaBlit() = default;

    GLuint nProgram = 0;
    GLuint nVertexArray = 0;
    GLuint nRamp = 0;
    bool bIdentity = true;
};

// Entry i is i * 257: every level unchanged.
D3DGAMMARAMP IdentityGammaRamp();
