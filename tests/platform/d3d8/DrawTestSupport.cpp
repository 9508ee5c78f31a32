/*
 * Builds the vertices, buffers and expected images that the drawing tests share, and compares
 * frames with them. A test fills a buffer through Buffer, draws it with DrawList and takes the
 * result from Frame or TextureImage. ImagesMatch then checks that result against an SExpectedImage
 * pixel by pixel. Failed device calls are recorded as test failures here, while the helpers
 * themselves go on and return.
 */
#include "tests/platform/d3d8/DrawTestSupport.h"

#include <cstdlib>
#include <sstream>

#include "platform/d3d8/gl/readback/TextureReadback.h"

namespace {

constexpr int REPORTED_PIXELS = 5;
// Leaves the top byte out of the failure report, as Near leaves it out of the comparison.
constexpr DWORD COLOUR_BITS = 0xFFFFFF;

// Compares the three low bytes separately and ignores the alpha byte. With a tolerance of 2, a
// channel of 0x12 matches 0x10 and one of 0x13 does not.
bool Near(DWORD actual, DWORD expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        // Both sides become int before the subtraction; as DWORDs a negative difference would wrap
        // to a huge value.
        const int difference =
            static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(difference) > tolerance)
            return false;
    }
    return true;
}

// The two triangles share the diagonal from top right to bottom left. Callers depend on this
// order: the indexed draw test picks elements 0, 1, 2 and 5 as the distinct corners.
template <class V, class Make>
std::vector<V> Quad(float left, float top, float right, float bottom, const STextureArea& area, Make make) {
    const V topLeft = make(left, top, area.u1, area.v1);
    const V topRight = make(right, top, area.u2, area.v1);
    const V bottomLeft = make(left, bottom, area.u1, area.v2);
    const V bottomRight = make(right, bottom, area.u2, area.v2);
    return {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight};
}

}  // namespace

std::vector<SScreenVertex> ScreenQuad(float left, float top, float right, float bottom, D3DCOLOR colour) {
    // The texture area only satisfies Quad's signature, as the lambda drops the coordinates. An
    // rhw of 1 leaves x and y as plain pixel positions.
    return Quad<SScreenVertex>(left, top, right, bottom, WHOLE_TEXTURE,
                               [colour](float x, float y, float, float) {
                                   return SScreenVertex{x, y, 0.5f, 1.0f, colour};
                               });
}

std::vector<STexturedVertex> TexturedQuad(float left, float top, float right, float bottom, D3DCOLOR colour,
                                          const STextureArea& area) {
    return Quad<STexturedVertex>(left, top, right, bottom, area,
                                 [colour](float x, float y, float u, float v) {
                                     return STexturedVertex{x, y, 0.5f, 1.0f, colour, u, v};
                                 });
}

SExpectedImage::SExpectedImage(UINT w, UINT h, D3DCOLOR background)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, background) {}

// Right and bottom are excluded, and an empty or reversed range paints nothing. At does not check
// bounds, so the rectangle must lie inside the image.
void SExpectedImage::Fill(UINT left, UINT top, UINT right, UINT bottom, D3DCOLOR colour) {
    for (UINT y = top; y < bottom; ++y)
        for (UINT x = left; x < right; ++x)
            At(x, y) = colour;
}

::testing::AssertionResult ImagesMatch(const SSurfaceImage& actual, const SExpectedImage& expected,
                                       int tolerance) {
    // The loop below uses one pair of coordinates for both images, so their sizes have to agree
    // first.
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << "the images differ in size";
    int wrong = 0;
    std::ostringstream report;
    for (UINT y = 0; y < actual.height; ++y)
        for (UINT x = 0; x < actual.width; ++x) {
            const DWORD pixel = actual.pixels[static_cast<size_t>(y) * actual.width + x];
            const DWORD wanted = expected.pixels[static_cast<size_t>(y) * expected.width + x];
            // ANY is compared as a whole DWORD, top byte included, so an expected opaque black of
            // 0xFF000000 is not mistaken for it.
            if (wanted == SExpectedImage::ANY || Near(pixel, wanted, tolerance))
                continue;
            // The count goes on past the reported pixels, so the message still gives the full
            // number. std::dec undoes std::hex, which would otherwise carry over to the next
            // coordinates.
            if (++wrong <= REPORTED_PIXELS)
                report << "(" << x << "," << y << ") 0x" << std::hex << (pixel & COLOUR_BITS) << " not 0x"
                       << (wanted & COLOUR_BITS) << std::dec << "; ";
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report.str() << wrong << " pixels differ";
}

SSurfaceImage TextureImage(IDirect3DTexture8* texture) {
    // The dimensions come from the shared setup and not from the texture, so the texture must be
    // 32 by 24.
    SSurfaceImage image = {DRAW_SETUP.width, DRAW_SETUP.height, {}};
    std::vector<BYTE> bgra;
    EXPECT_TRUE(ReadTextureLevel(texture, 0, bgra));
    image.pixels.resize(bgra.size() / 4);
    // The bytes come as blue, green, red, alpha, which a little-endian machine reads as
    // 0xAARRGGBB.
    std::memcpy(image.pixels.data(), bgra.data(), image.pixels.size() * 4);
    return image;
}

// Returns null when the buffer could not be created, with the failure already recorded.
CComPtr<IDirect3DVertexBuffer8> CDrawTest::Buffer(const void* bytes, size_t size, DWORD format) {
    CComPtr<IDirect3DVertexBuffer8> buffer;
    EXPECT_EQ(pDevice->CreateVertexBuffer(static_cast<UINT>(size), D3DUSAGE_WRITEONLY, format,
                                          D3DPOOL_DEFAULT, &buffer),
              D3D_OK);
    BYTE* data = nullptr;
    if (buffer && buffer->Lock(0, 0, &data, 0) == D3D_OK) {
        std::memcpy(data, bytes, size);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
    }
    return buffer;
}

// Draws from vertex 0 and leaves the stream and the format set afterwards. The count is of
// primitives, not vertices.
void CDrawTest::DrawList(IDirect3DVertexBuffer8* buffer, UINT stride, DWORD format, D3DPRIMITIVETYPE type,
                         UINT count) {
    EXPECT_EQ(pDevice->SetStreamSource(0, buffer, stride), D3D_OK);
    EXPECT_EQ(pDevice->SetVertexShader(format), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(type, 0, count), D3D_OK);
}

CComPtr<IDirect3DTexture8> CDrawTest::DrawIntoTexture() {
    CComPtr<IDirect3DTexture8> texture;
    CComPtr<IDirect3DSurface8> level;
    // The chain stops at the first call that fails, so the target is switched only once the
    // texture and its surface exist.
    const bool drawnInto =
        pDevice->CreateTexture(DRAW_SETUP.width, DRAW_SETUP.height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                               D3DPOOL_DEFAULT, &texture) == D3D_OK &&
        texture->GetSurfaceLevel(0, &level) == D3D_OK &&
        pDevice->SetRenderTarget(level.Get(), nullptr) == D3D_OK;
    EXPECT_TRUE(drawnInto) << "no texture to draw into";
    return drawnInto ? texture : CComPtr<IDirect3DTexture8>();
}

void CDrawTest::ClearTo(D3DCOLOR background) {
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, background,
                             1.0f, 0),
              D3D_OK);
}

SSurfaceImage CDrawTest::Frame() {
    // The front buffer shows what was last presented, so Present has to come before the read.
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return ReadFrontBuffer(pDevice.Get(), DRAW_SETUP.width, DRAW_SETUP.height);
}
