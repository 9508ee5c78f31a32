/*
 * Checks that untransformed vertices pass through the world, view and projection matrices and that
 * lit vertices get the colour of Direct3D's lighting formula. The transform cases use different
 * matrices that bring their rectangles onto the same pixels, so one expected area serves them. For
 * lighting, LitColour computes the formula on the CPU from the same light and material that the
 * device is given, and the drawn quad must agree. The last test covers refused lights and
 * materials and the limit on enabled lights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/d3d8/DrawTestSupport.h"

namespace {

class DrawTransformTest : public CDrawTest {};

// Direct3D multiplies row vectors from the left, so the offsets stand in the last row.
D3DMATRIX Translation(float x, float y, float z) {
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
}

// Scales w along with x, y and z. The division by w cancels the factor, so a correct device draws
// the same picture, while one that skipped the division would not.
D3DMATRIX Scaled(const D3DMATRIX& matrix, float factor) {
    D3DMATRIX scaled = matrix;
    for (auto& row : scaled.m)
        for (float& value : row)
            value *= factor;
    return scaled;
}

// Units to pixels of the 32×24 target: x from 0 to 32 and y from 0 down to
// 24 around the given centre, depths 0 to 10.
D3DMATRIX PixelProjection(float centreX, float centreY, float unitsPerPixel) {
    const float width = 32 * unitsPerPixel;
    const float height = 24 * unitsPerPixel;
    // With a centre of (16, -12) and one unit a pixel, x = 0 gives 0 - 1 = -1, the left edge, and
    // y = 0 gives 0 + 1 = 1, the top edge. A depth of 5 becomes 0.5.
    return {{{2 / width, 0, 0, 0},
             {0, 2 / height, 0, 0},
             {0, 0, 0.1f, 0},
             {-2 * centreX / width, -2 * centreY / height, 0, 1}}};
}

struct SColouredPoint {
    float x, y, z;
    D3DCOLOR diffuse;
};

// The rectangle is given in the units of the mesh, before any matrix is applied.
struct STransformCase {
    const char* name;
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    float left, top, right, bottom;
};

TEST_F(DrawTransformTest, VerticesGoThroughWorldViewAndProjection) {
    constexpr D3DCOLOR COLOUR = 0xFF60C0A0;
    // Pixel rows grow downwards, units upwards: (x, y) lands on pixel
    // (x, -y) of a projection centred on (16, -12).
    const D3DMATRIX pixels = PixelProjection(16, -12, 1);
    // Despite its name this matrix doubles x and y; the rectangle drawn with it is half the size
    // to make up for that.
    const D3DMATRIX halfScale = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // In the first case (1, -1) moves by (4, -2) to (5, -3). In the second, 0.5 doubles to 1 and
    // then moves to 5; with view applied before world it would be (0.5 + 4) * 2 = 9, so a wrong
    // order is caught.
    const STransformCase cases[] = {
        {"world", Translation(4, -2, 5), IDENTITY, pixels, 1, -1, 7, -6},
        {"view", halfScale, Translation(4, -2, 5), pixels, 0.5f, -0.5f, 3.5f, -3},
        {"homogeneous", Translation(4, -2, 5), IDENTITY, Scaled(pixels, 2), 1, -1, 7, -6},
    };
    // The vertices carry a colour but no normals, so lighting is off and the colour is used as it
    // stands.
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    for (const STransformCase& transformCase : cases) {
        SCOPED_TRACE(transformCase.name);
        ASSERT_EQ(pDevice->SetTransform(D3DTS_WORLD, &transformCase.world), D3D_OK);
        ASSERT_EQ(pDevice->SetTransform(D3DTS_VIEW, &transformCase.view), D3D_OK);
        ASSERT_EQ(pDevice->SetTransform(D3DTS_PROJECTION, &transformCase.projection), D3D_OK);
        const float l = transformCase.left, t = transformCase.top, r = transformCase.right,
                    b = transformCase.bottom;
        const std::vector<SColouredPoint> quad = {{l, t, 0, COLOUR}, {r, t, 0, COLOUR}, {l, b, 0, COLOUR},
                                                  {l, b, 0, COLOUR}, {r, t, 0, COLOUR}, {r, b, 0, COLOUR}};
        ClearTo(BACKGROUND);
        DrawTriangles(quad, D3DFVF_XYZ | D3DFVF_DIFFUSE);
        SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
        // The moved corners (5, -3) and (11, -8) are rows 3 to 7 and columns 5 to 10, as the right
        // and bottom edges are excluded.
        expected.Fill(5, 3, 11, 8, COLOUR);
        EXPECT_TRUE(ImagesMatch(Frame(), expected));
    }
}

struct SNormalPoint {
    float x, y, z;
    float nx, ny, nz;
};

struct SVector {
    float x, y, z;
};

float Dot(const SVector& a, const SVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The vector must not have zero length, since it is divided by it.
SVector Normalised(const SVector& v) {
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// The order is diffuse, ambient, specular, emissive, power. Specular is zero because LitColour has
// no specular term.
const D3DMATERIAL8 MATERIAL = {
    {0.8f, 0.6f, 0.4f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, {0, 0, 0, 0}, {0.05f, 0.0f, 0.1f, 0.0f}, 0};
// The three colour channels are equal, which lets LitColour take the low byte for all of them: 32
// / 255, about 0.125.
constexpr D3DCOLOR AMBIENT = 0xFF202020;

D3DLIGHT8 Light(D3DLIGHTTYPE type) {
    D3DLIGHT8 light = {};
    light.Type = type;
    light.Diffuse = {1.0f, 0.9f, 0.7f, 1.0f};
    light.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    light.Position = {0, 0, 1};
    // A spot along the quad's axis, a directional light at a slant.
    light.Direction = type == D3DLIGHT_SPOT ? D3DVECTOR{0, 0, 1} : D3DVECTOR{0.6f, 0.0f, 0.8f};
    light.Range = 100;
    light.Attenuation0 = 0.5f;
    light.Attenuation1 = 0.1f;
    light.Attenuation2 = 0.01f;
    light.Falloff = 1;
    // The half angles 0.8 and 1.0 have cosines of about 0.697 and 0.540. The quad's corners lie
    // about 0.625 off the axis by the same measure, between the two, so the spot case exercises
    // the falloff.
    light.Theta = 1.6f;
    light.Phi = 2.0f;
    return light;
}

// Direct3D's lighting of a vertex at the point with the normal, the light
// and the viewer in the same space.
D3DCOLOR LitColour(const D3DLIGHT8& light, const SVector& point, const SVector& normal) {
    // Good for a directional light as it stands; the other types replace it below with the
    // direction from the point to the light.
    SVector toLight = Normalised({-light.Direction.x, -light.Direction.y, -light.Direction.z});
    float intensity = 1;
    if (light.Type != D3DLIGHT_DIRECTIONAL) {
        const SVector offset = {light.Position.x - point.x, light.Position.y - point.y,
                                light.Position.z - point.z};
        const float distance = std::sqrt(Dot(offset, offset));
        toLight = Normalised(offset);
        // For the corner (-4, 3, 5) and a light at (0, 0, 1) the distance is the root of 41, about
        // 6.40, which gives 1 / (0.5 + 0.64 + 0.41), about 0.645.
        intensity = 1 / (light.Attenuation0 + light.Attenuation1 * distance +
                         light.Attenuation2 * distance * distance);
    }
    if (light.Type == D3DLIGHT_SPOT) {
        const float rho =
            -Dot(toLight, Normalised({light.Direction.x, light.Direction.y, light.Direction.z}));
        const float inner = std::cos(light.Theta / 2);
        const float outer = std::cos(light.Phi / 2);
        // Full strength inside the inner cone, none at or beyond the outer one, and a ramp between
        // them; a falloff of 1 makes the ramp linear.
        intensity *= rho > inner    ? 1
                     : rho <= outer ? 0
                                    : std::pow((rho - outer) / (inner - outer), light.Falloff);
    }
    const float facing = std::max(Dot(normal, toLight), 0.0f);
    const float global = static_cast<float>(AMBIENT & 0xFF) / 255;
    const auto channel = [&](float emissive, float ambient, float diffuse, float lightAmbient,
                             float lightDiffuse) {
        // Red under the directional light: 0.05 + 0.5 * (0.125 + 0.1) + 0.8 * 0.8 * 1.0 is about
        // 0.803, which rounds to 205.
        const float value = emissive + ambient * (global + intensity * lightAmbient) +
                            diffuse * intensity * facing * lightDiffuse;
        return static_cast<DWORD>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    return 0xFF000000 |
           channel(MATERIAL.Emissive.r, MATERIAL.Ambient.r, MATERIAL.Diffuse.r, light.Ambient.r,
                   light.Diffuse.r)
               << 16 |
           channel(MATERIAL.Emissive.g, MATERIAL.Ambient.g, MATERIAL.Diffuse.g, light.Ambient.g,
                   light.Diffuse.g)
               << 8 |
           channel(MATERIAL.Emissive.b, MATERIAL.Ambient.b, MATERIAL.Diffuse.b, light.Ambient.b,
                   light.Diffuse.b);
}

TEST_F(DrawTransformTest, LitQuadsFollowTheLightingFormula) {
    // A quad facing the viewer at depth 5, the lights on its axis: every
    // corner is lit alike, so the whole quad takes the corners' colour.
    const D3DMATRIX projection = PixelProjection(0, 0, 0.5f);
    // No world or view matrix is set. LitColour uses the positions of quad and light unchanged, so
    // its result holds only while both are identity.
    ASSERT_EQ(pDevice->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    ASSERT_EQ(pDevice->SetMaterial(&MATERIAL), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderState(D3DRS_AMBIENT, AMBIENT), D3D_OK);
    const std::vector<SNormalPoint> quad = {{-4, 3, 5, 0, 0, -1},  {4, 3, 5, 0, 0, -1}, {-4, -3, 5, 0, 0, -1},
                                            {-4, -3, 5, 0, 0, -1}, {4, 3, 5, 0, 0, -1}, {4, -3, 5, 0, 0, -1}};
    // The light is enabled once, before it has been set; each SetLight in the loop then replaces
    // its properties while it stays on.
    ASSERT_EQ(pDevice->LightEnable(2, TRUE), D3D_OK);
    for (D3DLIGHTTYPE type : {D3DLIGHT_DIRECTIONAL, D3DLIGHT_POINT, D3DLIGHT_SPOT}) {
        SCOPED_TRACE(type);
        const D3DLIGHT8 light = Light(type);
        ASSERT_EQ(pDevice->SetLight(2, &light), D3D_OK);
        ClearTo(BACKGROUND);
        DrawTriangles(quad, D3DFVF_XYZ | D3DFVF_NORMAL);
        SExpectedImage expected(DRAW_SETUP.width, DRAW_SETUP.height, BACKGROUND);
        // At half a unit a pixel, x from -4 to 4 spans 16 columns around the centre, 8 to 23, and
        // y from 3 to -3 spans rows 6 to 17. One corner stands for all four.
        expected.Fill(8, 6, 24, 18, LitColour(light, {-4, 3, 5}, {0, 0, -1}));
        EXPECT_TRUE(ImagesMatch(Frame(), expected));
    }
}

TEST_F(DrawTransformTest, LightsAreCheckedWhenSetAndCountedWhenDrawn) {
    D3DLIGHT8 light = Light(D3DLIGHT_POINT);
    EXPECT_EQ(pDevice->SetLight(0, nullptr), D3DERR_INVALIDCALL);
    light.Type = static_cast<D3DLIGHTTYPE>(4);
    EXPECT_EQ(pDevice->SetLight(0, &light), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->SetMaterial(nullptr), D3DERR_INVALIDCALL);
    const std::vector<SNormalPoint> triangle = {
        {0, 0, 5, 0, 0, -1}, {1, 0, 5, 0, 0, -1}, {0, -1, 5, 0, 0, -1}};
    // Nine lights at the sparse indices 0, 10, up to 80. Enabling them succeeds; the draw is
    // refused for having more than eight, and passes once one is switched off.
    for (DWORD index = 0; index < 9; ++index)
        ASSERT_EQ(pDevice->LightEnable(index * 10, TRUE), D3D_OK);
    CComPtr<IDirect3DVertexBuffer8> vertices = Vertices(triangle, D3DFVF_XYZ | D3DFVF_NORMAL);
    ASSERT_EQ(pDevice->SetStreamSource(0, vertices.Get(), sizeof(SNormalPoint)), D3D_OK);
    ASSERT_EQ(pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    ASSERT_EQ(pDevice->LightEnable(0, FALSE), D3D_OK);
    EXPECT_EQ(pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
}

}  // namespace
