/*
 * Builds the offscreen framebuffer that a device renders into, and defines the texture allocation
 * that the front image shares. Create refuses sizes GL can't hold, attaches colour and optional
 * depth storage, then accepts the result only if it is complete and HasAllBits finds enough bits.
 * An early return drops the half-built object, whose destructor frees the GL names made so far. A
 * context must be current throughout, destruction included.
 */
#include "platform/d3d8/gl/device/BackBuffer.h"

namespace {

// Reads the renderbuffer bound at the time, so the caller binds first.
GLint RenderbufferBits(GLenum name) {
    GLint bits = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &bits);
    return bits;
}

GLint TextureBits(GLenum name) {
    GLint bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &bits);
    return bits;
}

}  // namespace

CBackBuffer::CBackBuffer(int width, int height, const SDepthFormat* depth)
    : nWidth(width), nHeight(height), pDepth(depth) {}

std::unique_ptr<CBackBuffer> CBackBuffer::Create(int width, int height, const SDepthFormat* depth) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize)
        return nullptr;
    std::unique_ptr<CBackBuffer> buffer(new CBackBuffer(width, height, depth));
    glGenFramebuffers(1, &buffer->nFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer->nFramebuffer);
    glGenTextures(1, &buffer->nColour);
    glBindTexture(GL_TEXTURE_2D, buffer->nColour);
    AllocateFrameTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffer->nColour, 0);
    if (depth != nullptr) {
        glGenRenderbuffers(1, &buffer->nDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer->nDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, depth->glFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth->Attachment(), GL_RENDERBUFFER,
                                  buffer->nDepthStencil);
    }
    // Completeness alone doesn't promise precision: the colour format is unsized, so the driver
    // picks the bits and they are measured afterwards.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || !buffer->HasAllBits())
        return nullptr;
    ClearDrawTarget(
        buffer->Target(), RECT{0, 0, width, height},
        GL_COLOR_BUFFER_BIT | (depth != nullptr ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0),
        0xFF000000, 1.0f, 0);
    return buffer;
}

CBackBuffer::~CBackBuffer() {
    glDeleteFramebuffers(1, &nFramebuffer);
    glDeleteTextures(1, &nColour);
    // The name is still 0 when there is no depth buffer, and GL ignores deleting 0.
    glDeleteRenderbuffers(1, &nDepthStencil);
}

bool CBackBuffer::HasAllBits() const {
    glBindTexture(GL_TEXTURE_2D, nColour);
    constexpr GLint CHANNEL_BITS = 8;
    for (const GLenum channel : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE})
        if (TextureBits(channel) < CHANNEL_BITS)
            return false;
    if (pDepth == nullptr)
        return true;
    glBindRenderbuffer(GL_RENDERBUFFER, nDepthStencil);
    // More bits than asked for are accepted, fewer are not.
    return RenderbufferBits(GL_RENDERBUFFER_DEPTH_SIZE) >= pDepth->depthBits &&
           RenderbufferBits(GL_RENDERBUFFER_STENCIL_SIZE) >= pDepth->stencilBits;
}

void AllocateFrameTexture(int width, int height) {
    // With an unpack buffer bound, the null pointer below would mean offset 0 in that buffer
    // instead of "no data".
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}
