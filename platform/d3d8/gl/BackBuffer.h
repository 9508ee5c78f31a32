#pragma once
// The device's back buffer: a framebuffer object with an 8-bit-per-channel
// colour renderbuffer and, when asked, a depth-stencil renderbuffer. Rows
// are counted from the top as Direct3D counts them; GL's rows go up, so the
// rectangles here are flipped on their way to GL.

#include <memory>

#include "platform/d3d8/Types.h"
#include "platform/d3d8/gl/FormatSupport.h"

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

    void Bind() const;
    // Clears the buffers of mask (GL_COLOR_BUFFER_BIT, ...) inside the area,
    // whatever the write masks were. Needs the framebuffer bound.
    void Clear(const RECT& area, GLbitfield mask, D3DCOLOR colour, float z, DWORD stencil) const;

    GLuint Framebuffer() const { return nFramebuffer; }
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
