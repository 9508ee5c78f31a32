/*
 * Tests what reaches the picture through the stencil, depth, specular, fill mode and culling
 * states. Each test sets its states on the fixture's device, draws a few triangles, and compares
 * the read-back image with one painted in plain code by Fill or by a per-pixel rule. Render states
 * persist between draws, so within a test the order of state changes, clears and draws is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/d3d8/DrawTestSupport.h"

namespace {

class DrawOutputTest : public CDrawTest {};

constexpr DWORD COMPARE_EQUAL = 3;
constexpr DWORD COMPARE_ALWAYS = 8;
constexpr DWORD STENCIL_KEEP = 1;
constexpr DWORD STENCIL_INCREASE_SATURATED = 4;

// The first draw uses the background's own colour, so it leaves no visible trace and only counts
// in the stencil, which has to start at 0. The later full-size quads turn those counts into
// colours.
TEST_F(DrawOutputTest, OverlapsCountUpInTheStencil) {
    ClearTo(BACKGROUND);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILFUNC, COMPARE_ALWAYS), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILPASS, STENCIL_INCREASE_SATURATED), D3D_OK);
    std::vector<SScreenVertex> overlapping = ScreenQuad(2, 2, 14, 12, BACKGROUND);
    const std::vector<SScreenVertex> second = ScreenQuad(8, 6, 22, 20, BACKGROUND);
    overlapping.insert(overlapping.end(), second.begin(), second.end());
    DrawTriangles(overlapping, SCREEN_COLOURED);

    constexpr D3DCOLOR ONCE = 0xFF00FF00;
    constexpr D3DCOLOR TWICE = 0xFFFF00FF;
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILFUNC, COMPARE_EQUAL), D3D_OK);
    // Counting has to stop before the colouring passes. Were the increment still on, the pass for
    // 1 would raise its pixels to 2 and the pass for 2 would paint them again.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILPASS, STENCIL_KEEP), D3D_OK);
    for (const auto& [reference, colour] : {std::pair{1u, ONCE}, {2u, TWICE}}) {
        ASSERT_EQ(pDevice->SetRenderState(D3DRS_STENCILREF, reference), D3D_OK);
        DrawTriangles(ScreenQuad(0, 0, 32, 24, colour), SCREEN_COLOURED);
    }
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    expected.Fill(2, 2, 14, 12, ONCE);
    expected.Fill(8, 6, 22, 20, ONCE);
    // The overlap of the two quads, x 8 to 14 and y 6 to 12, goes last because it replaces part of
    // both fills above.
    expected.Fill(8, 6, 14, 12, TWICE);
    EXPECT_TRUE(ImagesMatch(Frame(), expected));
}

TEST_F(DrawOutputTest, WithDepthBufferingOffNothingIsTestedOrWritten) {
    constexpr D3DCOLOR NEAR = 0xFF00FF00;
    constexpr D3DCOLOR FAR = 0xFFFF0000;
    constexpr DWORD COMPARE_LESS_EQUAL = 4;
    ClearTo(BACKGROUND);
    // A near quad drawn with depth off, the write switch on.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    // With the write switch on, only the disabled depth buffering can keep the near quad's depth
    // out. Had it been written, the far quad would fail the comparison where the two overlap.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE), D3D_OK);
    DrawTriangles(ScreenQuad(2, 2, 14, 12, NEAR), SCREEN_COLOURED);
    // A far quad over it with depth on: only the cleared depth stands in its way.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ZENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ZFUNC, COMPARE_LESS_EQUAL), D3D_OK);
    std::vector<SScreenVertex> far = ScreenQuad(8, 6, 22, 20, FAR);
    for (SScreenVertex& corner : far)
        corner.z = 0.5f;
    DrawTriangles(far, SCREEN_COLOURED);
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    expected.Fill(2, 2, 14, 12, NEAR);
    // Filled second, so the far colour owns the overlap, x 8 to 14 and y 6 to 12.
    expected.Fill(8, 6, 22, 20, FAR);
    EXPECT_TRUE(ImagesMatch(Frame(), expected));
}

// The device reads these as raw bytes, so the fields must keep the order the vertex format fixes:
// position with rhw, diffuse, specular.
struct SLitVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
};

TEST_F(DrawOutputTest, TheSpecularColourIsAddedWhenEnabled) {
    constexpr D3DCOLOR DIFFUSE = 0xFF80A040;
    // Green is chosen to overflow: 0xA0 twice is 320, which must clamp to 0xFF, while wrapping
    // round would give 0x40.
    constexpr D3DCOLOR SPECULAR = 0xFF40A020;
    constexpr DWORD FORMAT = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR;
    std::vector<SLitVertex> vertices;
    for (const SScreenVertex& corner : ScreenQuad(3, 3, 11, 9, DIFFUSE))
        vertices.push_back(SLitVertex{corner.x, corner.y, corner.z, corner.rhw, DIFFUSE, SPECULAR});
    // The same vertices are drawn both times, so the disabled pass also shows that a specular
    // colour in the vertices is ignored.
    for (BOOL enabled : {FALSE, TRUE}) {
        SCOPED_TRACE(enabled);
        ASSERT_EQ(pDevice->SetRenderState(D3DRS_SPECULARENABLE, enabled), D3D_OK);
        ClearTo(BACKGROUND);
        DrawTriangles(vertices, FORMAT);
        SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
        // Red 0x80 + 0x40, green saturates, blue 0x40 + 0x20.
        expected.Fill(3, 3, 11, 9, enabled ? 0xFFC0FF60 : DIFFUSE);
        EXPECT_TRUE(ImagesMatch(Frame(), expected));
    }
}

TEST_F(DrawOutputTest, WireframeDrawsTheEdgesOfTheTriangles) {
    constexpr D3DCOLOR EDGE = 0xFFFFFF00;
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME), D3D_OK);
    ClearTo(BACKGROUND);
    DrawTriangles(ScreenQuad(4, 4, 14, 14, EDGE), SCREEN_COLOURED);
    // The edges run through the pixels of the quad's border and across its
    // diagonal; the ends of edges and the pixels along the diagonal are the
    // rasteriser's to decide.
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    // Fill leaves out its right and bottom bounds. Filling 4 to 15 and then clearing 5 to 14
    // leaves a frame one pixel wide, on columns and rows 4 and 14.
    expected.Fill(4, 4, 15, 15, EDGE);
    expected.Fill(5, 5, 14, 14, BACKGROUND);
    for (UINT y = 4; y <= 14; ++y)
        for (UINT x = 4; x <= 14; ++x) {
            // The shared edge runs from (14, 4) to (4, 14), where x + y is 18, and one pixel to
            // either side is left open too. The cast comes before the subtraction because the sum
            // is unsigned: at (4, 4) it gives 8 - 18 = -10.
            const int diagonal = static_cast<int>(x + y) - 18;
            const bool corner = (x == 4 || x == 14) && (y == 4 || y == 14);
            if (corner || (diagonal >= -1 && diagonal <= 1))
                expected.At(x, y) = SExpectedImage::ANY;
        }
    EXPECT_TRUE(ImagesMatch(Frame(), expected));
}

// A right triangle with legs of 8 and 16 pixels from the corner. Its long
// edge passes through pixel centres, which Direct3D's top-left rule leaves
// out as it takes those on the legs.
std::vector<SScreenVertex> Triangle(float left, float top, bool clockwise, D3DCOLOR colour) {
    const SScreenVertex corner = {left, top, 0.5f, 1.0f, colour};
    const SScreenVertex across = {left + 8, top, 0.5f, 1.0f, colour};
    const SScreenVertex down = {left, top + 16, 0.5f, 1.0f, colour};
    if (clockwise)
        return {corner, across, down};
    // With y growing downwards, corner, across, down runs clockwise on the screen. Swapping the
    // last two vertices reverses the winding and keeps the shape.
    return {corner, down, across};
}

// The pixels Triangle covers when its corner is at the same place. Row 0 keeps all 8 columns, row
// 2 keeps 7 and row 14 only the first. The comparison is strict because a pixel such as column 1
// of row 14, where 2 + 14 = 16, lies on the long edge and is left out.
void FillTriangle(SExpectedImage& image, UINT left, UINT top, D3DCOLOR colour) {
    for (UINT y = top; y < top + 16; ++y)
        for (UINT x = left; x < left + 8; ++x)
            if (2 * (x - left) + (y - top) < 16)
                image.At(x, y) = colour;
}

// Culling judges the winding on the picture as Direct3D shows it, in the
// back buffer and in a texture drawn into alike.
TEST_F(DrawOutputTest, CullingDropsTheWindingItNames) {
    constexpr D3DCOLOR CLOCKWISE_COLOUR = 0xFFFF8000;
    constexpr D3DCOLOR COUNTER_COLOUR = 0xFF0080FF;
    std::vector<SScreenVertex> both = Triangle(2, 2, true, CLOCKWISE_COLOUR);
    const std::vector<SScreenVertex> counter = Triangle(16, 4, false, COUNTER_COLOUR);
    both.insert(both.end(), counter.begin(), counter.end());
    const struct {
        DWORD mode;
        bool clockwiseDrawn;
        bool counterDrawn;
    } cases[] = {{1, true, true}, {2, false, true}, {3, true, false}};
    CComPtr<IDirect3DTexture8> target;
    // The back buffer comes first, as nothing in the loop switches the target back from the
    // texture.
    for (bool intoTexture : {false, true}) {
        if (intoTexture) {
            target = DrawIntoTexture();
            ASSERT_TRUE(target);
        }
        for (const auto& cullCase : cases) {
            SCOPED_TRACE(::testing::Message() << "texture " << intoTexture << " cull " << cullCase.mode);
            ASSERT_EQ(pDevice->SetRenderState(D3DRS_CULLMODE, cullCase.mode), D3D_OK);
            // Each case needs a fresh background. Otherwise the clockwise triangle drawn under
            // mode 1 would still be there under mode 2, which has to drop it.
            ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0), D3D_OK);
            DrawTriangles(both, SCREEN_COLOURED);
            SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
            if (cullCase.clockwiseDrawn)
                FillTriangle(expected, 2, 2, CLOCKWISE_COLOUR);
            if (cullCase.counterDrawn)
                FillTriangle(expected, 16, 4, COUNTER_COLOUR);
            EXPECT_TRUE(ImagesMatch(intoTexture ? TextureImage(target.Get()) : Frame(), expected));
        }
    }
}

}  // namespace
