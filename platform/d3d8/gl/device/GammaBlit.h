#pragma once
// Shows a finished frame in the window through the gamma ramp: a rectangle
// over the whole window samples the frame, and each channel's level picks
// the ramp's entry for it, as a display's gamma table would. With the
// identity ramp the rectangle only samples the frame, which a software
// rasteriser copies many times faster than the ramp's pass or a blit.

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

    GLuint nRampProgram = 0;
    GLuint nCopyProgram = 0;
    GLuint nVertexArray = 0;
    GLuint nRamp = 0;
    bool bIdentity = true;
};

// Entry i is i * 257: every level unchanged.
D3DGAMMARAMP IdentityGammaRamp();
