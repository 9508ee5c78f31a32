#pragma once
// The frame last presented, kept as a texture of the back buffer's size: the
// window shows it through the gamma ramp, and the front buffer is read from
// it without the ramp. It remembers where on the screen it was presented.

#include <memory>

#include <epoxy/gl.h>

#include "platform/d3d8/Types.h"
#include "platform/win32/Window.h"

class CBackBuffer;

class CFrontImage {
public:
    // Opaque black of that size at the screen's corner. Null when GL cannot
    // make it; needs a current context.
    static std::unique_ptr<CFrontImage> Create(int width, int height);
    ~CFrontImage();
    CFrontImage(const CFrontImage&) = delete;
    CFrontImage& operator=(const CFrontImage&) = delete;

    // Copies the back buffer, taking its size; position is the frame's top
    // left corner on the screen.
    void Capture(const CBackBuffer& backBuffer, POINT position);
    // The frame's area from (left, top), `width` by `height` pixels, into
    // rows `pitch` bytes apart from `destination`, top row first, as
    // A8R8G8B8 with alpha 0xFF. The area lies inside the frame; the pitch is
    // a whole number of pixels.
    void ReadPixels(int left, int top, int width, int height, BYTE* destination, int pitch) const;

    GLuint Texture() const { return nTexture; }
    GLuint Framebuffer() const { return nFramebuffer; }
    int Width() const { return nWidth; }
    int Height() const { return nHeight; }
    POINT Position() const { return oPosition; }

private:
    CFrontImage() = default;
    void Allocate(int width, int height);

    GLuint nTexture = 0;
    GLuint nFramebuffer = 0;
    int nWidth = 0;
    int nHeight = 0;
    POINT oPosition = {0, 0};
};
