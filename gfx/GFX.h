#pragma once
// The graphics engine as it stands while nothing is drawn yet: it has no
// device, so every frame, drawing and resource call answers as a call that
// drew nowhere. It keeps what the program sets and reads back: the window,
// the display mode and its screen rectangle, the projection matrix, the cull
// mode, lighting and wire-frame switches, the current font, the gamma values
// and the optimised-buffers flag.

#include "base/RefCount.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXFont.h"

constexpr int CLASS_ID_GFX = 0x10030001;

class CGFX : public CTRefCount<IGFX> {
public:
    // Keeps the window; true for the best adapter (null) or the one software
    // adapter by its description, false for any other description.
    bool Init(const char* adapterDescription, HWND window) override;
    // Drops the mode and the current font.
    bool Done() override;
    bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
               DWORD stencil) override;
    void ClearCache() override {}
    // Keeps the mode; false for a size or depth below 1 or without Init.
    bool SetMode(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                 int frequency) override;
    int GetVideoCard() override { return 0; }
    int SetWindowPosition(int x, int y) override;
    RECT* GetScreenRect(RECT* rect) override;
    int GetBitsPerPixel() override { return nBitsPerPixel; }
    const char* GetAdapterDescription() override;
    // No device offers a mode: the list holds its end record only.
    const SDisplayMode* GetDisplayModes() override;

    void PushViewport() override {}
    bool PopViewport() override { return false; }
    bool SetViewportSize(int width, int height) override;
    bool SetViewport(int x, int y, int width, int height, float minZ, float maxZ) override;
    bool SetWorldMatrices(int firstIndex, const CMatrix4* matrices, int count) override;
    bool SetViewMatrix(const CMatrix4& matrix) override;
    bool SetProjectionMatrix(const CMatrix4& matrix) override;
    bool SetTransform(int kind, const CMatrix4& matrix) override;
    bool Begin2D() override { return true; }
    bool End2D() override { return true; }
    const CMatrix4* GetViewMatrix() override { return nullptr; }
    const CMatrix4* GetViewRotationMatrix() override { return nullptr; }
    const CMatrix4* GetInverseViewMatrix() override { return nullptr; }
    const CMatrix4* GetProjectionMatrix() override { return &oProjection; }
    const CMatrix4* GetViewportMatrix() override { return nullptr; }
    void GetFrustumPlanes(CVec4* planes) override;
    void GetPickRay(const CVec2& screenPoint, CVec3* nearPoint, CVec3* farPoint) override;

    bool SetSpotLight(int index, const SSpotLight& light) override;
    bool SetPointLight(int index, const SPointLight& light) override;
    bool SetDirectionalLight(int index, const SDirectionalLight& light) override;
    HRESULT EnableLight(int index, bool on) override;
    HRESULT SetMaterial(const SMaterial& material) override;
    bool SetTexture(int stage, IGFXBaseTexture* texture) override;
    bool SetWireframe(bool on) override;
    bool SetCullMode(int cullMode) override;
    bool SetDepthMode(int mode, int compare) override;
    bool SetLighting(bool on) override;
    bool SetSpecular(bool on) override;
    bool SetFont(IGFXFont* font) override;
    bool IsDeviceReady() override { return false; }
    bool BeginScene() override { return true; }
    bool EndScene() override { return true; }
    bool Present() override { return true; }
    bool SetRenderTarget(IGFXRTexture* target) override;
    void SetOptBuffers(bool on) override { bOptBuffers = on; }

    IGFXVertices* CreateVertices(int count, DWORD vertexFormat, int primitiveType, int kind,
                                 IGFXVertices* reuse) override;
    IGFXIndices* CreateIndices(int count, int indexFormat, int primitiveType, int kind,
                               IGFXIndices* reuse) override;
    bool SelectStaticVertices(int vertexCount, DWORD vertexFormat, int kind) override;
    bool DropStaticVertices() override { return false; }
    bool SelectStaticIndices(int indexCount, int indexFormat, int kind) override;
    bool DropStaticIndices() override { return false; }
    void* LockTempVertices(int count, DWORD vertexFormat, int primitiveType) override;
    void* LockTempIndices(int count, int indexFormat, int primitiveType) override;
    IGFXTexture* CreateTexture(int width, int height, int levels, int formatCode, int pool,
                               IGFXTexture* texture) override;
    IGFXRTexture* CreateRenderTarget(int width, int height) override;
    bool CopyTexture(IGFXTexture* source, IGFXTexture* destination, bool useUpdate) override;

    bool DrawIndexed(IGFXVertices* vertices, IGFXIndices* indices) override;
    bool DrawTemp() override { return false; }
    bool DrawMesh(IGFXMesh* mesh, const CMatrix4* worldMatrices, int unused) override;
    bool DrawString(const char* text, int x, int y, D3DCOLOR color) override;
    bool DrawStringW(const wchar_t* text, int x, int y, D3DCOLOR color) override;
    bool DrawText(IGFXText* text, const RECT& rect, int verticalOffset, int flags) override;
    bool DrawRects(const SDrawRect* rects, int count, bool filled) override;

    // No device: nothing happens, true.
    bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) override;
    bool GetGammaRamp(D3DGAMMARAMP* ramp) override;
    void SetGamma(float brightness, float contrast, float gamma) override;
    void GetGamma(float* brightness, float* contrast, float* gamma) override;
    // There is no screen to copy: false.
    bool TakeScreenshot(IImage* image) override;
    int GetFrameCounter1() override { return 0; }
    int GetFrameCounter2() override { return 0; }
    bool ApplyRenderStatePreset(int preset) override;

    HWND GetWindow() const { return hWindow; }
    int GetCullMode() const { return nCullMode; }
    bool IsLightingOn() const { return bLighting; }
    bool IsWireframeOn() const { return bWireframe; }
    bool AreOptBuffersOn() const { return bOptBuffers; }
    IGFXFont* GetFont() const { return pFont; }

private:
    HWND hWindow = nullptr;
    bool bInitialised = false;
    int nWidth = 0;
    int nHeight = 0;
    int nBitsPerPixel = 0;
    CMatrix4 oProjection = {};
    int nCullMode = 0;
    bool bLighting = false;
    bool bWireframe = false;
    bool bOptBuffers = false;
    CRefPtr<IGFXFont> pFont;
    float fBrightness = 0;
    float fContrast = 0;
    float fGamma = 0;
};
