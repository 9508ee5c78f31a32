#pragma once
// The device's back buffer: a framebuffer object with an 8-bit-per-channel
// colour texture and, when asked, a depth-stencil renderbuffer, its top row
// at GL's top (see DrawTarget.h).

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
    SAttachment ColourAttachment() const { return SAttachment{GL_TEXTURE_2D, nColour, 0}; }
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

// Gives the bound texture one level of that size with 8 bits per channel,
// sampled by the nearest texel. The frames copied between the back buffer,
// the front image and the window all take it: the driver is left to pick
// the layout of the BGRA pixels it is given, which on a software rasteriser
// is the window's own, so that those copies move rows as they are instead
// of converting every pixel.
void AllocateFrameTexture(int width, int height);
