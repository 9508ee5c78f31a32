// The sample's boat, found by name through the mesh manager in the sample's
// archive and drawn on the real OpenGL device: its vertex buffer holds what
// the file's corners name, it hit-tests, and seen from behind with an
// orthographic camera it covers exactly the rectangle of its bounds, bright
// when the light falls on the faces seen and dark when it comes from the
// other side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/VectorConstants.h"
#include "gfx/buffers/Vertices.h"
#include "kavio/IDataStream.h"
#include "platform/d3d8/gl/readback/BufferReadback.h"
#include "tests/gfx/SampleDevice.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/gfx/meshes/MeshTestSupport.h"
#include "tests/support/MemoryStreams.h"
#include "tools/meshes/SampleMesh.h"

namespace {

constexpr int BOAT_SCREEN_WIDTH = 320;
constexpr int BOAT_SCREEN_HEIGHT = 240;
// World units across the screen, and from the camera to the boat's centre.
constexpr float VIEW_WIDTH = 4.0f;
constexpr float VIEW_HEIGHT = 3.0f;
constexpr float CAMERA_DISTANCE = 10.0f;
constexpr D3DCOLOR BOAT_BACKGROUND = 0xFF2040A0;

// Seen from behind, looking along +x with z up: the screen's x is the
// world's y and its y the world's z, around the centre given. The engine's
// matrices act on column vectors.
CMatrix4 ViewFromBehind(const CVec3& centre) {
    return {{0, 1, 0, -centre.y,                   //
             0, 0, 1, -centre.z,                   //
             1, 0, 0, CAMERA_DISTANCE - centre.x,  //
             0, 0, 0, 1}};
}

CMatrix4 Orthographic() {
    const float depth = 2 * CAMERA_DISTANCE;
    return {{2 / VIEW_WIDTH, 0, 0, 0,   //
             0, 2 / VIEW_HEIGHT, 0, 0,  //
             0, 0, 1 / depth, 0,        //
             0, 0, 0, 1}};
}

int Brightness(uint32_t pixel) {
    return static_cast<int>((pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF));
}

class SampleMeshTest : public CSampleDeviceFixture {
protected:
    void SetUp() override {
        CSampleDeviceFixture::SetUp();
        ASSERT_TRUE(StartDevice(BOAT_SCREEN_WIDTH, BOAT_SCREEN_HEIGHT));
    }

    // The boat drawn whole, every part with the identity, lit by a white
    // light travelling along `direction`.
    CRefPtr<CTestImage> DrawLit(IGFXMesh* boat, const CVec3& direction) {
        EXPECT_TRUE(pEngine->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BOAT_BACKGROUND, 1.0f, 0));
        EXPECT_TRUE(pEngine->BeginScene());
        pEngine->SetViewMatrix(ViewFromBehind(boat->GetBoundingBox()->center));
        pEngine->SetProjectionMatrix(Orthographic());
        pEngine->SetLighting(true);
        pEngine->SetMaterial(
            {.diffuse = {1, 1, 1, 1}, .ambient = {1, 0, 0, 0}, .specular = {}, .emissive = {}, .power = 0});
        pEngine->SetDirectionalLight(
            0, {.diffuse = {1, 1, 1, 1}, .specular = {}, .ambient = {}, .direction = direction});
        pEngine->EnableLight(0, true);
        const std::vector<CMatrix4> identities(3, MONE);
        EXPECT_TRUE(pEngine->DrawMesh(boat, identities.data(), 0));
        EXPECT_TRUE(pEngine->EndScene());
        return PresentedImage();
    }
};

TEST_F(SampleMeshTest, TheArchivedBoatIsTheOneTheMakerWrites) {
    CRefPtr<IDataStream> stream = oSample.Get()->OpenStream(SAMPLE_MESH, STREAM_ACCESS_READ);
    ASSERT_TRUE(stream);
    EXPECT_EQ(StreamBytes(stream), MeshFileBytes(MakeSampleMesh()))
        << "run make_sample_meshes and make-pak after changing the model";
}

TEST_F(SampleMeshTest, TheBoatsVerticesAreItsCornersOnTheDevice) {
    auto* boat = dynamic_cast<CGeometryMesh*>(pMeshes->GetMesh(SAMPLE_MESH));
    ASSERT_NE(boat, nullptr);
    const SMeshFile file = MakeSampleMesh();
    ASSERT_EQ(boat->GetParts().size(), file.parts.size());
    for (const SMeshPart& part : boat->GetParts()) {
        const SMeshFilePart& source = file.parts.at(static_cast<size_t>(part.partIndex));
        EXPECT_EQ(part.propeller, source.name == "propeller" ? 1 : 0);
        auto* vertices = dynamic_cast<CVertices*>(part.vertices.Get());
        ASSERT_NE(vertices, nullptr);
        std::vector<BYTE> bytes;
        ASSERT_TRUE(ReadBufferBack(vertices->GetBuffer()->GetD3DBuffer(), bytes));
        const size_t start = static_cast<size_t>(vertices->GetRange().start) * 32;
        ASSERT_GE(bytes.size(), start + source.corners.size() * 32);
        for (size_t i = 0; i < source.corners.size(); ++i) {
            const SMeshCorner& corner = source.corners[i];
            const CVec3& p = source.positions.at(static_cast<size_t>(corner.position));
            const CVec3& n = source.normals.at(static_cast<size_t>(corner.normal));
            const CVec2& t = source.uvs.at(static_cast<size_t>(corner.uv));
            const float expected[8] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y};
            EXPECT_EQ(std::memcmp(bytes.data() + start + i * 32, expected, sizeof(expected)), 0)
                << "part " << part.partIndex << ", corner " << i;
        }
    }
}

TEST_F(SampleMeshTest, TheBoatCoversTheRectangleOfItsBoundsAndIsLitFromTheSideOfTheLight) {
    IGFXMesh* boat = pMeshes->GetMesh(SAMPLE_MESH);
    ASSERT_NE(boat, nullptr);
    const SBoundingBox box = *boat->GetBoundingBox();
    const std::vector<CMatrix4> identities(3, MONE);
    EXPECT_TRUE(boat->HitTest({box.center.x, box.center.y}, identities.data()));

    // The light travels forward, onto the faces the camera sees.
    const CRefPtr<CTestImage> lit = DrawLit(boat, {1.0f, 0.0f, 0.0f});
    const CRefPtr<CTestImage> unlit = DrawLit(boat, {-1.0f, 0.0f, 0.0f});

    const float pixelsPerUnit = BOAT_SCREEN_WIDTH / VIEW_WIDTH;
    const float left = BOAT_SCREEN_WIDTH / 2.0f - box.halfSize.y * pixelsPerUnit;
    const float right = BOAT_SCREEN_WIDTH / 2.0f + box.halfSize.y * pixelsPerUnit;
    const float top = BOAT_SCREEN_HEIGHT / 2.0f - box.halfSize.z * pixelsPerUnit;
    const float bottom = BOAT_SCREEN_HEIGHT / 2.0f + box.halfSize.z * pixelsPerUnit;
    ASSERT_GT(right - left, 8.0f);
    ASSERT_GT(bottom - top, 8.0f);
    int inside = 0;
    for (int y = 0; y < BOAT_SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < BOAT_SCREEN_WIDTH; ++x) {
            // A pixel's edge may go either way.
            const bool within = x >= left + 1 && x + 1 <= right - 1 && y >= top + 1 && y + 1 <= bottom - 1;
            const bool outside = x + 1 <= left - 1 || x >= right + 1 || y + 1 <= top - 1 || y >= bottom + 1;
            const uint32_t pixel =
                lit->Pixels()[static_cast<size_t>(y) * BOAT_SCREEN_WIDTH + x] & COLOUR_BITS;
            if (outside) {
                ASSERT_EQ(pixel, BOAT_BACKGROUND & COLOUR_BITS) << "outside the bounds at " << x << "," << y;
            }
            if (!within)
                continue;
            ASSERT_NE(pixel, BOAT_BACKGROUND & COLOUR_BITS) << "inside the bounds at " << x << "," << y;
            const uint32_t dark =
                unlit->Pixels()[static_cast<size_t>(y) * BOAT_SCREEN_WIDTH + x] & COLOUR_BITS;
            ASSERT_GT(Brightness(pixel), Brightness(dark) + 300) << "lit against unlit at " << x << "," << y;
            ++inside;
        }
    }
    EXPECT_GT(inside, 0);
}

}  // namespace
