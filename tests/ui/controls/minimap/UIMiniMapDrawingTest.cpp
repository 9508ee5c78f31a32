// What the mini-map draws in the direct drawing pass: the three layers over
// the diamond with their texture coordinates, the markers in one batch, and
// the camera's outline cut to the map with its shadow first; and when it
// asks to be drawn at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/controls/minimap/MiniMapTestSupport.h"

namespace {

using Calls = std::vector<std::string>;
using SDraw = CMemoryTextureGFX::SDraw;

// Both greys are opaque. The outline test finds the darker one on the first half of the line
// vertices and the lighter one on the second half.
constexpr D3DCOLOR FRAME = 0xFFAFAFAF;
constexpr D3DCOLOR FRAME_SHADOW = 0xFF4F4F4F;

// One end of an outline segment. The recorded bytes are read back as this struct, so its fields
// must keep the order and size of what the mini-map writes under vertex format 66.
struct SLineVertex {
    float x;
    float y;
    float z;
    D3DCOLOR color;
};

// Depth and the two colours are compared with fixed values, so whatever a caller puts in those
// fields of `expected` is ignored. The tolerance for u and v is far below half a texel (0.5 / 256
// is about 0.002), so a lost half-texel shift fails. A wrong size ends this helper but not the
// test that called it.
void ExpectVertices(const std::vector<SScreenVertex>& actual, const std::vector<SScreenVertex>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3);
        EXPECT_EQ(actual[i].z, 0.0f);
        EXPECT_EQ(actual[i].diffuse, WHITE);
        EXPECT_EQ(actual[i].specular, SPECULAR);
        EXPECT_NEAR(actual[i].u, expected[i].u, 1e-6);
        EXPECT_NEAR(actual[i].v, expected[i].v, 1e-6);
    }
}

// The numbers are compared as recorded. A draw made without indices shows a count of -1 in its
// index lock, which the outline's check relies on.
void ExpectLock(const CMemoryTextureGFX::SLock& lock, int count, DWORD format, int kind) {
    EXPECT_EQ(lock.count, count);
    EXPECT_EQ(lock.format, format);
    EXPECT_EQ(lock.kind, kind);
}

// Lockable textures, the ones the mini-map writes, are refused or made so
// that every lock fails until the test allows them.
class CUnwritableGFX : public CMemoryTextureGFX {
public:
    // REFUSE_LOCKABLE lets no lockable texture be made. REFUSE_LOCKS hands the texture out but
    // makes its locks fail, and AllowLocks can lift that later.
    enum ERefusal { REFUSE_LOCKABLE, REFUSE_LOCKS };
    static constexpr int LOCKABLE_POOL = 3;

    explicit CUnwritableGFX(ERefusal refusal) : eRefusal(refusal) {}

    IGFXTexture* CreateTexture(int width, int height, int levels, int format, int pool,
                               IGFXTexture* texture) override {
        const bool lockable = pool == LOCKABLE_POOL;
        // The base class's switch is set for this one request and cleared straight after, so
        // textures of other pools are still made. This also overwrites a value that a test had put
        // there itself.
        bRefuseTextures = lockable && eRefusal == REFUSE_LOCKABLE;
        IGFXTexture* made = CMemoryTextureGFX::CreateTexture(width, height, levels, format, pool, texture);
        bRefuseTextures = false;
        // The newest record belongs to the request just made. Its texture is null when the request
        // was refused, hence the check before it is marked.
        if (lockable && vMade.back().texture != nullptr)
            vMade.back().texture->bRefuseLock = true;
        return made;
    }
    // Lifts the refusal from textures that exist by now. A lockable texture made after this call
    // would refuse its locks again, because CreateTexture doesn't look at whether locks were
    // allowed.
    void AllowLocks() {
        for (const SMade& made : vMade) {
            if (made.texture != nullptr)
                made.texture->bRefuseLock = false;
        }
    }

    const ERefusal eRefusal;
};

// Most tests here call Draw directly and read the engine's record of it, so the answer a map gives
// to Visit matters only in the last test.
class UIMiniMapDrawingTest : public CMiniMapFixture {
protected:
    // Draws with only the calls of this Draw recorded.
    void DrawAt(CTestMiniMap* map, unsigned now) {
        // The clock is set before the drawing, and the records are emptied so that textures made
        // during set-up don't count. The scene's list of asked points is not emptied, so a test
        // that counts them must draw once.
        SetRealTime(now);
        pGFX->vCalls.clear();
        pGFX->vPresets.clear();
        pGFX->vDraws.clear();
        map->Draw(pGFX);
    }
    // The textures of the passes over the diamond, in order.
    static std::vector<IGFXBaseTexture*> LayerTextures(CMemoryTextureGFX* gfx, CTestMiniMap* map) {
        gfx->vDraws.clear();
        map->Draw(gfx);
        std::vector<IGFXBaseTexture*> textures;
        // Layers are told apart by format and by their four corners. A batch with a single marker
        // would look the same, so this suits maps without markers. An untextured pass stays in the
        // list as a null.
        for (const SDraw& draw : gfx->vDraws) {
            if (draw.vertexLock.format == SCREEN_VERTEX_FORMAT && draw.vertexLock.count == 4)
                textures.push_back(draw.texture);
        }
        return textures;
    }
    // The scene's ground under the screen's corners, in map units.
    void SetGround(const std::vector<CVec2>& mapCorners) {
        // The corners run top left, bottom left, bottom right, top right, and `mapCorners` must
        // give four points in that order. The scene looks points up by exact value, and a corner
        // missing from its table would answer the origin. The height of 5 has no part in the
        // expected outline.
        const std::pair<float, float> screenCorners[] = {{0, 0}, {0, 600}, {800, 600}, {800, 0}};
        for (size_t i = 0; i < 4; ++i)
            pScene->mGround[screenCorners[i]] = {mapCorners[i].x * fMapCellSize,
                                                 mapCorners[i].y * fMapCellSize, 5};
    }
};

TEST_F(UIMiniMapDrawingTest, TheLayersTheMarkersAndTheOutlineAreDrawnInThatOrder) {
    // 48 map units in fog texture of 64 texels.
    CTestMiniMap* map = NewActiveMap(48, 48);
    IGFXTexture* terrain = AddTexture("ui\\terrain", "terrain.dds", 128, 128);
    map->SetTerrainTexture(terrain);
    const std::string flag = "flag";
    const float origin[] = {0, 0};
    // On this map one unit along x moves 256 / 96 points right and 128 / 96 down. So 24.25 units
    // lead to (164.67, 146.33), and the marker is expected around (164, 146): the fraction is
    // dropped, not rounded.
    const float along[] = {24.25f * fMapCellSize, 0};
    const int start = 0;
    // With a start of 0 and a life of 0 both markers are still expected at time 10, so a life of
    // zero does not mean already expired.
    const int life = 0;
    map->AddMarker(&flag, origin, 1, 1, &start, &life, false);
    map->AddMarker(&flag, along, 1, 2, &start, &life, false);
    SetGround({{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    DrawAt(map, 10);

    const Calls pass = {"LockTempVertices", "LockTempIndices", "SetTexture", "DrawTemp"};
    Calls expected = {"ApplyRenderStatePreset"};
    // Three layers and the marker batch share the same four calls, and the second preset comes
    // just before the markers. The outline follows under that preset, without an index lock.
    for (int i = 0; i < 4; ++i) {
        if (i == 3)
            expected.emplace_back("ApplyRenderStatePreset");
        expected.insert(expected.end(), pass.begin(), pass.end());
    }
    expected.insert(expected.end(), {"SetTexture", "GetScreenRect", "LockTempVertices", "DrawTemp"});
    EXPECT_EQ(pGFX->vCalls, expected);
    EXPECT_EQ(pGFX->vPresets, (std::vector<int>{21, 18}));
    ASSERT_EQ(pGFX->vDraws.size(), 5u);

    // The diamond's corners (0, H), (0, 0), (W, 0), (W, H) on the screen.
    const float xs[] = {228, 100, 228, 356};
    // The control is 256 points high but the diamond only 128, so it fills the upper half, from y
    // = 50 to y = 178.
    const float ys[] = {50, 114, 178, 114};
    // The overlay is a 256 x 256 picture laid point for point on the control, with half a texel
    // added: the top corner, 128 points from the left, gets 128.5 / 256. The right corner
    // therefore ends slightly above 1.
    const float overlayU[] = {128.5f / 256, 0.5f / 256, 128.5f / 256, 256.5f / 256};
    const float overlayV[] = {0.5f / 256, 64.5f / 256, 128.5f / 256, 64.5f / 256};
    // Terrain and fog run u along the map's x and v against its y, so row 0 of the picture is the
    // map's far row. The fog stops at 48 / 64 = 0.75, the part of its texture that the map covers.
    const struct {
        IGFXBaseTexture* texture;
        float u[4];
        float v[4];
    } layers[] = {
        {terrain, {0, 0, 1, 1}, {0, 1, 1, 0}},
        {map->pFogPicture, {0, 0, 0.75f, 0.75f}, {0, 0.75f, 0.75f, 0}},
        {map->pOverlayPicture,
         {overlayU[0], overlayU[1], overlayU[2], overlayU[3]},
         {overlayV[0], overlayV[1], overlayV[2], overlayV[3]}},
    };
    for (size_t layer = 0; layer < std::size(layers); ++layer) {
        SCOPED_TRACE(layer);
        const SDraw& draw = pGFX->vDraws[layer];
        ExpectLock(draw.vertexLock, 4, 450, 4);
        ExpectLock(draw.indexLock, 6, 101, 4);
        EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        // Without this check, a missing picture would match a missing texture and the comparison
        // below would pass.
        EXPECT_NE(layers[layer].texture, nullptr);
        EXPECT_EQ(draw.texture, layers[layer].texture);
        std::vector<SScreenVertex> corners;
        for (int i = 0; i < 4; ++i)
            corners.push_back({xs[i], ys[i], 0, WHITE, SPECULAR, layers[layer].u[i], layers[layer].v[i]});
        ExpectVertices(draw.Vertices<SScreenVertex>(), corners);
    }

    // Each marker's picture around its point: the flag's hot spot at the
    // middle of its bottom edge.
    const SDraw& markers = pGFX->vDraws[3];
    ExpectLock(markers.vertexLock, 8, 450, 4);
    ExpectLock(markers.indexLock, 12, 101, 4);
    // Two triangles for each marker, the second marker's indices shifted by 4. They turn the same
    // way on the screen as the layers' triangles.
    EXPECT_EQ(markers.indices, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
    EXPECT_EQ(markers.texture, pMarkerTexture);
    const float u1 = 8.5f / 64;
    const float v1 = 4.5f / 32;
    const float u2 = 24.5f / 64;
    const float v2 = 20.5f / 32;
    ExpectVertices(markers.Vertices<SScreenVertex>(), {{92, 114, 0, WHITE, SPECULAR, u1, v2},
                                                       {92, 98, 0, WHITE, SPECULAR, u1, v1},
                                                       {108, 98, 0, WHITE, SPECULAR, u2, v1},
                                                       {108, 114, 0, WHITE, SPECULAR, u2, v2},
                                                       {156, 146, 0, WHITE, SPECULAR, u1, v2},
                                                       {156, 130, 0, WHITE, SPECULAR, u1, v1},
                                                       {172, 130, 0, WHITE, SPECULAR, u2, v1},
                                                       {172, 146, 0, WHITE, SPECULAR, u2, v2}});

    const SDraw& outline = pGFX->vDraws[4];
    // Four sides with two ends each, once for the shadow and once for the outline: 4 * 2 * 2 = 16.
    ExpectLock(outline.vertexLock, 16, 66, 2);
    EXPECT_EQ(outline.indexLock.count, -1);
    EXPECT_EQ(outline.texture, nullptr);
    // The scene was asked for the screen's corners in their order.
    ASSERT_EQ(pScene->vAsked.size(), 4u);
    // The third number is the flag passed with the point, which the scene notes in z.
    const float asked[][3] = {{0, 0, 1}, {0, 600, 1}, {800, 600, 1}, {800, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pScene->vAsked[i].x, asked[i][0]);
        EXPECT_EQ(pScene->vAsked[i].y, asked[i][1]);
        EXPECT_EQ(pScene->vAsked[i].z, asked[i][2]);
    }
}

// A layer with no picture still gets its pass, with all texture coordinates at zero. This differs
// from a picture that exists but was never written, whose layer is skipped.
TEST_F(UIMiniMapDrawingTest, LayersWithoutAPictureAreDrawnUntextured) {
    CTestMiniMap* map = NewActiveMap(64, 64);
    DrawAt(map, 0);
    ASSERT_GE(pGFX->vDraws.size(), 3u);
    EXPECT_EQ(pGFX->vDraws[0].texture, nullptr);
    for (const SScreenVertex& corner : pGFX->vDraws[0].Vertices<SScreenVertex>()) {
        EXPECT_EQ(corner.u, 0.0f);
        EXPECT_EQ(corner.v, 0.0f);
    }
    EXPECT_EQ(pGFX->vDraws[1].texture, map->pFogPicture.Get());

    // No textures at all: every pass untextured, nothing read of them.
    pGFX->bRefuseTextures = true;
    // The refusal must be in force before this map is made, because its pictures are created while
    // it is being set up.
    CTestMiniMap* bare = NewActiveMap(64, 64);
    DrawAt(bare, 0);
    ASSERT_GE(pGFX->vDraws.size(), 3u);
    for (size_t layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(pGFX->vDraws[layer].texture, nullptr);
        for (const SScreenVertex& corner : pGFX->vDraws[layer].Vertices<SScreenVertex>())
            EXPECT_EQ(std::vector<float>({corner.u, corner.v}), std::vector<float>({0, 0}));
    }
}

TEST_F(UIMiniMapDrawingTest, LayersWhosePicturesHoldNothingWrittenAreLeftOut) {
    using Textures = std::vector<IGFXBaseTexture*>;
    for (const CUnwritableGFX::ERefusal refusal :
         {CUnwritableGFX::REFUSE_LOCKABLE, CUnwritableGFX::REFUSE_LOCKS}) {
        SCOPED_TRACE(refusal);
        CRefPtr<CUnwritableGFX> gfx = new CUnwritableGFX(refusal);
        // Registered before the map is made, so that the map's textures come from this engine and
        // not from the fixture's.
        const CRegistrySlot gfxSlot(SINGLETON_GFX, gfx.Get());
        CTestMiniMap* map = NewActiveMap(4, 2);
        IGFXBaseTexture* fog = map->pFogPicture;
        IGFXBaseTexture* overlay = map->pOverlayPicture;
        // The pictures exist even when lockable textures are refused: what the map draws is
        // separate from what it writes.
        ASSERT_NE(fog, nullptr);
        ASSERT_NE(overlay, nullptr);
        // A whole fog picture arrives, the overlay is drawn anew: neither
        // could be written, and only the terrain's pass is drawn, untextured.
        const unsigned char cells[] = {1, 1, 1, 1, 1, 1, 1, 1};
        // Eight cells fill the 4 x 2 map, so the call reports a whole picture although none of it
        // could be written.
        EXPECT_TRUE(map->UpdateWarFog(cells, 8));
        EXPECT_TRUE(map->Update(nullptr));
        // The braces make a list of one null, that is one untextured pass, not an empty list.
        EXPECT_EQ(LayerTextures(gfx, map), Textures{nullptr});
        if (refusal == CUnwritableGFX::REFUSE_LOCKABLE)
            continue;

        // Once they can be written, each layer comes back with its first
        // complete picture; the fog's cells that never came show the first
        // fog level, not what the texture held before.
        gfx->AllowLocks();
        const unsigned char bottom[] = {1, 1, 1, 1};
        const unsigned char top[] = {25, 25, 25, 2};
        // Half of the cells is not yet a picture, so the call returns false and the fog stays out
        // while the overlay is already back. The second half completes it.
        EXPECT_FALSE(map->UpdateWarFog(bottom, 4));
        EXPECT_TRUE(map->Update(nullptr));
        EXPECT_EQ(LayerTextures(gfx, map), (Textures{nullptr, overlay}));
        EXPECT_TRUE(map->UpdateWarFog(top, 4));
        EXPECT_TRUE(map->Update(nullptr));
        EXPECT_EQ(LayerTextures(gfx, map), (Textures{nullptr, fog, overlay}));
        const auto* picture = dynamic_cast<CMemoryTexture*>(fog);
        ASSERT_NE(picture, nullptr);
        // The cells sent last are in row 0, since the fog arrives from the map's y = 0 upward. A
        // cell of 1 reads 0x7000 and a cell of 2 reads 0x6000, while the cells of 25 read 0x8000.
        EXPECT_EQ(picture->Row(0), (std::vector<uint16_t>{0x8000, 0x8000, 0x8000, 0x6000}));
        EXPECT_EQ(picture->Row(1), (std::vector<uint16_t>(4, 0x7000)));
        EXPECT_EQ(dynamic_cast<CMemoryTexture*>(overlay)->Pixel(255, 255), 0);
    }
}

TEST_F(UIMiniMapDrawingTest, TheOutlineKeepsThePiecesOfItsSidesOnTheMapShadowFirst) {
    struct SCase {
        const char* name;
        std::vector<CVec2> ground;
        std::vector<CVec2> points;
    };
    // Points come in pairs, one pair for each piece left, in the direction of its side. In the
    // second case the side from (-10, 20) to (20, 20) is cut at x = 0 and gives (0, 20), (20, 20),
    // while the side along x = -10 vanishes. No line is added along the map's edge to close the
    // gap.
    const SCase cases[] = {
        {"inside",
         {{10, 10}, {10, 20}, {20, 20}, {20, 10}},
         {{10, 10}, {10, 20}, {10, 20}, {20, 20}, {20, 20}, {20, 10}, {20, 10}, {10, 10}}},
        {"the left side outside, two crossing",
         {{-10, 10}, {-10, 20}, {20, 20}, {20, 10}},
         {{0, 20}, {20, 20}, {20, 20}, {20, 10}, {20, 10}, {0, 10}}},
        {"a side across two edges, one of no length outside",
         {{-10, 30}, {30, -10}, {30, 30}, {-10, 30}},
         {{0, 20}, {20, 0}, {30, 0}, {30, 30}, {30, 30}, {0, 30}}},
        {"beyond the right edge", {{70, 10}, {70, 20}, {80, 20}, {80, 10}}, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewActiveMap(64, 64);
        SetGround(test.ground);
        DrawAt(map, 0);
        const SDraw* outline = nullptr;
        for (const SDraw& draw : pGFX->vDraws)
            outline = draw.vertexLock.format == 66 ? &draw : outline;
        if (test.points.empty()) {
            // With no piece left there is no line draw at all, not an empty one.
            EXPECT_EQ(outline, nullptr);
            continue;
        }
        ASSERT_NE(outline, nullptr);
        const std::vector<SLineVertex> vertices = outline->Vertices<SLineVertex>();
        const size_t count = test.points.size();
        ASSERT_EQ(vertices.size(), 2 * count);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const CVec2 screen = ScreenOver(test.points[i].x, test.points[i].y);
            // The shadow is the same pieces moved one point right and down. For (10, 10) the
            // outline is at (140, 114) and the shadow at (141, 115). Being first in the buffer, it
            // lies beneath the outline where they overlap.
            EXPECT_NEAR(vertices[i].x, screen.x + 1, 1e-3);
            EXPECT_NEAR(vertices[i].y, screen.y + 1, 1e-3);
            EXPECT_EQ(vertices[i].color, FRAME_SHADOW);
            EXPECT_NEAR(vertices[count + i].x, screen.x, 1e-3);
            EXPECT_NEAR(vertices[count + i].y, screen.y, 1e-3);
            EXPECT_EQ(vertices[count + i].color, FRAME);
        }
    }
}

TEST_F(UIMiniMapDrawingTest, OnlyAnActiveShownMapAsksToBeDrawnAndDraws) {
    CTestMiniMap* active = NewActiveMap(64, 64);
    CRecordingVisitor visitor;
    active->Visit(&visitor);
    // The map enters itself for the later, direct pass and hands the visitor no rectangles or
    // texts of its own.
    EXPECT_EQ(visitor.vLater, (std::vector<IUIElement*>{active}));
    EXPECT_TRUE(visitor.vRects.empty());
    EXPECT_TRUE(visitor.vTexts.empty());

    active->ShowWindow(0);
    CRecordingVisitor hidden;
    active->Visit(&hidden);
    EXPECT_TRUE(hidden.vLater.empty());

    // Placed but never given a map size through Init, which is what leaves it inactive. Its Draw
    // must return before touching the engine, so not even a render state preset is recorded.
    CTestMiniMap* inactive = NewMiniMap();
    CRecordingVisitor none;
    inactive->Visit(&none);
    EXPECT_TRUE(none.vLater.empty());
    DrawAt(inactive, 0);
    EXPECT_TRUE(pGFX->vCalls.empty());

    // Temporary buffers refused: nothing is drawn, nothing is written.
    pGFX->bRefuseTempLocks = true;
    DrawAt(active, 0);
    EXPECT_TRUE(pGFX->vDraws.empty());
}

}  // namespace
