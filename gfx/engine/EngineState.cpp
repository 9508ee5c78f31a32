// The states the program sets one by one, and the current font.
#include "gfx/engine/GraphicsEngine.h"

namespace {

// Modes 0 to 2 are passed on as Direct3D's depth buffer types: off, z-buffer and w-buffer.
constexpr int DEPTH_MODE_COUNT = 3;

}  // namespace

HRESULT CGraphicsEngine::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The setters below drop this result, so they return true even without a device.
    return pDevice ? pDevice->SetRenderState(state, value) : D3DERR_INVALIDCALL;
}

bool CGraphicsEngine::SetWireframe(bool on) {
    SetRenderState(D3DRS_FILLMODE, on ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    return true;
}

bool CGraphicsEngine::SetCullMode(int cullMode) {
    SetRenderState(D3DRS_CULLMODE, static_cast<DWORD>(cullMode));
    return true;
}

bool CGraphicsEngine::SetDepthMode(int mode, int compare) {
    // 0 is no Direct3D comparison, so it can stand for the default, less or equal. The comparison
    // is set before the mode is checked: mode 3 returns false and leaves depth testing as it was,
    // but the comparison has changed.
    SetRenderState(D3DRS_ZFUNC, compare != 0 ? static_cast<DWORD>(compare) : D3DCMP_LESSEQUAL);
    if (mode < 0 || mode >= DEPTH_MODE_COUNT)
        return false;
    SetRenderState(D3DRS_ZENABLE, static_cast<DWORD>(mode));
    return true;
}

bool CGraphicsEngine::SetLighting(bool on) {
    SetRenderState(D3DRS_LIGHTING, on ? TRUE : FALSE);
    return true;
}

bool CGraphicsEngine::SetSpecular(bool on) {
    SetRenderState(D3DRS_SPECULARENABLE, on ? TRUE : FALSE);
    return true;
}

bool CGraphicsEngine::SetFont(IGFXFont* font) {
    // Null and fonts of other classes are accepted here; DrawString and DrawStringW find out with
    // their cast and return false.
    pFont = font;
    return true;
}
