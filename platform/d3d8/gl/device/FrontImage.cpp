/*
 * Keeps a copy of the last presented frame in a texture with its own framebuffer, and reads pixels
 * back from it. Capture blits the back buffer in, reallocating when the size differs, and
 * ReadPixels later delivers an area in Direct3D's row order. The methods change the framebuffer
 * bindings and don't restore them, so the device binds its target again afterwards.
 */
#include "platform/d3d8/gl/device/FrontImage.h"

#include <algorithm>

#include "platform/d3d8/gl/device/BackBuffer.h"

std::unique_ptr<CFrontImage> CFrontImage::Create(int width, int height) {
    std::unique_ptr<CFrontImage> image(new CFrontImage);
    glGenTextures(1, &image->nTexture);
    glGenFramebuffers(1, &image->nFramebuffer);
    image->Allocate(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, image->nFramebuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return nullptr;
    // Both the scissor test and the colour mask limit glClear, so leftovers from earlier drawing
    // could leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return image;
}

CFrontImage::~CFrontImage() {
    glDeleteFramebuffers(1, &nFramebuffer);
    glDeleteTextures(1, &nTexture);
}

// Gives the same texture name new storage, losing the old picture, and records the size that
// Capture compares with.
void CFrontImage::Allocate(int width, int height) {
    nWidth = width;
    nHeight = height;
    glBindTexture(GL_TEXTURE_2D, nTexture);
    AllocateFrameTexture(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, nTexture, 0);
}

void CFrontImage::Capture(const CBackBuffer& backBuffer, POINT position) {
    if (backBuffer.Width() != nWidth || backBuffer.Height() != nHeight)
        Allocate(backBuffer.Width(), backBuffer.Height());
    oPosition = position;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer.Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, nFramebuffer);
    // The scissor test would cut the blit as well. Sizes and row order agree on both sides, so
    // pixels are copied one to one.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, nWidth, nHeight, 0, 0, nWidth, nHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void CFrontImage::ReadPixels(int left, int top, int width, int height, BYTE* destination, int pitch) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, nFramebuffer);
    // With a pack buffer bound, GL would take the destination pointer as an offset into it.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL wants the row length in pixels: a pitch of 2560 bytes is 640.
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / static_cast<int>(sizeof(DWORD)));
    // GL counts rows from the bottom and hands the lowest first: read
    // straight into the destination, then turn the rows over in place.
    glReadPixels(left, nHeight - top - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 destination);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    const auto row = [&](int y) {
        return reinterpret_cast<DWORD*>(destination + static_cast<ptrdiff_t>(y) * pitch);
    };
    // Swaps rows from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, while row 2
    // stays.
    for (int upper = 0, lower = height - 1; upper < lower; ++upper, --lower)
        std::swap_ranges(row(upper), row(upper) + width, row(lower));
    constexpr DWORD OPAQUE = 0xFF000000;
    // Whatever alpha the frame was drawn with is overwritten, colour bits untouched.
    for (int y = 0; y < height; ++y)
        std::for_each(row(y), row(y) + width, [](DWORD& pixel) { pixel |= OPAQUE; });
}
