#pragma once
// What the drawing tests share: a small device, vertex records of the
// formats they draw, and expected images painted from the scene's own
// geometry and formulas, compared with the frame within 2 per channel
// where rasterisers may round, exactly where nothing is left to rounding.

#include <cstring>
#include <vector>

#include "tests/platform/d3d8/D3D8TestSupport.h"

constexpr SDeviceSetup DRAW_SETUP = {32, 24, D3DFMT_X8R8G8B8, true, D3DFMT_D24S8};
// What the tests clear the target to before they draw.
constexpr D3DCOLOR BACKGROUND = 0xFF102030;
constexpr DWORD SCREEN_COLOURED = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr DWORD SCREEN_TEXTURED = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT);

constexpr D3DMATRIX IDENTITY = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

struct SScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
};

struct STexturedVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};

// Texture coordinates at a quad's top left and bottom right corners.
struct STextureArea {
    float u1, v1, u2, v2;
};
constexpr STextureArea WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};

// Two triangles, clockwise on the screen, over the pixels from (left, top)
// up to but not including (right, bottom).
std::vector<SScreenVertex> ScreenQuad(float left, float top, float right, float bottom, D3DCOLOR colour);
std::vector<STexturedVertex> TexturedQuad(float left, float top, float right, float bottom, D3DCOLOR colour,
                                          const STextureArea& area = WHOLE_TEXTURE);

// What the frame must hold, X8R8G8B8 as the front buffer reads it.
struct SExpectedImage {
    // A pixel the scene leaves open: rasterisers may differ there.
    static constexpr DWORD ANY = 0x01000000;

    UINT width;
    UINT height;
    std::vector<DWORD> pixels;

    SExpectedImage(UINT w, UINT h, D3DCOLOR background);
    DWORD& At(UINT x, UINT y) { return pixels[static_cast<size_t>(y) * width + x]; }
    void Fill(UINT left, UINT top, UINT right, UINT bottom, D3DCOLOR colour);
};

// How far a channel may stray where the scene blends or interpolates.
constexpr int ROUNDING_TOLERANCE = 2;

// Each pixel within the tolerance per colour channel; names the first few
// that are not.
::testing::AssertionResult ImagesMatch(const SSurfaceImage& actual, const SExpectedImage& expected,
                                       int tolerance = ROUNDING_TOLERANCE);

// Level 0 of a texture of the target's size.
SSurfaceImage TextureImage(IDirect3DTexture8* texture);

class CDrawTest : public CDeviceTest {
protected:
    CDrawTest() : CDeviceTest(DRAW_SETUP) {}

    // A default-pool vertex buffer holding the vertices.
    template <class V>
    CComPtr<IDirect3DVertexBuffer8> Vertices(const std::vector<V>& vertices, DWORD format) {
        return Buffer(vertices.data(), vertices.size() * sizeof(V), format);
    }
    CComPtr<IDirect3DVertexBuffer8> Buffer(const void* bytes, size_t size, DWORD format);
    // Sets the buffer as stream 0 in its format and draws it as a list of
    // triangles.
    template <class V>
    void DrawTriangles(const std::vector<V>& vertices, DWORD format) {
        DrawList(Vertices(vertices, format).Get(), sizeof(V), format, D3DPT_TRIANGLELIST,
                 static_cast<UINT>(vertices.size() / 3));
    }
    void DrawList(IDirect3DVertexBuffer8* buffer, UINT stride, DWORD format, D3DPRIMITIVETYPE type,
                  UINT count);
    // A render-target texture of the back buffer's size, which the device
    // draws into from now on without a depth buffer; null if it cannot.
    CComPtr<IDirect3DTexture8> DrawIntoTexture();
    // Clears the target to the background and its depth and stencil.
    void ClearTo(D3DCOLOR background);
    // Presents and reads the frame back.
    SSurfaceImage Frame();
};
