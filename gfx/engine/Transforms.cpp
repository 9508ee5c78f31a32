// The viewport and its stack, the camera's matrices and what is derived from
// them for culling and picking, and the 2D mode in which a unit is a pixel.
#include <algorithm>
#include <cmath>

#include "gfx/engine/GraphicsEngine.h"
#include "gfx/engine/MatrixMath.h"

namespace {

// Direct3D 8 has eight texture transforms, numbered 0 to 7.
constexpr int LAST_TEXTURE_TRANSFORM = 7;
// Below this squared length a plane's normal is too short to scale by.
constexpr float MIN_PLANE_NORMAL_SQUARED = 1e-6f;

// Without a device the call does nothing, and the engine's own copies of the matrices still serve
// culling and picking.
void SendTransform(IDirect3DDevice8* device, D3DTRANSFORMSTATETYPE state, const CMatrix4& matrix) {
    if (device == nullptr)
        return;
    const D3DMATRIX transposed = ToDirect3D(matrix);
    device->SetTransform(state, &transposed);
}

}  // namespace

// Only the viewport is stacked; PopViewport rebuilds the matrices derived from it through
// SetViewport. An empty stack changes nothing and gives false.
void CGraphicsEngine::PushViewport() { vViewportStack.push_back(oViewport); }

bool CGraphicsEngine::PopViewport() {
    if (vViewportStack.empty())
        return false;
    const D3DVIEWPORT8 viewport = vViewportStack.back();
    vViewportStack.pop_back();
    return SetViewport(static_cast<int>(viewport.X), static_cast<int>(viewport.Y),
                       static_cast<int>(viewport.Width), static_cast<int>(viewport.Height), viewport.MinZ,
                       viewport.MaxZ);
}

bool CGraphicsEngine::SetViewportSize(int width, int height) {
    return SetViewport(0, 0, width, height, 0.0f, 1.0f);
}

// Also builds the matrix from projected coordinates to pixels, with y turned downwards. At 640 by
// 480 from the origin, (-1, 1) becomes (0, 0) and (1, -1) becomes (640, 480).
bool CGraphicsEngine::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
    oViewport = D3DVIEWPORT8{static_cast<DWORD>(x),
                             static_cast<DWORD>(y),
                             static_cast<DWORD>(width),
                             static_cast<DWORD>(height),
                             minZ,
                             maxZ};
    const float halfWidth = static_cast<float>(oViewport.Width) / 2;
    const float halfHeight = static_cast<float>(oViewport.Height) / 2;
    oViewportMatrix = {};
    oViewportMatrix.m[0] = halfWidth;
    oViewportMatrix.m[3] = halfWidth + static_cast<float>(oViewport.X);
    oViewportMatrix.m[5] = -halfHeight;
    oViewportMatrix.m[7] = halfHeight + static_cast<float>(oViewport.Y);
    oViewportMatrix.m[10] = maxZ - minZ;
    oViewportMatrix.m[11] = minZ;
    oViewportMatrix.m[15] = 1;
    if (pDevice)
        pDevice->SetViewport(&oViewport);
    UpdateScreenToWorld();
    return true;
}

// The engine keeps no copy of world matrices. A first index of 2 with a count of 3 sets 2, 3 and
// 4.
bool CGraphicsEngine::SetWorldMatrices(int firstIndex, const CMatrix4* matrices, int count) {
    for (int i = 0; i < count; ++i)
        SendTransform(pDevice.Get(), D3DTS_WORLDMATRIX(firstIndex + i), matrices[i]);
    return true;
}

// Refused in 2D mode, where oView holds the pixel view and End2D would overwrite a new camera.
bool CGraphicsEngine::SetViewMatrix(const CMatrix4& matrix) {
    if (bIn2D)
        return false;
    oView = matrix;
    oInverseView = Inverse(matrix);
    // This is the inverse view without its translation, so it turns camera directions into world
    // directions.
    oViewRotation = oInverseView;
    oViewRotation.m[3] = oViewRotation.m[7] = oViewRotation.m[11] = 0;
    SendTransform(pDevice.Get(), D3DTS_VIEW, matrix);
    UpdateScreenToWorld();
    return true;
}

bool CGraphicsEngine::SetProjectionMatrix(const CMatrix4& matrix) {
    oProjection = matrix;
    SendTransform(pDevice.Get(), D3DTS_PROJECTION, matrix);
    UpdateScreenToWorld();
    return true;
}

bool CGraphicsEngine::SetTransform(int kind, const CMatrix4& matrix) {
    if (kind < 0 || kind > LAST_TEXTURE_TRANSFORM)
        return false;
    SendTransform(pDevice.Get(), static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + kind), matrix);
    return true;
}

// Must run after a change to the viewport, projection or view, as the setters here do. The product
// takes world points to the screen, view first.
void CGraphicsEngine::UpdateScreenToWorld() {
    // The adjugate, not the inverse: the factor between them cancels in the
    // homogeneous division of a pick ray, and a singular matrix keeps one.
    oScreenToWorld = Adjugate(Multiply(Multiply(oViewportMatrix, oProjection), *GetViewMatrix()));
}

// In 2D mode callers still get the camera's view. The pointer is to a member, so fetch it again
// after Begin2D or End2D.
const CMatrix4* CGraphicsEngine::GetViewMatrix() { return bIn2D ? &oSavedView : &oView; }

const CMatrix4* CGraphicsEngine::GetViewRotationMatrix() {
    return bIn2D ? &oSavedViewRotation : &oViewRotation;
}

const CMatrix4* CGraphicsEngine::GetInverseViewMatrix() { return bIn2D ? &oSavedInverseView : &oInverseView; }

// Fills six planes, so `planes` needs room for six. Points inside give a positive result; {1, 0,
// 0, 1} stands for x + w >= 0 in clip space.
void CGraphicsEngine::GetFrustumPlanes(CVec4* planes) {
    static constexpr CVec4 CLIP_PLANES[6] = {{1, 0, 0, 1},  {-1, 0, 0, 1}, {0, 1, 0, 1},
                                             {0, -1, 0, 1}, {0, 0, 1, 1},  {0, 0, -1, 1}};
    const CMatrix4 clip = Multiply(oProjection, *GetViewMatrix());
    CMatrix4 transposed = {};
    // The transposed matrix carries planes from clip space back to world space, as the matrix
    // itself carries points forward.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            transposed.m[row * 4 + column] = clip.m[column * 4 + row];
    for (int i = 0; i < 6; ++i) {
        CVec4 plane = Transform(transposed, CLIP_PLANES[i]);
        const float squared = plane.x * plane.x + plane.y * plane.y + plane.z * plane.z;
        // Scaling w along with the normal makes the result a distance: (0, 0, 2, 6) becomes (0, 0,
        // 1, 3). A shorter normal leaves the plane unscaled.
        if (squared >= MIN_PLANE_NORMAL_SQUARED) {
            const float length = std::sqrt(squared);
            plane = CVec4{plane.x / length, plane.y / length, plane.z / length, plane.w / length};
        }
        planes[i] = plane;
    }
}

// Takes pixels; depths 0 and 1 are the ends of the range SetViewportSize sets.
void CGraphicsEngine::GetPickRay(const CVec2& screenPoint, CVec3* nearPoint, CVec3* farPoint) {
    auto unproject = [&](float depth) {
        const CVec4 point = Transform(oScreenToWorld, CVec4{screenPoint.x, screenPoint.y, depth, 1});
        return CVec3{point.x / point.w, point.y / point.w, point.z / point.w};
    };
    *nearPoint = unproject(0);
    *farPoint = unproject(1);
}

bool CGraphicsEngine::Begin2D() {
    // A second call must not save the 2D view over the camera's.
    if (bIn2D)
        return true;
    const float width = std::max(static_cast<float>(oScreenRect.right - oScreenRect.left), 1.0f);
    const float height = std::max(static_cast<float>(oScreenRect.bottom - oScreenRect.top), 1.0f);
    // Moves the origin from the top left corner to the centre and turns y up: at 640 by 480, pixel
    // (0, 0) becomes (-320, 240).
    CMatrix4 view2D = {};
    view2D.m[0] = 1;
    view2D.m[3] = -0.5f * width;
    view2D.m[5] = -1;
    view2D.m[7] = 0.5f * height;
    // These two terms cancel the projection's own depth scale and offset, so a z of 0.25 comes out
    // as 0.25. The projection's m[10] must not be 0.
    view2D.m[10] = 1 / oProjection.m[10];
    view2D.m[11] = -(oProjection.m[11] / oProjection.m[10]);
    view2D.m[15] = 1;
    oSavedView = oView;
    oSavedInverseView = oInverseView;
    oSavedViewRotation = oViewRotation;
    // Has to come after the saves, which it would overwrite, and before bIn2D is set, which would
    // make it refuse.
    SetViewMatrix(view2D);
    SetWorldMatrices(0, &IDENTITY_MATRIX, 1);
    bIn2D = true;
    SetRenderState(D3DRS_LIGHTING, FALSE);
    return true;
}

bool CGraphicsEngine::End2D() {
    // Cleared first, or SetViewMatrix would refuse the camera's view. That call also works out the
    // inverse and rotation again.
    bIn2D = false;
    return SetViewMatrix(oSavedView);
}

void CGraphicsEngine::ResendTransforms() {
    // Straight to the device: in 2D mode SetViewMatrix would refuse the 2D view.
    SendTransform(pDevice.Get(), D3DTS_PROJECTION, oProjection);
    SendTransform(pDevice.Get(), D3DTS_VIEW, oView);
    // World matrices are not kept, so index 0 restarts at the identity.
    SetWorldMatrices(0, &IDENTITY_MATRIX, 1);
}
