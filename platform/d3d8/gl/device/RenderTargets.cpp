/*
 * Decides which framebuffer a device draws into and keeps the chosen surfaces alive. Surfaces
 * passed to Set are first turned into one common description of attachment, size and depth format,
 * whether they stand for the back buffer, a texture or a separate depth buffer. The back buffer's
 * own framebuffer is used where it can serve, otherwise a new one joins the two attachments.
 * StartOnBackBuffer has to run before Set, which recognises the back buffer by the surfaces made
 * there.
 */
#include "platform/d3d8/gl/device/RenderTargets.h"

#include <optional>
#include <utility>

#include "platform/d3d8/gl/resources/DepthStencilSurface.h"
#include "platform/d3d8/gl/resources/GLTexture.h"
#include "platform/d3d8/gl/resources/Surfaces.h"

namespace {

// A buffer that a surface stands for.
struct SSurfaceBuffer {
    SAttachment attachment;
    int width;
    int height;
    // Of a depth buffer.
    const SDepthFormat* depth;
};

// The cast gives null for a null pointer as well as for another kind of surface, so a missing
// render target is refused along with unsuitable ones.
std::optional<SSurfaceBuffer> TextureBuffer(IDirect3DSurface8* surface, const CGLWindow& context) {
    const CTextureLevel* level = dynamic_cast<CTextureLevel*>(surface);
    if (level == nullptr || level->Level() != 0 || !level->Texture().IsRenderTarget() ||
        !level->Texture().BelongsTo(context))
        return std::nullopt;
    const CGLTexture& texture = level->Texture();
    return SSurfaceBuffer{{GL_TEXTURE_2D, texture.GLName(), 0},
                          static_cast<int>(texture.LevelWidth(0)),
                          static_cast<int>(texture.LevelHeight(0)),
                          nullptr};
}

// An empty result means a refusal. Set handles a null surface itself, since there it is a valid
// choice.
std::optional<SSurfaceBuffer> DepthBuffer(IDirect3DSurface8* surface, const CGLWindow& context) {
    const CDepthStencilSurface* depth = dynamic_cast<CDepthStencilSurface*>(surface);
    if (depth == nullptr || !depth->BelongsTo(context))
        return std::nullopt;
    return SSurfaceBuffer{{GL_RENDERBUFFER, depth->Renderbuffer(), 0},
                          static_cast<int>(depth->Width()),
                          static_cast<int>(depth->Height()),
                          &depth->Format()};
}

}  // namespace

// Each call makes new surfaces, so one obtained before a reset no longer matches the back buffer
// in Set.
void CRenderTargets::StartOnBackBuffer(const CBackBuffer& backBuffer, D3DFORMAT format) {
    const UINT width = static_cast<UINT>(backBuffer.Width());
    const UINT height = static_cast<UINT>(backBuffer.Height());
    *&pBackBufferSurface = new CDeviceSurface(width, height, format, D3DUSAGE_RENDERTARGET);
    // Cleared first, so that a back buffer without depth does not keep the surface of the one
    // before.
    pAutoDepthSurface.Reset();
    if (backBuffer.Depth() != nullptr)
        *&pAutoDepthSurface =
            new CDeviceSurface(width, height, backBuffer.Depth()->format, D3DUSAGE_DEPTHSTENCIL);
    pRenderTarget = pBackBufferSurface;
    pDepthStencil = pAutoDepthSurface;
    pFramebuffer.reset();
    oCurrent = backBuffer.Target();
}

HRESULT CRenderTargets::Set(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil,
                            const CBackBuffer& backBuffer, const CGLWindow& context) {
    const bool onBackBuffer = renderTarget != nullptr && renderTarget == pBackBufferSurface.Get();
    // The null test is needed because pAutoDepthSurface may be null too: without it, asking for no
    // depth would count as asking for the back buffer's.
    const bool ownDepth = depthStencil != nullptr && depthStencil == pAutoDepthSurface.Get();
    const SSurfaceBuffer backColour = {backBuffer.ColourAttachment(), backBuffer.Width(), backBuffer.Height(),
                                       nullptr};
    const SSurfaceBuffer backDepth = {{GL_RENDERBUFFER, backBuffer.DepthRenderbuffer(), 0},
                                      backBuffer.Width(),
                                      backBuffer.Height(),
                                      backBuffer.Depth()};
    const std::optional<SSurfaceBuffer> colour =
        onBackBuffer ? backColour : TextureBuffer(renderTarget, context);
    // No depth surface gives a zeroed description, not an empty optional, so it passes the check
    // below. Its null format then reaches oCurrent, which is how Clear knows that there is no
    // depth to clear.
    const std::optional<SSurfaceBuffer> depth = depthStencil == nullptr ? SSurfaceBuffer{}
                                                : ownDepth              ? backDepth
                                                                        : DepthBuffer(depthStencil, context);
    // Each side is compared separately: for a 512 by 512 target, a 640 by 480 depth buffer is
    // refused for its height, and 1024 by 512 is accepted.
    if (!colour || !depth ||
        (depthStencil != nullptr && (depth->width < colour->width || depth->height < colour->height)))
        return D3DERR_INVALIDCALL;
    // The members stay untouched until the framebuffer exists, so a failure leaves the earlier
    // targets in use.
    std::unique_ptr<CTargetFramebuffer> framebuffer;
    // The back buffer's framebuffer has its own depth buffer; drawing
    // without one leaves it unused.
    if (!onBackBuffer || (depthStencil != nullptr && !ownDepth)) {
        framebuffer = CTargetFramebuffer::Create(colour->attachment, depth->attachment, depth->depth);
        if (!framebuffer)
            return D3DERR_INVALIDCALL;
    }
    // This must come before the move below, which empties framebuffer and would make the test
    // choose the back buffer's. The size is the colour buffer's, even when the depth buffer is
    // larger.
    oCurrent = SDrawTarget{framebuffer ? framebuffer->Framebuffer() : backBuffer.Framebuffer(), colour->width,
                           colour->height, depth->depth, !onBackBuffer};
    // The old framebuffer is deleted here, before the references to the surfaces it drew into are
    // dropped.
    pFramebuffer = std::move(framebuffer);
    pRenderTarget = renderTarget;
    pDepthStencil = depthStencil;
    return D3D_OK;
}
