/*
 * Tests how texture stages, filters, alpha blending and the alpha test turn vertices and texels
 * into pixels. The expected colours are worked out on the CPU by the small helpers at the top,
 * channel by channel in integers, and compared with the image read back after drawing. The atlas
 * test asks for exact texels from two vertex paths and two render targets; the others draw plain
 * coloured quads. Stage and render states stay set until changed, so a loop over cases has to set
 * again each state that a former case may have altered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/d3d8/DrawTestSupport.h"

namespace {

class DrawStagesTest : public CDrawTest {};

constexpr DWORD POINT_FILTER = 1;
constexpr DWORD LINEAR_FILTER = 2;
constexpr DWORD SELECT_FIRST = 2;
constexpr DWORD SELECT_SECOND = 3;
constexpr DWORD MODULATE = 4;
constexpr DWORD ADD = 7;
constexpr DWORD DIFFUSE = 0;
constexpr DWORD CURRENT = 1;
constexpr DWORD FACTOR = 3;
constexpr DWORD COMPLEMENT = 0x10;

BYTE Channel(D3DCOLOR colour, int shift) { return static_cast<BYTE>(colour >> shift); }

// Each argument has to be within 0 to 255, since a larger one would spill into the channel above.
// Alpha is always full.
D3DCOLOR Colour(int red, int green, int blue) {
    return 0xFF000000 | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) |
           static_cast<DWORD>(blue);
}

// Channel by channel, on the 0 to 255 scale.
template <class Combine>
D3DCOLOR PerChannel(D3DCOLOR first, D3DCOLOR second, Combine combine) {
    // The alpha of both inputs is ignored and the result is opaque, so a combination that depends
    // on alpha has to bring it in by itself.
    return Colour(combine(Channel(first, 16), Channel(second, 16)),
                  combine(Channel(first, 8), Channel(second, 8)),
                  combine(Channel(first, 0), Channel(second, 0)));
}

// Multiplies two channels as fractions of 255 and rounds to the nearest. For 159 and 128 the
// product is 20352, or 79.8 after division, and adding 127 first makes it 80 where plain division
// would give 79.
int Product(int first, int second) { return (first * second + 127) / 255; }

// A texture whose every texel differs from every other, and from its
// neighbours by the whole range: red and green turn from 0 to 255 from one
// column or row to the next, blue counts the texels. A few texels are
// transparent, among opaque ones.
constexpr UINT ATLAS_SIDE = 8;

// Scatters the holes so that they line up in neither rows nor columns: row 0 has them at columns 0
// and 5, row 1 at column 3.
bool Transparent(UINT column, UINT row) { return (column * 3 + row) % 5 == 0; }

// Blue is what makes each texel unique, and it stays within its byte, as the last texel gives 63 *
// 4 + 2 = 254. Column 3 of row 2 is opaque with red 0xFF, green 0 and blue 19 * 4 + 2 = 78, so it
// reads 0xFFFF004E. Transparent texels keep their colour bits and lose only their alpha.
D3DCOLOR AtlasTexel(UINT column, UINT row) {
    const DWORD alpha = Transparent(column, row) ? 0 : 0xFF;
    return alpha << 24 | (column % 2 * 0xFF) << 16 | (row % 2 * 0xFF) << 8 |
           ((row * ATLAS_SIDE + column) * 4 + 2);
}

// A rectangle of texels and its place on the target, sized alike in both. The first part below
// takes columns 2 to 5 and rows 3 to 6 to the pixels from (9, 5) to (12, 8).
struct SAtlasPart {
    UINT column, row, width, height;
    // Where its top left texel lands.
    UINT x, y;
};

// A part of the atlas and the whole of it, each drawn one texel to a pixel.
constexpr SAtlasPart ATLAS_PARTS[] = {{2, 3, 4, 4, 9, 5}, {0, 0, ATLAS_SIDE, ATLAS_SIDE, 20, 12}};

// The coordinates the interface gives a texel area: half a texel in from
// its top left corner, as Direct3D samples at a pixel's top left corner.
STextureArea TexelCentres(const SAtlasPart& part) {
    // Column 2 gives 2.5 / 8 = 0.3125 and the far side, column 6, gives 0.8125. That is half the
    // atlas over 4 pixels, so each pixel moves on by one texel. For the whole atlas the far side
    // passes 1, but the last pixel still reads 7.5 / 8.
    const auto at = [](UINT texel) { return (static_cast<float>(texel) + 0.5f) / ATLAS_SIDE; };
    return {at(part.column), at(part.row), at(part.column + part.width), at(part.row + part.height)};
}

// Has no rhw, which is what sends these vertices through the matrices. The fields follow the order
// of PLACED_TEXTURED: position, diffuse, one pair of texture coordinates.
struct SPlacedVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};

constexpr DWORD PLACED_TEXTURED = D3DFVF_XYZ | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT);
// Units are the target's pixels, y growing downwards.
constexpr D3DMATRIX PIXELS_TO_CLIP = {
    {{2.0f / DRAW_SETUP.width, 0, 0, 0}, {0, -2.0f / DRAW_SETUP.height, 0, 0}, {0, 0, 1, 0}, {-1, 1, 0, 1}}};

// Each pixel a filter reads exactly at one texel's centre, blended by the
// texel's alpha, in the back buffer and in a texture drawn into, from
// pretransformed vertices and from ones that go through the matrices.
TEST_F(DrawStagesTest, ATextureDrawnOneToOneAtTexelCentresKeepsEveryTexelExactly) {
    // Neighbouring texels differ by the whole range in red or green, so even a slight mix from a
    // misplaced sample shows when no deviation is accepted.
    constexpr int EXACTLY = 0;
    CComPtr<IDirect3DTexture8> texture;
    ASSERT_EQ(
        pDevice->CreateTexture(ATLAS_SIDE, ATLAS_SIDE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
        D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Rows are stepped in bytes by Pitch, which may be larger than the texels of a row need. Hence
    // the pointer moves as BYTE and becomes a colour pointer only for the column.
    for (UINT row = 0; row < ATLAS_SIDE; ++row)
        for (UINT column = 0; column < ATLAS_SIDE; ++column)
            reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch)[column] =
                AtlasTexel(column, row);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(pDevice->SetTexture(0, texture.Get()), D3D_OK);
    // Lighting would replace the white vertex colour of the vertices that go through the matrices.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    // The clears in the loop below wipe only the colour, so depth left by one draw must not decide
    // about the next at the same place.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ZENABLE, FALSE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    // The atlas has only alpha 0 and 255, so this blend yields either the untouched background or
    // the plain texel, never a mixture.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_WORLD, &IDENTITY), D3D_OK);
    ASSERT_EQ(pDevice->SetTransform(D3DTS_VIEW, &IDENTITY), D3D_OK);
    // Vectors multiply from the left, so x becomes 2x / width - 1 and y becomes 1 - 2y / height.
    // Pixel position (0, 0) lands on the top left of clip space and (width, height) on the bottom
    // right, while z passes unchanged.
    ASSERT_EQ(pDevice->SetTransform(D3DTS_PROJECTION, &PIXELS_TO_CLIP), D3D_OK);

    std::vector<STexturedVertex> screen;
    std::vector<SPlacedVertex> placed;
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    for (const SAtlasPart& part : ATLAS_PARTS) {
        // White corners leave the texel as it is where the stage multiplies it by the diffuse
        // colour.
        const std::vector<STexturedVertex> quad = TexturedQuad(
            static_cast<float>(part.x), static_cast<float>(part.y), static_cast<float>(part.x + part.width),
            static_cast<float>(part.y + part.height), 0xFFFFFFFF, TexelCentres(part));
        screen.insert(screen.end(), quad.begin(), quad.end());
        // The same corners serve both paths, so both must produce the same image. A z of 0.5 stays
        // inside the clip range.
        for (const STexturedVertex& corner : quad)
            placed.push_back({corner.x, corner.y, 0.5f, corner.diffuse, corner.u, corner.v});
        // Transparent texels are skipped, which leaves the background in the expected image.
        for (UINT row = 0; row < part.height; ++row)
            for (UINT column = 0; column < part.width; ++column)
                if (!Transparent(part.column + column, part.row + row))
                    expected.At(part.x + column, part.y + row) =
                        AtlasTexel(part.column + column, part.row + row);
    }
    CComPtr<IDirect3DTexture8> target;
    for (bool intoTexture : {false, true}) {
        if (intoTexture) {
            target = DrawIntoTexture();
            ASSERT_TRUE(target);
        }
        const auto frame = [&] { return intoTexture ? TextureImage(target.Get()) : Frame(); };
        // At a texel's centre the linear filter gives that texel the whole weight, so both filters
        // share one expected image. Half a texel off, it would average 0 with 255.
        for (DWORD filter : {POINT_FILTER, LINEAR_FILTER}) {
            SCOPED_TRACE(::testing::Message() << "texture " << intoTexture << " filter " << filter);
            // One texel to a pixel sits on the border between magnifying and minifying, so both
            // filters are set and it does not matter which one is picked.
            ASSERT_EQ(pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, filter), D3D_OK);
            ASSERT_EQ(pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, filter), D3D_OK);
            ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0), D3D_OK);
            DrawTriangles(screen, SCREEN_TEXTURED);
            EXPECT_TRUE(ImagesMatch(frame(), expected, EXACTLY)) << "pretransformed";
            ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0), D3D_OK);
            DrawTriangles(placed, PLACED_TEXTURED);
            EXPECT_TRUE(ImagesMatch(frame(), expected, EXACTLY)) << "transformed";
        }
    }
}

struct SStage {
    DWORD operation;
    DWORD first;
    DWORD second;
};

// The stages run in order, each able to read the one before through CURRENT. The expected function
// is a plain pointer, so the lambdas in the table cannot capture and get both colours as
// arguments.
struct SStageCase {
    const char* name;
    std::vector<SStage> stages;
    D3DCOLOR (*expected)(D3DCOLOR factor, D3DCOLOR diffuse);
};

constexpr D3DCOLOR FACTOR_COLOUR = 0xFF3060C0;
constexpr D3DCOLOR DIFFUSE_COLOUR = 0xFFC08020;

const SStageCase STAGE_CASES[] = {
    {"factor", {{SELECT_FIRST, FACTOR, DIFFUSE}}, [](D3DCOLOR factor, D3DCOLOR) { return factor; }},
    {"second", {{SELECT_SECOND, FACTOR, DIFFUSE}}, [](D3DCOLOR, D3DCOLOR diffuse) { return diffuse; }},
    {"complement then modulate",
     {{SELECT_FIRST, FACTOR | COMPLEMENT, DIFFUSE}, {MODULATE, CURRENT, DIFFUSE}},
     [](D3DCOLOR factor, D3DCOLOR diffuse) {
         // For red the factor 0x30 turns into 255 - 48 = 207, and 207 times 192 over 255 rounds to
         // 156.
         return PerChannel(factor, diffuse, [](int f, int d) { return Product(255 - f, d); });
     }},
    {"modulate then add",
     {{MODULATE, FACTOR, DIFFUSE}, {ADD, CURRENT, FACTOR | COMPLEMENT}},
     [](D3DCOLOR factor, D3DCOLOR diffuse) {
         // The first stage rounds to a whole channel value before the second adds to it. Red gives
         // Product(48, 192) = 36, then 36 + 207 = 243.
         return PerChannel(factor, diffuse,
                           [](int f, int d) { return std::min(255, Product(f, d) + 255 - f); });
     }},
    {"add saturates",
     {{ADD, FACTOR, DIFFUSE}},
     [](D3DCOLOR factor, D3DCOLOR diffuse) {
         return PerChannel(factor, diffuse, [](int f, int d) { return std::min(255, f + d); });
     }},
};

TEST_F(DrawStagesTest, StagesCombineTheFactorAndTheDiffuseColour) {
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, FACTOR_COLOUR), D3D_OK);
    for (const SStageCase& stageCase : STAGE_CASES) {
        SCOPED_TRACE(stageCase.name);
        for (DWORD stage = 0; stage < 3; ++stage) {
            // All three stages are set for each case, because a one-stage case may follow one with
            // two and would otherwise inherit its second stage. Stages past the list get operation
            // 1, Direct3D's disable, which ends the chain.
            const SStage set = stage < stageCase.stages.size() ? stageCase.stages[stage] : SStage{1, 0, 0};
            ASSERT_EQ(pDevice->SetTextureStageState(stage, D3DTSS_COLOROP, set.operation), D3D_OK);
            ASSERT_EQ(pDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, set.first), D3D_OK);
            ASSERT_EQ(pDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, set.second), D3D_OK);
        }
        ClearTo(BACKGROUND);
        DrawTriangles(ScreenQuad(4, 4, 12, 10, DIFFUSE_COLOUR), SCREEN_COLOURED);
        SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
        expected.Fill(4, 4, 12, 10, stageCase.expected(FACTOR_COLOUR, DIFFUSE_COLOUR));
        EXPECT_TRUE(ImagesMatch(Frame(), expected));
    }
}

// The vertex's alpha reaches the blend and the alpha test.
void UseDiffuseAlpha(IDirect3DDevice8* device) {
    // A failed ASSERT returns from this helper only. The test that called it is marked as failed
    // but runs on.
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAOP, SELECT_FIRST), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_ALPHAARG1, DIFFUSE), D3D_OK);
}

TEST_F(DrawStagesTest, SourceAlphaBlendsOverTheBackground) {
    UseDiffuseAlpha(pDevice.Get());
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    constexpr D3DCOLOR SOURCE = 0x60F0A010;
    ClearTo(BACKGROUND);
    DrawTriangles(ScreenQuad(2, 3, 20, 13, SOURCE), SCREEN_COLOURED);
    // A compile-time constant, which lets the lambda below use it without a capture.
    constexpr int ALPHA = static_cast<int>(SOURCE >> 24);
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    expected.Fill(2, 3, 20, 13, PerChannel(SOURCE, BACKGROUND, [](int source, int destination) {
                      // The two weights add up to 255, so the sum stays within a channel and needs
                      // no clamp. Here the source counts 96 parts and the background 159.
                      return Product(source, ALPHA) + Product(destination, 255 - ALPHA);
                  }));
    EXPECT_TRUE(ImagesMatch(Frame(), expected));
}

TEST_F(DrawStagesTest, TheAlphaTestCutsBelowTheReference) {
    constexpr DWORD GREATER_EQUAL = 7;
    UseDiffuseAlpha(pDevice.Get());
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHAREF, 200), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_ALPHAFUNC, GREATER_EQUAL), D3D_OK);
    // 199 and 200 straddle the reference, which shows that an equal alpha passes, and 0 and 255
    // are the ends of the range. The quads are 6 pixels wide and 8 apart, so background shows
    // between them.
    const struct {
        UINT left;
        DWORD alpha;
        bool drawn;
    } quads[] = {{0, 199, false}, {8, 200, true}, {16, 255, true}, {24, 0, false}};
    ClearTo(BACKGROUND);
    SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
    std::vector<SScreenVertex> vertices;
    for (const auto& quad : quads) {
        // The quads differ only in alpha. Blending is not switched on here, so one that passes is
        // expected in its full colour, even at alpha 200.
        const D3DCOLOR colour = (quad.alpha << 24) | 0x00C0E040;
        const std::vector<SScreenVertex> one =
            ScreenQuad(static_cast<float>(quad.left), 4, static_cast<float>(quad.left + 6), 12, colour);
        vertices.insert(vertices.end(), one.begin(), one.end());
        if (quad.drawn)
            expected.Fill(quad.left, 4, quad.left + 6, 12, colour);
    }
    DrawTriangles(vertices, SCREEN_COLOURED);
    EXPECT_TRUE(ImagesMatch(Frame(), expected));
}

}  // namespace
