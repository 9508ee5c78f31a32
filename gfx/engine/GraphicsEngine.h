#pragma once
// The graphics engine: IGFX over a Direct3D 8 device. Init chooses the
// adapter and creates the Direct3D object, the first SetMode creates the
// device, later ones and the recovery of a lost device reset it; Done
// releases everything of Direct3D. Files by aspect: AdapterInfo (the
// adapters), DisplayModes (presentation parameters and the mode list),
// Device (creation, reset and default states), Frame (clearing, presenting,
// gamma and screenshots), EngineState (the states and transforms the
// program sets), RenderStatePresets (the numbered presets), EngineLights
// (lights and the material), EngineBuffers (vertex and index buffers),
// EngineDrawing (the draws of sets, temporary buffers, meshes and
// rectangles), EngineTextures (textures, render targets and the textures
// set per stage), EngineSerialize.

#include <string>
#include <unordered_map>
#include <vector>

#include "base/RefCount.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXFont.h"
#include "gfx/IGFXRTexture.h"
#include "gfx/buffers/Indices.h"
#include "gfx/buffers/TempBuffer.h"
#include "gfx/buffers/Vertices.h"
#include "gfx/engine/AdapterInfo.h"
#include "gfx/engine/RenderStatePresets.h"
#include "gfx/text/GlyphQuads.h"
#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"

constexpr int CLASS_ID_GFX = 0x10030001;

class CGraphicsEngine : public CTRefCount<IGFX> {
public:
    CGraphicsEngine();
    ~CGraphicsEngine() override;

    int Serialize(IStructureSaver* saver) override;

    bool Init(const char* adapterDescription, HWND window) override;
    bool Done() override;
    bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override;
    void ClearCache() override;
    bool SetMode(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                 int frequency) override;
    int GetVideoCard() override;
    int SetWindowPosition(int x, int y) override;
    RECT* GetScreenRect(RECT* rect) override;
    int GetBitsPerPixel() override;
    const char* GetAdapterDescription() override { return oAdapter.sDescription.c_str(); }
    const SDisplayMode* GetDisplayModes() override;

    void PushViewport() override;
    bool PopViewport() override;
    bool SetViewportSize(int width, int height) override;
    bool SetViewport(int x, int y, int width, int height, float minZ, float maxZ) override;
    bool SetWorldMatrices(int firstIndex, const CMatrix4* matrices, int count) override;
    bool SetViewMatrix(const CMatrix4& matrix) override;
    bool SetProjectionMatrix(const CMatrix4& matrix) override;
    bool SetTransform(int kind, const CMatrix4& matrix) override;
    bool Begin2D() override;
    bool End2D() override;
    const CMatrix4* GetViewMatrix() override;
    const CMatrix4* GetViewRotationMatrix() override;
    const CMatrix4* GetInverseViewMatrix() override;
    const CMatrix4* GetProjectionMatrix() override { return &oProjection; }
    const CMatrix4* GetViewportMatrix() override { return &oViewportMatrix; }
    void GetFrustumPlanes(CVec4* planes) override;
    void GetPickRay(const CVec2& screenPoint, CVec3* nearPoint, CVec3* farPoint) override;

    // The lights and the material: false, or D3DERR_INVALIDCALL, without a device.
    bool SetSpotLight(int index, const SSpotLight& light) override;
    bool SetPointLight(int index, const SPointLight& light) override;
    bool SetDirectionalLight(int index, const SDirectionalLight& light) override;
    HRESULT EnableLight(int index, bool on) override;
    HRESULT SetMaterial(const SMaterial& material) override;
    // False without a device or for a stage beyond the eight Direct3D has.
    bool SetTexture(int stage, IGFXBaseTexture* texture) override;
    bool SetWireframe(bool on) override;
    bool SetCullMode(int cullMode) override;
    bool SetDepthMode(int mode, int compare) override;
    bool SetLighting(bool on) override;
    bool SetSpecular(bool on) override;
    bool SetFont(IGFXFont* font) override;
    bool IsDeviceReady() override;
    bool BeginScene() override;
    bool EndScene() override;
    bool Present() override;
    // False without a device or for a target the engine did not make.
    bool SetRenderTarget(IGFXRTexture* target) override;
    void SetOptBuffers(bool on) override;

    // A reused set of another implementation gives null.
    IGFXVertices* CreateVertices(int count, DWORD vertexFormat, int primitiveType, int kind,
                                 IGFXVertices* reuse) override;
    IGFXIndices* CreateIndices(int count, int indexFormat, int primitiveType, int kind,
                               IGFXIndices* reuse) override;
    bool SelectStaticVertices(int vertexCount, DWORD vertexFormat, int kind) override;
    bool DropStaticVertices() override;
    bool SelectStaticIndices(int indexCount, int indexFormat, int kind) override;
    bool DropStaticIndices() override;
    // Null for no elements, a format without a size, or a buffer the device
    // cannot make or lock.
    void* LockTempVertices(int count, DWORD vertexFormat, int primitiveType) override;
    void* LockTempIndices(int count, int indexFormat, int primitiveType) override;
    // The texture given, or a new one; without a Direct3D texture when the
    // device made none. Null for a texture of another implementation, or
    // when no texture can be made.
    IGFXTexture* CreateTexture(int width, int height, int levels, int formatCode, int pool,
                               IGFXTexture* texture) override;
    // Null without a device, or when the device has no depth-stencil format
    // to go with it or refuses a part of it.
    IGFXRTexture* CreateRenderTarget(int width, int height) override;
    // False without a device or when either has no Direct3D texture.
    bool CopyTexture(IGFXTexture* source, IGFXTexture* destination, bool useUpdate) override;

    // True whatever the device does with the draw; false only without a
    // device, or for null vertices or sets of another implementation.
    bool DrawIndexed(IGFXVertices* vertices, IGFXIndices* indices) override;
    // Draws the last lock of each temporary buffer and lets both go.
    bool DrawTemp() override;
    // False for null arguments and for meshes of another implementation.
    bool DrawMesh(IGFXMesh* mesh, const CMatrix4* worldMatrices, int unused) override;
    // One line in the current font; false without one of this module's
    // fonts. An empty text draws nothing.
    bool DrawString(const char* text, int x, int y, D3DCOLOR color) override;
    bool DrawStringW(const wchar_t* text, int x, int y, D3DCOLOR color) override;
    // False, drawing nothing, for a text of another implementation or one
    // without a font.
    bool DrawText(IGFXText* text, const RECT& rect, int verticalOffset, int flags) override;
    // False for no rectangles or when the temporary buffers cannot be locked.
    bool DrawRects(const SDrawRect* rects, int count, bool filled) override;

    bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) override;
    bool GetGammaRamp(D3DGAMMARAMP* ramp) override;
    void SetGamma(float brightness, float contrast, float gamma) override;
    void GetGamma(float* brightness, float* contrast, float* gamma) override;
    bool TakeScreenshot(IImage* image) override;
    int GetFrameCounter1() override { return nVertexCounter; }
    int GetFrameCounter2() override { return nPrimitiveCounter; }
    bool ApplyRenderStatePreset(int preset) override;

    // The largest texture sides of the adapter; 0 where it names none.
    void GetMaxTextureSize(int* width, int* height) const;

protected:
    // The last owning reference went: back to the freshly created engine.
    void ClearContents() override;

private:
    // Fills the presentation parameters for a mode; false when the adapter
    // has no such mode.
    bool SetupPresentParameters(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                                int frequency);
    bool ChooseFullScreenMode(int width, int height, int bitsPerPixel, int frequency);
    void ChooseDepthStencil(int depthBits, int stencilBits);
    // Creates the device, or resets it after releasing what lives on it.
    bool ApplyMode();
    void ReleaseDeviceResources();
    // Null without a device, for a size of 0 or above 2 GiB, or when the
    // device still refuses after three rounds of freeing resources.
    template <class B>
    CComPtr<B> CreateDeviceBuffer(int count, int elementSize, DWORD format, int kind);
    template <class B>
    CComPtr<CRangeDataBuffer<B>> CreateRangeBuffer(int count, DWORD format, int kind);
    // Cuts `count` elements for `reuse` or a new set from the selected buffer,
    // or from a buffer of their own when none is selected.
    template <class TSet, class B, class I>
    I* CreateSet(CRangeDataBuffer<B>* selected, int count, DWORD format, int primitiveType, int kind,
                 I* reuse);
    template <class B>
    void* LockTemp(std::unordered_map<DWORD, CComPtr<CTempBuffer<B>>>& cache,
                   CComPtr<CTempBuffer<B>>& current, int count, DWORD format, int primitiveType);
    // Makes room on the device: the caches, then the textures and meshes
    // not used since `frame`, up to `bytes`.
    void FreeResources(int frame, int bytes);
    // The cached temporary buffers start over at their next lock.
    void MarkBuffersForDiscard();
    void ReleaseTempCaches();
    // Every buffer the engine holds, before a reset or when it is cleared.
    void ReleaseBuffers();
    // The texture and mesh managers' resources around a device reset;
    // managers not of this module are left alone.
    void UnloadSharedResources();
    void ReloadSharedResources();
    void WriteCapsVariables();
    // The glyph lists with the font's page on stage 0, in batches of as
    // many quads as 16-bit indices reach, each its own draw.
    bool DrawGlyphLists(IGFXFont* font);
    void ApplyDefaultStates();
    // Both frame operations empty it, so the next texture set always reaches the device.
    void ForgetStageTextures() { vStageTextures.clear(); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    // What one draw of a vertex buffer, with or without indices, takes.
    struct SRangeDraw {
        IDirect3DVertexBuffer8* vertices;
        int startVertex;
        int vertexCount;
        int stride;
        IDirect3DIndexBuffer8* indices;
        int startIndex;
        int primitiveCount;
        int primitiveType;
    };
    // D3DERR_INVALIDCALL, and nothing drawn or counted, without vertices.
    HRESULT DrawRange(const SRangeDraw& draw);
    // A draw in another vertex format than the last one starts the cached
    // temporary buffers over.
    void NoteVertexFormatDrawn(DWORD vertexFormat);
    // Closes the locks of the temporary buffers and lets both go; the
    // caches keep them.
    void DropTempBuffers();
    void UpdateScreenToWorld();
    // A reset device forgets its transforms; they are sent again from the copies.
    void ResendTransforms();

    HWND hWindow = nullptr;
    CComPtr<IDirect3D8> pD3D;
    CComPtr<IDirect3DDevice8> pDevice;
    CComPtr<IDirect3DSurface8> pRenderTargetSurface;
    CComPtr<IDirect3DSurface8> pDepthStencilSurface;
    SAdapterInfo oAdapter;
    D3DDISPLAYMODE oCurrentMode = {};
    D3DDISPLAYMODE oDesktopMode = {};
    D3DPRESENT_PARAMETERS oPresentParameters = {};
    RECT oScreenRect = {};
    int nStencilBits = -1;
    float fBrightness = 0;
    float fContrast = 0;
    float fGamma = 0;
    D3DVIEWPORT8 oViewport = {};
    std::vector<D3DVIEWPORT8> vViewportStack;
    CMatrix4 oView = {};
    CMatrix4 oViewRotation = {};
    CMatrix4 oInverseView = {};
    CMatrix4 oProjection = {};
    CMatrix4 oViewportMatrix = {};
    // The adjugate of viewport × projection × view, for pick rays.
    CMatrix4 oScreenToWorld = {};
    bool bIn2D = false;
    // The view and what is derived from it, as they were when 2D mode began.
    CMatrix4 oSavedView = {};
    CMatrix4 oSavedInverseView = {};
    CMatrix4 oSavedViewRotation = {};
    CComPtr<CRangeDataBuffer<IDirect3DVertexBuffer8>> pStaticVertices;
    CComPtr<CRangeDataBuffer<IDirect3DIndexBuffer8>> pStaticIndices;
    // By vertex format and by index format.
    std::unordered_map<DWORD, CComPtr<CTempBuffer<IDirect3DVertexBuffer8>>> mTempVertexCache;
    std::unordered_map<DWORD, CComPtr<CTempBuffer<IDirect3DIndexBuffer8>>> mTempIndexCache;
    CComPtr<CTempBuffer<IDirect3DVertexBuffer8>> pTempVertices;
    CComPtr<CTempBuffer<IDirect3DIndexBuffer8>> pTempIndices;
    bool bOptBuffers = false;
    DWORD nTempVertexFormat = 0;
    DWORD nLastDrawnVertexFormat = 0;
    std::vector<const void*> vStageTextures;
    CRefPtr<IGFXFont> pFont;
    // Every string and formatted text is built here, keeping the capacity.
    SGlyphLists oGlyphLists;
    // Null while the engine draws to its own surfaces.
    CRefPtr<IGFXRTexture> pRenderTarget;
    int nFrame = 0;
    int nVertexCounter = 0;
    int nPrimitiveCounter = 0;
    RenderStatePresetTable mRenderStatePresets;
};
