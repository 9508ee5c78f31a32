/*
 * Draws rectangles, line outlines and deliberately invalid calls, then compares the presented
 * frame or the returned result with what is worked out in plain code. One table of rectangles
 * feeds both the vertices and the expected image, so editing an entry changes both sides together.
 * The pixel tests clear, bind stream 0 and a vertex format, draw, and then present and read back,
 * in that order. The remaining tests look at result codes and at how many programs the device has
 * built.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/d3d8/gl/device/GLDevice.h"
#include "tests/platform/d3d8/DrawTestSupport.h"

namespace {

class DrawTest : public CDrawTest {};

struct SRectangle {
    UINT left, top, right, bottom;
    D3DCOLOR colour;
};

// Right and bottom are exclusive: the last entry covers the single pixel (14, 4), and the third
// ends exactly at the far corner of the 32 by 24 target. SExpectedImage::Fill does not check
// bounds, so an entry must stay inside the target.
constexpr SRectangle QUADS[] = {
    {0, 0, 5, 3, 0xFFFF0000},
    {6, 2, 13, 11, 0xFF00FF80},
    {20, 15, 32, 24, 0xFF4080C0},
    {14, 4, 15, 5, 0xFFFFFFFF},
};

// Six vertices a rectangle in table order, so rectangle n starts at vertex 6 * n. The
// program-sharing test relies on that to draw them one at a time.
std::vector<SScreenVertex> QuadVertices() {
    std::vector<SScreenVertex> vertices;
    for (const SRectangle& quad : QUADS) {
        const std::vector<SScreenVertex> one =
            ScreenQuad(static_cast<float>(quad.left), static_cast<float>(quad.top),
                       static_cast<float>(quad.right), static_cast<float>(quad.bottom), quad.colour);
        vertices.insert(vertices.end(), one.begin(), one.end());
    }
    return vertices;
}

SExpectedImage QuadImage() {
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    for (const SRectangle& quad : QUADS)
        expected.Fill(quad.left, quad.top, quad.right, quad.bottom, quad.colour);
    return expected;
}

TEST_F(DrawTest, ScreenQuadsCoverExactlyTheirPixels) {
    ClearTo(BACKGROUND);
    // Direct3D 8 puts pixel centres at whole coordinates and fills by the top-left rule, so a
    // rectangle from x = 0 to x = 5 covers pixels 0 to 4. A half-pixel shift in the device would
    // show here as a missing or extra row or column.
    DrawTriangles(QuadVertices(), SCREEN_COLOURED);
    EXPECT_TRUE(ImagesMatch(Frame(), QuadImage()));
}

// Each quad's four corners, indexed from a base vertex that skips a few
// vertices of nonsense.
template <class Index>
void WriteIndexedQuads(IDirect3DDevice8* device, D3DFORMAT format, CComPtr<IDirect3DIndexBuffer8>& indices,
                       std::vector<SScreenVertex>& corners) {
    constexpr UINT SKIPPED = 3;
    // White vertices far off the target. If the base vertex were ignored, the first rectangle
    // would be built partly from these and the image would no longer match.
    corners.assign(SKIPPED, SScreenVertex{-100.0f, -100.0f, 0.5f, 1.0f, 0xFFFFFFFF});
    std::vector<Index> list;
    for (const SRectangle& quad : QUADS) {
        const std::vector<SScreenVertex> one =
            ScreenQuad(static_cast<float>(quad.left), static_cast<float>(quad.top),
                       static_cast<float>(quad.right), static_cast<float>(quad.bottom), quad.colour);
        // Taken before the insert below and counted from after the skipped vertices: the first
        // rectangle gets 0 and the second 4, which the base of 3 turns into vertices 3 and 7.
        const Index first = static_cast<Index>(corners.size() - SKIPPED);
        // ScreenQuad repeats the two corners on the diagonal, so elements 0, 1, 2 and 5 are the
        // four distinct ones: top left, top right, bottom left, bottom right. The index list below
        // restores the six-vertex order.
        corners.insert(corners.end(), {one[0], one[1], one[2], one[5]});
        for (Index corner : {0, 1, 2, 2, 1, 3})
            list.push_back(static_cast<Index>(first + corner));
    }
    ASSERT_EQ(device->CreateIndexBuffer(static_cast<UINT>(list.size() * sizeof(Index)), D3DUSAGE_WRITEONLY,
                                        format, D3DPOOL_DEFAULT, &indices),
              D3D_OK);
    BYTE* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list.data(), list.size() * sizeof(Index));
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    // In Direct3D 8 the base vertex is set together with the index buffer and not passed to the
    // draw call. It is added to each index when the vertices are fetched.
    ASSERT_EQ(device->SetIndices(indices.Get(), SKIPPED), D3D_OK);
}

TEST_F(DrawTest, IndexedQuadsCoverTheSamePixelsFromABaseVertex) {
    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        SCOPED_TRACE(format);
        CComPtr<IDirect3DIndexBuffer8> indices;
        std::vector<SScreenVertex> corners;
        // The index type must have the width that the format names, as the list is copied into the
        // buffer byte for byte.
        if (format == D3DFMT_INDEX16)
            WriteIndexedQuads<uint16_t>(pDevice.Get(), format, indices, corners);
        else
            WriteIndexedQuads<uint32_t>(pDevice.Get(), format, indices, corners);
        CComPtr<IDirect3DVertexBuffer8> vertices = Vertices(corners, SCREEN_COLOURED);
        ClearTo(BACKGROUND);
        ASSERT_EQ(pDevice->SetStreamSource(0, vertices.Get(), sizeof(SScreenVertex)), D3D_OK);
        ASSERT_EQ(pDevice->SetVertexShader(SCREEN_COLOURED), D3D_OK);
        // Four rectangles give 8 triangles, so the draw reads 24 indices. The vertex count passed
        // below is 3 + 4 * 4 = 19, the skipped ones included.
        const UINT triangles = static_cast<UINT>(std::size(QUADS) * 2);
        EXPECT_EQ(pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(corners.size()), 0,
                                                triangles),
                  D3D_OK);
        EXPECT_TRUE(ImagesMatch(Frame(), QuadImage()));
    }
}

// Lines add their colour, so a pixel drawn twice shows twice as bright.
TEST_F(DrawTest, LineListsDrawClosedOutlinesWithEveryPixelOnce) {
    // Each channel is small enough to double without clamping: a pixel lit twice would read
    // 0x804020, far beyond the tolerance of 2.
    constexpr D3DCOLOR LINE = 0xFF402010;
    constexpr UINT LEFT = 3, TOP = 2, RIGHT = 20, BOTTOM = 15;
    const auto at = [](UINT x, UINT y) {
        return SScreenVertex{static_cast<float>(x), static_cast<float>(y), 0.5f, 1.0f, LINE};
    };
    const SScreenVertex topLeft = at(LEFT, TOP), topRight = at(RIGHT, TOP);
    const SScreenVertex bottomLeft = at(LEFT, BOTTOM), bottomRight = at(RIGHT, BOTTOM);
    // A line list reads its vertices in pairs, so each corner appears twice, once as the start of
    // a line and once as the end of another.
    const struct {
        const char* name;
        std::vector<SScreenVertex> lines;
    } cases[] = {
        {"clockwise from the top left",
         {topLeft, topRight, topRight, bottomRight, bottomRight, bottomLeft, bottomLeft, topLeft}},
        {"up the left side first, as outlined rectangles go",
         {bottomLeft, topLeft, topLeft, topRight, topRight, bottomRight, bottomRight, bottomLeft}},
    };
    // Source and destination factors of one add the line to what is already there. The target is
    // therefore cleared to black, so that one hit leaves exactly the line's colour.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE), D3D_OK);
    // Each line lights the pixel at its start and not the one at its end,
    // so the pixels of the rectangle's border are lit once each, corners
    // included.
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, 0xFF000000);
    // The outer fill takes columns 3 to 20 and rows 2 to 15; blacking out the inside leaves a
    // border one pixel wide. The + 1 is there because Fill excludes its right and bottom.
    expected.Fill(LEFT, TOP, RIGHT + 1, BOTTOM + 1, LINE);
    expected.Fill(LEFT + 1, TOP + 1, RIGHT, BOTTOM, 0xFF000000);
    for (const auto& outline : cases) {
        ClearTo(0xFF000000);
        DrawList(Vertices(outline.lines, SCREEN_COLOURED).Get(), sizeof(SScreenVertex), SCREEN_COLOURED,
                 D3DPT_LINELIST, 4);
        EXPECT_TRUE(ImagesMatch(Frame(), expected)) << outline.name;
    }
}

// The state builds up from step to step, so the order matters: no stream, then a stream without a
// vertex format, then a complete setup with bad arguments.
TEST_F(DrawTest, DrawsThatCannotBeMadeAreRefused) {
    const std::vector<SScreenVertex> quad = ScreenQuad(0, 0, 4, 4, 0xFFFFFFFF);
    CComPtr<IDirect3DVertexBuffer8> vertices = Vertices(quad, SCREEN_COLOURED);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    ASSERT_EQ(pDevice->SetStreamSource(0, vertices.Get(), sizeof(SScreenVertex)), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->SetVertexShader(D3DFVF_DIFFUSE), D3DERR_INVALIDCALL);
    ASSERT_EQ(pDevice->SetVertexShader(SCREEN_COLOURED), D3D_OK);
    // The buffer holds 6 vertices. Two triangles starting at vertex 1 would need vertices 1 to 6,
    // one past the end.
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), 0, 1), D3DERR_INVALIDCALL);
    // The arguments fit the buffer, but no index buffer has been set.
    EXPECT_EQ(pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 6, 0, 2), D3DERR_INVALIDCALL);
    // An operation the programs do not do.
    constexpr DWORD BLEND_DIFFUSE_ALPHA = 12;
    // Setting the state succeeds; the refusal comes at the draw. The same draw passes once the
    // operation is changed, which ties the refusal to this state.
    ASSERT_EQ(pDevice->SetTextureStageState(0, D3DTSS_COLOROP, BLEND_DIFFUSE_ALPHA), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    ASSERT_EQ(pDevice->SetTextureStageState(0, D3DTSS_COLOROP, 4), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
}

TEST_F(DrawTest, DrawsWithTheSameStatesShareOneProgram) {
    // BuiltProgramCount belongs to the concrete device and is not part of the Direct3D interface,
    // hence the cast.
    const auto* device = dynamic_cast<CGLDevice*>(pDevice.Get());
    ASSERT_NE(device, nullptr);
    CComPtr<IDirect3DVertexBuffer8> vertices = Vertices(QuadVertices(), SCREEN_COLOURED);
    ASSERT_EQ(pDevice->SetStreamSource(0, vertices.Get(), sizeof(SScreenVertex)), D3D_OK);
    ASSERT_EQ(pDevice->SetVertexShader(SCREEN_COLOURED), D3D_OK);
    for (UINT quad = 0; quad < std::size(QUADS); ++quad) {
        // Values alone change between the draws.
        ASSERT_EQ(pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000 | quad), D3D_OK);
        ASSERT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, quad * 6, 2), D3D_OK);
    }
    EXPECT_EQ(device->BuiltProgramCount(), 1u);
    // Unlike the texture factor's value, this switch needs a different program, so the count goes
    // from 1 to 2.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    EXPECT_EQ(device->BuiltProgramCount(), 2u);
}

}  // namespace
