#pragma once
// The device's back buffer: a framebuffer object with an 8-bit-per-channel
// colour renderbuffer and, when asked, a depth-stencil renderbuffer, its top
// row at GL's top (see DrawTarget.h).

#include <memory>

#include "platform/d3d8/Types.h"
#include "platform/d3d8/gl/adapter/FormatSupport.h"
#include "platform/d3d8/gl/device/DrawTarget.h"

class CBackBuffer {
public:
    // Null when GL cannot make a complete framebuffer of that size with that
    // depth format (null: no depth buffer) in all its bits. Needs a current
    // context; leaves the new framebuffer bound, cleared to opaque black,
    // depth 1 and stencil 0.
    static std::unique_ptr<CBackBuffer> Create(int width, int height, const SDepthFormat* depth);
    ~CBackBuffer();
    CBackBuffer(const CBackBuffer&) = delete;
    CBackBuffer& operator=(const CBackBuffer&) = delete;

    // The framebuffer with its depth buffer.
    SDrawTarget Target() const { return SDrawTarget{nFramebuffer, nWidth, nHeight, pDepth, false}; }
    GLuint Framebuffer() const { return nFramebuffer; }
    GLuint ColourRenderbuffer() const { return nColour; }
    // 0 without a depth buffer.
    GLuint DepthRenderbuffer() const { return nDepthStencil; }
    int Width() const { return nWidth; }
    int Height() const { return nHeight; }
    // Null without a depth buffer.
    const SDepthFormat* Depth() const { return pDepth; }

private:
    CBackBuffer(int width, int height, const SDepthFormat* depth);
    bool HasAllBits() const;

    int nWidth;
    int nHeight;
    const SDepthFormat* pDepth;
    GLuint nFramebuffer = 0;
    GLuint nColour = 0;
    GLuint nDepthStencil = 0;
};
