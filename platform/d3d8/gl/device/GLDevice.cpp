/*
 * Starts a Direct3D 8 device on an OpenGL window, resets it, clears its targets and records the
 * states that later draws read. Create and Reset check the parameters in the same way and then
 * share ApplyParameters, which builds the new back buffer before it gives up the old one. The
 * setters for transforms, render states, textures and vertex sources only check and store into
 * oState, without touching GL. The viewport is kept in Direct3D's terms and turned into GL's
 * against the current target, so the target must be settled before the viewport is reset or
 * applied.
 */
#include "platform/d3d8/gl/device/GLDevice.h"

#include <algorithm>

#include "platform/d3d8/gl/context/SpareWindow.h"
#include "platform/d3d8/gl/fixedfunction/ProgramUniforms.h"
#include "platform/d3d8/gl/resources/GLBuffers.h"
#include "platform/d3d8/gl/resources/GLTexture.h"
#include "platform/d3d8/gl/resources/Surfaces.h"

namespace {

// Direct3D 8 keeps up to three back buffers behind one; the layer presents
// one, whatever the count.
constexpr UINT MAX_BACK_BUFFERS = 3;

// The effects are numbered without gaps from D3DSWAPEFFECT_DISCARD, which is 1, so two comparisons
// cover them. A structure left at zero has effect 0 and is refused.
bool IsSwapEffect(D3DSWAPEFFECT effect) {
    return effect >= D3DSWAPEFFECT_DISCARD && effect <= D3DSWAPEFFECT_COPY_VSYNC;
}

}  // namespace

// The GL objects stay null here; Create fills them in, since making them can fail and a
// constructor has no result to return.
CGLDevice::CGLDevice(const SGLAdapter& adapter, std::shared_ptr<CGLWindow> window)
    : oAdapter(adapter), pWindow(std::move(window)), oGammaRamp(IdentityGammaRamp()) {}

// The members are destroyed after this body, and those owning GL objects delete them in whichever
// context is current then. Another device may have been the last to use the thread, so this
// device's context has to be made current first.
CGLDevice::~CGLDevice() { pWindow->MakeCurrent(); }

// Reads the parameters without changing anything, so a refusal costs the caller nothing. Create
// and Reset rely on it having run before ApplyParameters, which does not check again.
HRESULT CGLDevice::CheckParameters(const SGLAdapter& adapter, const D3DPRESENT_PARAMETERS* parameters) {
    if (parameters == nullptr)
        return D3DERR_INVALIDCALL;
    const UINT maxSide = static_cast<UINT>(adapter.maxRenderbufferSize);
    // Zero sides are refused, not replaced by the window's size. With a limit of 16384, a width of
    // 16384 passes and 16385 does not.
    const bool sizeFits = parameters->BackBufferWidth > 0 && parameters->BackBufferHeight > 0 &&
                          parameters->BackBufferWidth <= maxSide && parameters->BackBufferHeight <= maxSide;
    // The depth format counts only when a depth buffer is asked for; otherwise it may hold
    // anything.
    const bool depthFits =
        !parameters->EnableAutoDepthStencil || adapter.SupportsDepth(parameters->AutoDepthStencilFormat);
    if (!sizeFits || !depthFits || !IsRenderTargetFormat(parameters->BackBufferFormat) ||
        parameters->BackBufferCount > MAX_BACK_BUFFERS ||
        parameters->MultiSampleType != D3DMULTISAMPLE_NONE || !IsSwapEffect(parameters->SwapEffect))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT CGLDevice::Create(const SGLAdapter& adapter, const D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device) {
    if (device == nullptr)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (const HRESULT checked = CheckParameters(adapter, parameters); FAILED(checked))
        return checked;
    const int width = static_cast<int>(parameters->BackBufferWidth);
    const int height = static_cast<int>(parameters->BackBufferHeight);
    // A spare window that is taken only has to be shown; a null result means a new one is made at
    // the same size.
    std::unique_ptr<CGLWindow> window = TakeSpareWindow(width, height);
    if (window)
        window->Show();
    else
        window = CGLWindow::Create(width, height, true);
    // Only now, with the device's window made, may the probe's go: the
    // driver stays up between the two.
    KeepSpareWindow(nullptr);
    if (!window)
        return D3DERR_NOTAVAILABLE;
    // From here the device owns the window and whatever is added below, so a failure has to let go
    // of the device through Release, which takes the rest with it.
    CGLDevice* created = new CGLDevice(adapter, std::move(window));
    created->fPixelShift = PixelShift();
    created->pGammaBlit = CGammaBlit::Create();
    created->pPrograms = std::make_unique<CProgramCache>();
    created->pVertexInput = CVertexInput::Create();
    // ApplyParameters runs only when both helpers exist. Its own error, such as
    // D3DERR_OUTOFVIDEOMEMORY, is passed on as it is, while a missing helper gives
    // D3DERR_NOTAVAILABLE.
    const HRESULT applied = created->pGammaBlit && created->pVertexInput
                                ? created->ApplyParameters(*parameters)
                                : D3DERR_NOTAVAILABLE;
    if (FAILED(applied)) {
        created->Release();
        return applied;
    }
    *device = created;
    return D3D_OK;
}

// Everything that can fail comes first, while the old back buffer, targets and parameters are
// still in place. After the check for null nothing returns early, so the device never ends up
// between two modes.
HRESULT CGLDevice::ApplyParameters(const D3DPRESENT_PARAMETERS& parameters) {
    const int width = static_cast<int>(parameters.BackBufferWidth);
    const int height = static_cast<int>(parameters.BackBufferHeight);
    pWindow->MakeCurrent();
    std::unique_ptr<CBackBuffer> backBuffer = CBackBuffer::Create(
        width, height,
        parameters.EnableAutoDepthStencil ? FindDepthFormat(parameters.AutoDepthStencilFormat) : nullptr);
    // The front image is made once and kept by later resets.
    if (!pFrontImage)
        pFrontImage = CFrontImage::Create(width, height);
    if (!backBuffer || !pFrontImage) {
        // Making the new back buffer may have left another framebuffer bound, so the old target is
        // bound again. On the first call there is no old back buffer to return to.
        if (pBackBuffer)
            BindTarget();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The old targets go first: their framebuffer may hold the old back
    // buffer's buffers.
    oTargets.StartOnBackBuffer(*backBuffer, parameters.BackBufferFormat);
    pBackBuffer = std::move(backBuffer);
    oParameters = parameters;
    pWindow->SetMode(width, height, !parameters.Windowed,
                     static_cast<int>(parameters.FullScreen_RefreshRateInHz));
    // The order matters: ResetViewport takes its size from the target set by StartOnBackBuffer,
    // and BindTarget then hands that viewport to GL.
    ResetViewport();
    BindTarget();
    ResetStateBlock(oState, parameters.EnableAutoDepthStencil);
    bInScene = false;
    return D3D_OK;
}

// Parameters are checked against the device's own copy of the adapter, before any GL call.
HRESULT CGLDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
    if (const HRESULT checked = CheckParameters(oAdapter, parameters); FAILED(checked))
        return checked;
    return ApplyParameters(*parameters);
}

// Framebuffer and viewport are set together because the viewport's place in GL depends on the
// target. The caller makes the context current.
void CGLDevice::BindTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, oTargets.Current().framebuffer);
    ApplyViewport();
}

// Changes only the stored viewport; GL sees it at the next ApplyViewport.
void CGLDevice::ResetViewport() {
    const SDrawTarget& target = oTargets.Current();
    oViewport =
        D3DVIEWPORT8{0, 0, static_cast<DWORD>(target.width), static_cast<DWORD>(target.height), 0.0f, 1.0f};
}

void CGLDevice::ApplyViewport() const {
    const RECT area = ViewportRect();
    // Direct3D gives the top edge, GL wants the lower one in its own row order. GLBottom does the
    // conversion for the current target, so the same oViewport can give another y after the target
    // changes.
    glViewport(area.left, oTargets.Current().GLBottom(area.top, area.bottom), area.right - area.left,
               area.bottom - area.top);
    glDepthRange(oViewport.MinZ, oViewport.MaxZ);
}

// Right and bottom are exclusive: X 100 with Width 200 gives 100 to 300. The sums cannot wrap,
// because SetViewport and ResetViewport keep the viewport inside the target.
RECT CGLDevice::ViewportRect() const {
    return RECT{static_cast<LONG>(oViewport.X), static_cast<LONG>(oViewport.Y),
                static_cast<LONG>(oViewport.X + oViewport.Width),
                static_cast<LONG>(oViewport.Y + oViewport.Height)};
}

HRESULT CGLDevice::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                      IDirect3DSurface8** surface) {
    return CImageSurface::Create(width, height, format, surface);
}

HRESULT CGLDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                         DWORD stencil) {
    const SDrawTarget& target = oTargets.Current();
    const SDepthFormat* depth = target.depth;
    const bool clearsDepth = (flags & D3DCLEAR_ZBUFFER) != 0;
    const bool clearsStencil = (flags & D3DCLEAR_STENCIL) != 0;
    // One impossible part refuses the whole call, colour included. The stencil test may read depth
    // because the condition before it has already caught a null one.
    if ((count > 0 && rects == nullptr) || ((clearsDepth || clearsStencil) && depth == nullptr) ||
        (clearsStencil && depth->stencilBits == 0))
        return D3DERR_INVALIDCALL;
    const GLbitfield mask = ((flags & D3DCLEAR_TARGET) != 0 ? GL_COLOR_BUFFER_BIT : 0) |
                            (clearsDepth ? GL_DEPTH_BUFFER_BIT : 0) |
                            (clearsStencil ? GL_STENCIL_BUFFER_BIT : 0);
    // Without a known flag there is nothing to clear, which counts as success.
    if (mask == 0)
        return D3D_OK;
    pWindow->MakeCurrent();
    const RECT viewport = ViewportRect();
    // A count of zero means the whole viewport, even if rects is not null.
    if (count == 0) {
        ClearDrawTarget(target, viewport, mask, color, z, stencil);
        return D3D_OK;
    }
    for (DWORD i = 0; i < count; ++i) {
        // In a viewport of 640 by 480, the rectangle (600, -10)-(700, 20) is cut to (600, 0)-(640,
        // 20). One starting at x 700 gets left 700 and right 640, so the test below skips it.
        const RECT area = {std::max(rects[i].x1, viewport.left), std::max(rects[i].y1, viewport.top),
                           std::min(rects[i].x2, viewport.right), std::min(rects[i].y2, viewport.bottom)};
        if (area.left < area.right && area.top < area.bottom)
            ClearDrawTarget(target, area, mask, color, z, stencil);
    }
    return D3D_OK;
}

HRESULT CGLDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    // The state is used as an array index, so this check also keeps the write inside transforms.
    if (matrix == nullptr || !IsTransformState(state))
        return D3DERR_INVALIDCALL;
    oState.transforms[state] = *matrix;
    return D3D_OK;
}

HRESULT CGLDevice::SetViewport(const D3DVIEWPORT8* viewport) {
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    // In 32 bits, X 4294967295 plus Width 2 would wrap to 1 and seem to fit. In 64 bits the sum is
    // 4294967297 and is refused.
    const uint64_t right = uint64_t{viewport->X} + viewport->Width;
    const uint64_t bottom = uint64_t{viewport->Y} + viewport->Height;
    // A NaN fails these comparisons and is refused. MinZ may be greater than MaxZ.
    const bool depthsFit =
        viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f && viewport->MaxZ >= 0.0f && viewport->MaxZ <= 1.0f;
    const SDrawTarget& target = oTargets.Current();
    if (right > static_cast<uint64_t>(target.width) || bottom > static_cast<uint64_t>(target.height) ||
        !depthsFit)
        return D3DERR_INVALIDCALL;
    oViewport = *viewport;
    pWindow->MakeCurrent();
    ApplyViewport();
    return D3D_OK;
}

HRESULT CGLDevice::GetViewport(D3DVIEWPORT8* viewport) {
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    *viewport = oViewport;
    return D3D_OK;
}

HRESULT CGLDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // Only the index is checked. The value is stored as given, even if a later draw cannot use it.
    if (state >= SStateBlock::RENDER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    oState.renderStates[state] = value;
    return D3D_OK;
}

HRESULT CGLDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (value == nullptr || state >= SStateBlock::RENDER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    *value = oState.renderStates[state];
    return D3D_OK;
}

HRESULT CGLDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    // Bindable's null can mean no texture or one that will not do; comparing with the argument
    // tells them apart. Null therefore unbinds the stage, while an unsuitable texture leaves the
    // old binding.
    CGLTexture* bound = CGLTexture::Bindable(texture, *pWindow);
    if (stage >= MAX_TEXTURE_STAGES || (texture != nullptr && bound == nullptr))
        return D3DERR_INVALIDCALL;
    oState.textures[stage] = bound;
    return D3D_OK;
}

HRESULT CGLDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= MAX_TEXTURE_STAGES || type >= SStateBlock::STAGE_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    oState.stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT CGLDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    CGLVertexBuffer* bound = CGLVertexBuffer::Bindable(buffer, *pWindow);
    if (stream >= MAX_VERTEX_STREAMS || (buffer != nullptr && bound == nullptr))
        return D3DERR_INVALIDCALL;
    // The stride is stored unchecked beside the buffer, and a null buffer empties the stream.
    oState.streams[stream] = SStateBlock::SStream{bound, stride};
    return D3D_OK;
}

HRESULT CGLDevice::SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertexIndex) {
    CGLIndexBuffer* bound = CGLIndexBuffer::Bindable(indices, *pWindow);
    if (indices != nullptr && bound == nullptr)
        return D3DERR_INVALIDCALL;
    // Buffer and base index change together or, after a refusal, not at all.
    oState.indices = bound;
    oState.baseVertexIndex = baseVertexIndex;
    return D3D_OK;
}

HRESULT CGLDevice::CreateVertexBuffer(UINT length, DWORD usage, DWORD vertexFormat, D3DPOOL pool,
                                      IDirect3DVertexBuffer8** buffer) {
    return CGLVertexBuffer::Create(pWindow, length, usage, vertexFormat, pool, buffer);
}

HRESULT CGLDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     IDirect3DIndexBuffer8** buffer) {
    return CGLIndexBuffer::Create(pWindow, length, usage, format, pool, buffer);
}
