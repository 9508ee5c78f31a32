#pragma once
// The OpenGL layer's device. Its SDL window carries its own GL context; the
// back buffer is a framebuffer object of the mode's size, rows counted from
// the top as Direct3D counts them. Drawing goes to the back buffer or to a
// render-target texture that SetRenderTarget chose. Present copies the back
// buffer into the front image (the frame last presented) and shows that in
// the window through the gamma ramp; GetFrontBuffer reads the front image
// without it.
// Every call that touches GL first makes the device's context current, so
// several devices and the Direct3D object's probe may take turns on one
// thread. GL never loses a device: TestCooperativeLevel is always D3D_OK.
// Draws run generated programs that stand in for Direct3D's fixed-function
// pipeline (see the fixedfunction folder), one per combination of the
// states that change their code.

#include <memory>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/context/GLAdapter.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/device/BackBuffer.h"
#include "platform/d3d8/gl/device/FrontImage.h"
#include "platform/d3d8/gl/device/GammaBlit.h"
#include "platform/d3d8/gl/device/RenderTargets.h"
#include "platform/d3d8/gl/device/StateBlock.h"
#include "platform/d3d8/gl/fixedfunction/ProgramCache.h"
#include "platform/d3d8/gl/fixedfunction/VertexInput.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

class CGLDevice final : public CTD3DObject<IDirect3DDevice8> {
public:
    // D3DERR_INVALIDCALL for parameters the adapter cannot take,
    // D3DERR_NOTAVAILABLE when the window or its context cannot start.
    static HRESULT Create(const SGLAdapter& adapter, const D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device);
    ~CGLDevice() override;

    HRESULT TestCooperativeLevel() override;
    // Makes the back buffer anew, draws into it again and returns every
    // state to its initial value; on failure the device keeps what it had.
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    // Presents the whole back buffer; the destination's corner is where the
    // frame lies on the screen for GetFrontBuffer.
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(D3DGAMMARAMP* ramp) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override;
    // Any A8R8G8B8 surface that locks: the frame at its place on the screen,
    // cut to the surface, opaque black around it.
    HRESULT GetFrontBuffer(IDirect3DSurface8* destination) override;
    // The surfaces drawn into now, with a reference each: those of the back
    // buffer until SetRenderTarget sets others.
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    // D3DERR_NOTAVAILABLE when drawing without a depth buffer.
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    // Rectangles are cut to the viewport. Depth and stencil need a depth
    // buffer (with stencil bits) to draw with.
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    // The viewport must lie inside the render target, its depths in [0, 1].
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    // Null, or a texture this device made outside system memory; the device
    // holds a reference to it while bound.
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    // Null, or a buffer this device made (one in system memory from any
    // device); the device holds a reference to it while bound.
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertexIndex) override;
    // A format of positions (XYZ or XYZRHW) with any of normals, diffuse
    // and specular colours and up to eight sets of two texture
    // coordinates; D3DERR_INVALIDCALL for others.
    HRESULT SetVertexShader(DWORD vertexFormat) override;
    // Draws from stream 0 in the vertex format set. D3DERR_INVALIDCALL
    // without vertices, without a format, for vertices or indices beyond
    // their buffers, and for states the fixed-function programs do not do
    // (see MakeProgramKey and ApplyOutputStates); nothing is drawn then.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT primitiveCount) override;
    // Point, spot or directional lights at any index.
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    // An index never set gets DefaultLight. At most eight lights may be on
    // when lit vertices are drawn.
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    // The default and the managed pool make GL buffer objects, system
    // memory keeps the bytes in memory alone.
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD vertexFormat, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;
    // The pools as for buffers; a render target is one level of a
    // render-target format in the default pool (see CGLTexture::Create).
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) override;
    // From a texture in system memory to one of the same format in the
    // default pool, whose largest level matches one of the source's, level
    // by level from there; textures of this device only.
    HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) override;
    // Between levels of two textures of this device (or in system memory)
    // of one format, the source no render target; without points each
    // rectangle keeps its place. Every rectangle is checked before any is
    // copied.
    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                      IDirect3DSurface8* destination, const POINT* destinationPoints) override;
    // See CRenderTargets::Set. The viewport becomes the whole target.
    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override;

    // For tests: how many fixed-function programs the device has built.
    size_t BuiltProgramCount() const { return pPrograms->BuiltCount(); }

private:
    CGLDevice(const SGLAdapter& adapter, std::shared_ptr<CGLWindow> window);
    static HRESULT CheckParameters(const SGLAdapter& adapter, const D3DPRESENT_PARAMETERS* parameters);
    // Sets the device up for the parameters: back buffer, window mode,
    // viewport and states.
    HRESULT ApplyParameters(const D3DPRESENT_PARAMETERS& parameters);
    // Drawing goes to the render target, inside the viewport.
    void BindTarget() const;
    // The viewport covers the whole render target.
    void ResetViewport();
    void ApplyViewport() const;
    RECT ViewportRect() const;
    // Checks the states of a draw, makes the context current and sets GL up
    // for it: target, states, program, textures and vertices, for
    // primitives of GL's mode.
    HRESULT PrepareDraw(GLenum mode);
    // The vertices of stream 0 a draw may read in the format set; 0 when
    // nothing can be drawn.
    UINT DrawableVertices() const;

    SGLAdapter oAdapter;
    // First: every GL object below goes before the context. Shared with the
    // buffers, whose GL objects need the context after the device too.
    std::shared_ptr<CGLWindow> pWindow;
    std::unique_ptr<CGammaBlit> pGammaBlit;
    std::unique_ptr<CProgramCache> pPrograms;
    std::unique_ptr<CVertexInput> pVertexInput;
    // PixelShift's value for the device's context.
    float fPixelShift = 0.5f;
    std::unique_ptr<CFrontImage> pFrontImage;
    std::unique_ptr<CBackBuffer> pBackBuffer;
    CRenderTargets oTargets;
    D3DPRESENT_PARAMETERS oParameters = {};
    D3DVIEWPORT8 oViewport = {};
    D3DGAMMARAMP oGammaRamp;
    SStateBlock oState;
    bool bInScene = false;
};
