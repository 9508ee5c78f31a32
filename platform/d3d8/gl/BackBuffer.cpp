/*
 * Owns an off-screen framebuffer with an RGBA8 colour renderbuffer and, when a depth format is
 * given, a depth or depth-stencil one. Create allocates, checks and then clears them; Bind makes
 * the framebuffer current, and Clear fills a rectangle of whichever framebuffer is bound. All of
 * it needs a current GL context, and a successful Create leaves its framebuffer bound.
 */
#include "platform/d3d8/gl/BackBuffer.h"

namespace {

constexpr float ChannelOf(D3DCOLOR colour, int shift) {
    constexpr float CHANNEL_MAX = 255.0f;
    return static_cast<float>((colour >> shift) & 0xFF) / CHANNEL_MAX;
}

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
    // Sizes GL cannot allocate are refused before any object is made.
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
        // A format with stencil bits goes to the combined attachment point, so one renderbuffer
        // serves both tests.
        const GLenum attachment = depth->stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer->nDepthStencil);
    }
    // GL may grant other bit depths than asked, so completeness alone is not enough. On failure
    // the unique_ptr runs the destructor, which deletes the objects.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || !buffer->HasAllBits())
        return nullptr;
    // New storage has undefined contents; this starts it as opaque black, depth 1 and stencil 0.
    buffer->Clear(RECT{0, 0, width, height},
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

void CBackBuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, nFramebuffer); }

// Leaves the write masks open and the scissor test off, so a caller relying on other values must
// set them again.
void CBackBuffer::Clear(const RECT& area, GLbitfield mask, D3DCOLOR colour, float z, DWORD stencil) const {
    glClearColor(ChannelOf(colour, 16), ChannelOf(colour, 8), ChannelOf(colour, 0), ChannelOf(colour, 24));
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    // A clear writes every bit it names, as Direct3D's does, whatever the
    // drawing states have left in the masks.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glEnable(GL_SCISSOR_TEST);
    // The area counts rows from the top, GL from the bottom: at height 480, top 10 and bottom 110
    // give y 370 and height 100.
    glScissor(area.left, nHeight - area.bottom, area.right - area.left, area.bottom - area.top);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}
