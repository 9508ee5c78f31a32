// The states the program sets one by one, and the transforms and viewport
// that a new or reset device is given again.
#include "gfx/engine/GraphicsEngine.h"

namespace {

constexpr int DEPTH_MODE_COUNT = 3;
constexpr int LAST_TEXTURE_TRANSFORM = 7;

// The engine's matrices work on column vectors, Direct3D's on row vectors.
D3DMATRIX Transposed(const CMatrix4& matrix) {
    D3DMATRIX result = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[column][row] = matrix.m[row * 4 + column];
    return result;
}

}  // namespace

HRESULT CGraphicsEngine::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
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
    pFont = font;
    return true;
}

bool CGraphicsEngine::SetViewportSize(int width, int height) {
    return SetViewport(0, 0, width, height, 0.0f, 1.0f);
}

bool CGraphicsEngine::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    if (!pDevice)
        return false;
    const D3DVIEWPORT8 viewport = {static_cast<DWORD>(x),
                                   static_cast<DWORD>(y),
                                   static_cast<DWORD>(width),
                                   static_cast<DWORD>(height),
                                   minZ,
                                   maxZ};
    return SUCCEEDED(pDevice->SetViewport(&viewport));
}

bool CGraphicsEngine::SetWorldMatrices(int firstIndex, const CMatrix4* matrices, int count) {
    if (!pDevice)
        return false;
    for (int i = 0; i < count; ++i) {
        const D3DMATRIX matrix = Transposed(matrices[i]);
        pDevice->SetTransform(D3DTS_WORLDMATRIX(firstIndex + i), &matrix);
    }
    return true;
}

bool CGraphicsEngine::SetViewMatrix(const CMatrix4& matrix) {
    oView = matrix;
    if (pDevice) {
        const D3DMATRIX transposed = Transposed(matrix);
        pDevice->SetTransform(D3DTS_VIEW, &transposed);
    }
    return true;
}

bool CGraphicsEngine::SetProjectionMatrix(const CMatrix4& matrix) {
    oProjection = matrix;
    if (pDevice) {
        const D3DMATRIX transposed = Transposed(matrix);
        pDevice->SetTransform(D3DTS_PROJECTION, &transposed);
    }
    return true;
}

bool CGraphicsEngine::SetTransform(int kind, const CMatrix4& matrix) {
    if (!pDevice || kind < 0 || kind > LAST_TEXTURE_TRANSFORM)
        return false;
    const D3DMATRIX transposed = Transposed(matrix);
    pDevice->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + kind), &transposed);
    return true;
}
