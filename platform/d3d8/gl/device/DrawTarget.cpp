/*
 * Clears part of a draw target and joins separately owned colour and depth buffers in a
 * framebuffer. Both take Direct3D's terms, a packed colour and rows counted from the top, and turn
 * them into GL's. Each leaves its framebuffer bound, so callers that draw elsewhere afterwards
 * must bind again.
 */
#include "platform/d3d8/gl/device/DrawTarget.h"

namespace {

// Picks one byte of the packed colour and scales it to 0..1: for 0xFF336699, shift 16 gives 0x33 =
// 51, and 51 / 255 = 0.2.
constexpr float ChannelOf(D3DCOLOR colour, int shift) {
    constexpr float CHANNEL_MAX = 255.0f;
    return static_cast<float>((colour >> shift) & 0xFF) / CHANNEL_MAX;
}

// Any other type, 0 included, attaches nothing.
void Attach(GLenum point, const SAttachment& attachment) {
    if (attachment.type == GL_TEXTURE_2D)
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, attachment.name, attachment.level);
    else if (attachment.type == GL_RENDERBUFFER)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, attachment.name);
}

}  // namespace

void ClearDrawTarget(const SDrawTarget& target, const RECT& area, GLbitfield mask, D3DCOLOR colour, float z,
                     DWORD stencil) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glClearColor(ChannelOf(colour, 16), ChannelOf(colour, 8), ChannelOf(colour, 0), ChannelOf(colour, 24));
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    // A clear writes every bit it names, as Direct3D's does, whatever the
    // drawing states have left in the masks.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box. Rows 10 to 110 of a back buffer 480 high start at GL row 480
    // - 110 = 370; in a texture they start at 10.
    glScissor(area.left, target.GLBottom(area.top, area.bottom), area.right - area.left,
              area.bottom - area.top);
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

std::unique_ptr<CTargetFramebuffer> CTargetFramebuffer::Create(const SAttachment& colour,
                                                               const SAttachment& depth,
                                                               const SDepthFormat* depthFormat) {
    std::unique_ptr<CTargetFramebuffer> framebuffer(new CTargetFramebuffer);
    glGenFramebuffers(1, &framebuffer->nFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->nFramebuffer);
    Attach(GL_COLOR_ATTACHMENT0, colour);
    if (depthFormat != nullptr)
        Attach(depthFormat->Attachment(), depth);
    // On failure the unique_ptr deletes the framebuffer, while the attached buffers stay with
    // their owners.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return nullptr;
    return framebuffer;
}

CTargetFramebuffer::~CTargetFramebuffer() { glDeleteFramebuffers(1, &nFramebuffer); }
