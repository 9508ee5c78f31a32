#include "gfx/GFX.h"

#include <cstring>

namespace {

// The one adapter there is while nothing is drawn.
constexpr char SOFTWARE_ADAPTER[] = "Software";

// What GetDisplayModes answers without a device: the end record alone.
const SDisplayMode NO_DISPLAY_MODES[] = {{0, 0, 0}};

}  // namespace

bool CGFX::Init(const char* adapterDescription, HWND window) {
    if (adapterDescription != nullptr && std::strcmp(adapterDescription, SOFTWARE_ADAPTER) != 0)
        return false;
    hWindow = window;
    bInitialised = true;
    return true;
}

bool CGFX::Done() {
    bInitialised = false;
    nWidth = nHeight = nBitsPerPixel = 0;
    pFont.Reset();
    return true;
}

bool CGFX::Clear(int /*rectCount*/, const D3DRECT* /*rects*/, DWORD /*flags*/, D3DCOLOR /*color*/,
                 float /*z*/, DWORD /*stencil*/) {
    return true;
}

bool CGFX::SetMode(int width, int height, int bitsPerPixel, int /*stencilBits*/, int /*windowMode*/,
                   int /*frequency*/) {
    if (!bInitialised || width < 1 || height < 1 || bitsPerPixel < 1)
        return false;
    nWidth = width;
    nHeight = height;
    nBitsPerPixel = bitsPerPixel;
    return true;
}

int CGFX::SetWindowPosition(int /*x*/, int /*y*/) { return 0; }

RECT* CGFX::GetScreenRect(RECT* rect) {
    *rect = RECT{0, 0, nWidth, nHeight};
    return rect;
}

const char* CGFX::GetAdapterDescription() { return SOFTWARE_ADAPTER; }

const SDisplayMode* CGFX::GetDisplayModes() { return NO_DISPLAY_MODES; }

bool CGFX::SetViewportSize(int /*width*/, int /*height*/) { return false; }

bool CGFX::SetViewport(int /*x*/, int /*y*/, int /*width*/, int /*height*/, float /*minZ*/, float /*maxZ*/) {
    return false;
}

bool CGFX::SetWorldMatrices(int /*firstIndex*/, const CMatrix4* /*matrices*/, int /*count*/) { return false; }

bool CGFX::SetViewMatrix(const CMatrix4& /*matrix*/) { return false; }

bool CGFX::SetProjectionMatrix(const CMatrix4& matrix) {
    oProjection = matrix;
    return true;
}

bool CGFX::SetTransform(int /*kind*/, const CMatrix4& /*matrix*/) { return false; }

void CGFX::GetFrustumPlanes(CVec4* /*planes*/) {}

void CGFX::GetPickRay(const CVec2& /*screenPoint*/, CVec3* /*nearPoint*/, CVec3* /*farPoint*/) {}

bool CGFX::SetSpotLight(int /*index*/, const SSpotLight& /*light*/) { return false; }

bool CGFX::SetPointLight(int /*index*/, const SPointLight& /*light*/) { return false; }

bool CGFX::SetDirectionalLight(int /*index*/, const SDirectionalLight& /*light*/) { return false; }

HRESULT CGFX::EnableLight(int /*index*/, bool /*on*/) { return E_FAIL; }

HRESULT CGFX::SetMaterial(const SMaterial& /*material*/) { return E_FAIL; }

bool CGFX::SetTexture(int /*stage*/, IGFXBaseTexture* /*texture*/) { return false; }

bool CGFX::SetWireframe(bool on) {
    bWireframe = on;
    return true;
}

bool CGFX::SetCullMode(int cullMode) {
    nCullMode = cullMode;
    return true;
}

bool CGFX::SetDepthMode(int /*mode*/, int /*compare*/) { return true; }

bool CGFX::SetLighting(bool on) {
    bLighting = on;
    return true;
}

bool CGFX::SetSpecular(bool /*on*/) { return false; }

bool CGFX::SetFont(IGFXFont* font) {
    pFont = font;
    return true;
}

bool CGFX::SetRenderTarget(IGFXRTexture* /*target*/) { return false; }

IGFXVertices* CGFX::CreateVertices(int /*count*/, DWORD /*vertexFormat*/, int /*primitiveType*/, int /*kind*/,
                                   IGFXVertices* /*reuse*/) {
    return nullptr;
}

IGFXIndices* CGFX::CreateIndices(int /*count*/, int /*indexFormat*/, int /*primitiveType*/, int /*kind*/,
                                 IGFXIndices* /*reuse*/) {
    return nullptr;
}

bool CGFX::SelectStaticVertices(int /*vertexCount*/, DWORD /*vertexFormat*/, int /*kind*/) { return false; }

bool CGFX::SelectStaticIndices(int /*indexCount*/, int /*indexFormat*/, int /*kind*/) { return false; }

void* CGFX::LockTempVertices(int /*count*/, DWORD /*vertexFormat*/, int /*primitiveType*/) { return nullptr; }

void* CGFX::LockTempIndices(int /*count*/, int /*indexFormat*/, int /*primitiveType*/) { return nullptr; }

IGFXTexture* CGFX::CreateTexture(int /*width*/, int /*height*/, int /*levels*/, int /*formatCode*/,
                                 int /*pool*/, IGFXTexture* /*texture*/) {
    return nullptr;
}

IGFXRTexture* CGFX::CreateRenderTarget(int /*width*/, int /*height*/) { return nullptr; }

bool CGFX::CopyTexture(IGFXTexture* /*source*/, IGFXTexture* /*destination*/, bool /*useUpdate*/) {
    return false;
}

bool CGFX::DrawIndexed(IGFXVertices* /*vertices*/, IGFXIndices* /*indices*/) { return false; }

bool CGFX::DrawMesh(IGFXMesh* /*mesh*/, const CMatrix4* /*worldMatrices*/, int /*unused*/) { return false; }

bool CGFX::DrawString(const char* /*text*/, int /*x*/, int /*y*/, D3DCOLOR /*color*/) { return false; }

bool CGFX::DrawStringW(const wchar_t* /*text*/, int /*x*/, int /*y*/, D3DCOLOR /*color*/) { return false; }

bool CGFX::DrawText(IGFXText* /*text*/, const RECT& /*rect*/, int /*verticalOffset*/, int /*flags*/) {
    return true;
}

bool CGFX::DrawRects(const SDrawRect* /*rects*/, int /*count*/, bool /*filled*/) { return false; }

bool CGFX::SetGammaRamp(const D3DGAMMARAMP* /*ramp*/, bool /*calibrate*/) { return true; }

bool CGFX::GetGammaRamp(D3DGAMMARAMP* /*ramp*/) { return false; }

void CGFX::SetGamma(float brightness, float contrast, float gamma) {
    fBrightness = brightness;
    fContrast = contrast;
    fGamma = gamma;
}

void CGFX::GetGamma(float* brightness, float* contrast, float* gamma) {
    *brightness = fBrightness;
    *contrast = fContrast;
    *gamma = fGamma;
}

bool CGFX::TakeScreenshot(IImage* /*image*/) { return false; }

bool CGFX::ApplyRenderStatePreset(int /*preset*/) { return true; }
