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
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, nWidth, nHeight, 0, 0, nWidth, nHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

std::vector<DWORD> CFrontImage::ReadPixels() const {
    std::vector<DWORD> pixels(static_cast<size_t>(nWidth) * nHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, nFramebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, nWidth, nHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // GL's first row is the bottom one.
    const size_t rowLength = nWidth;
    for (size_t top = 0, bottom = nHeight - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + top * rowLength, pixels.begin() + (top + 1) * rowLength,
                         pixels.begin() + bottom * rowLength);
    constexpr DWORD OPAQUE = 0xFF000000;
    for (DWORD& pixel : pixels)
        pixel |= OPAQUE;
    return pixels;
}
