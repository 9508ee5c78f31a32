#include "platform/d3d8/gl/device/BackBuffer.h"

namespace {

GLint RenderbufferBits(GLenum name) {
    GLint bits = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &bits);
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
    glGenRenderbuffers(1, &buffer->nColour);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer->nColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffer->nColour);
    if (depth != nullptr) {
        glGenRenderbuffers(1, &buffer->nDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer->nDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, depth->glFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth->Attachment(), GL_RENDERBUFFER,
                                  buffer->nDepthStencil);
    }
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
    glDeleteRenderbuffers(1, &nColour);
    glDeleteRenderbuffers(1, &nDepthStencil);
}

bool CBackBuffer::HasAllBits() const {
    glBindRenderbuffer(GL_RENDERBUFFER, nColour);
    constexpr GLint CHANNEL_BITS = 8;
    if (RenderbufferBits(GL_RENDERBUFFER_RED_SIZE) < CHANNEL_BITS)
        return false;
    if (pDepth == nullptr)
        return true;
    glBindRenderbuffer(GL_RENDERBUFFER, nDepthStencil);
    return RenderbufferBits(GL_RENDERBUFFER_DEPTH_SIZE) >= pDepth->depthBits &&
           RenderbufferBits(GL_RENDERBUFFER_STENCIL_SIZE) >= pDepth->stencilBits;
}
