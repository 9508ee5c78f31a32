// Making Direct3D buffers: usage and pool, and the three rounds of freeing
// resources when the device has no room.
#include <algorithm>
#include <string>
#include <vector>

#include "gfx/buffers/Vertices.h"
#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

class BufferCreationTest : public CBufferEngineFixture {};

// Creation is tried at most four times, with a round of freeing after each of the first three
// failures. Two failures mean three calls and two rounds; four failures mean four calls, three
// rounds and no Direct3D buffer.
TEST_F(BufferCreationTest, EachFailedCreationFreesMoreAndTheFourthResultStands) {
    constexpr int FRAME = 10;
    constexpr int BYTES = 100 * 28;
    for (int failures = 0; failures <= 4; ++failures) {
        SCOPED_TRACE(std::to_string(failures) + " failures");
        // A new engine starts with frame number 0 and an empty cache, so the ten presents below
        // bring it to exactly FRAME.
        engine = NewEngine();
        StartDevice();
        for (int i = 0; i < FRAME; ++i)
            ASSERT_TRUE(engine->Present());
        CRecordingManagers managers;
        // This puts a buffer into the temporary cache. It has to happen before the failures are
        // scripted, or it would use them up.
        ASSERT_NE(engine->LockTempVertices(10, 450, 4), nullptr);
        d3d->createBuffer.next.assign(failures, D3DERR_OUTOFVIDEOMEMORY);
        d3d->log.clear();

        // Selecting succeeds even when all four attempts fail; the loss shows only in the sets cut
        // from the buffer.
        EXPECT_TRUE(engine->SelectStaticVertices(100, 450, 0));
        EXPECT_EQ(d3d->Count("CreateVertexBuffer"), std::min(failures, 3) + 1);
        EXPECT_EQ(managers.log, FreeingRounds(FRAME, BYTES, failures));

        {
            // The set comes from the selected buffer. After four failures it still exists and has
            // a range, but its Lock returns null and never reaches Direct3D.
            CRefPtr<IGFXVertices> vertices = engine->CreateVertices(10, 450, 4, 0, nullptr);
            ASSERT_NE(vertices.Get(), nullptr);
            const bool made = failures < 4;
            EXPECT_EQ(dynamic_cast<CVertices*>(vertices.Get())->GetBuffer()->GetD3DBuffer() != nullptr, made);
            EXPECT_EQ(vertices->Lock() != nullptr, made);
            EXPECT_EQ(d3d->Count("Lock"), made ? 1 : 0);
            EXPECT_EQ(vertices->Unlock(), D3D_OK);
        }

        // A round of freeing emptied the cache, so the next lock makes a buffer.
        const int made = d3d->Count("CreateVertexBuffer");
        ASSERT_NE(engine->LockTempVertices(10, 450, 4), nullptr);
        EXPECT_EQ(d3d->Count("CreateVertexBuffer"), made + (failures > 0 ? 1 : 0));
    }
}

// Freeing is optional: with no texture or mesh manager registered, two failures still lead to a
// third attempt.
TEST_F(BufferCreationTest, WithoutManagersTheRetriesGoOn) {
    d3d->createBuffer.next = {D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY};
    EXPECT_TRUE(engine->SelectStaticIndices(30, D3DFMT_INDEX16, 0));
    EXPECT_EQ(d3d->Count("CreateIndexBuffer"), 3);
}

// A logged creation gives bytes, usage in hex, format and pool. Usage 8 is write-only, software
// vertex processing adds 10 and also moves the buffer to system memory (pool 2), and kind 1 adds
// 200 for dynamic. 100 vertices of 28 bytes make 2800, 30 indices of 2 bytes make 60.
TEST_F(BufferCreationTest, UsageAndPoolFollowTheVertexProcessingAndTheKind) {
    const struct {
        bool hardware;
        int kind;
        const char* vertices;
        const char* indices;
    } CASES[] = {
        {true, 0, "CreateVertexBuffer 2800 8 450 0", "CreateIndexBuffer 60 8 101 0"},
        {true, 1, "CreateVertexBuffer 2800 208 450 0", "CreateIndexBuffer 60 208 101 0"},
        {true, 2, "CreateVertexBuffer 2800 8 450 0", "CreateIndexBuffer 60 8 101 0"},
        {false, 0, "CreateVertexBuffer 2800 18 450 2", "CreateIndexBuffer 60 18 101 2"},
        {false, 1, "CreateVertexBuffer 2800 218 450 2", "CreateIndexBuffer 60 218 101 2"},
    };
    for (const auto& c : CASES) {
        // The capabilities decide the vertex processing when the device starts, so they are set
        // before the new engine exists.
        d3d->adapters.at(0).caps.DevCaps = c.hardware ? TRANSFORMING : RASTERIZING;
        engine = NewEngine();
        StartDevice();
        d3d->log.clear();
        EXPECT_TRUE(engine->SelectStaticVertices(100, 450, c.kind));
        EXPECT_TRUE(engine->SelectStaticIndices(30, D3DFMT_INDEX16, c.kind));
        EXPECT_EQ(BufferCalls(), (Lines{c.vertices, c.indices}));
    }
}

}  // namespace
