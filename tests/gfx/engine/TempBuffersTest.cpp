// Temporary buffers: where each lock starts and with which flags, what makes
// them start over, how large they are made, and how the caches are cleared.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Fixture for the engine's temporary vertex and index locks. Each test compares BufferCalls, the
// creations and locks the device saw, with the expected lines, where a lock reads as kind, buffer
// number, offset, size and flags.
class TempBuffersTest : public CBufferEngineFixture {
protected:
    // A fresh engine with a device, its log empty.
    void Restart() {
        // The option set by SetOptBuffers belongs to the engine, so a test has to set it after
        // this call and not before.
        engine = NewEngine();
        StartDevice();
        d3d->log.clear();
    }

    // Ten vertices of format 450 and six 16-bit indices.
    void LockRound() {
        // At 28 bytes a vertex this locks 280 bytes, and the six indices below take 12.
        EXPECT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
        EXPECT_NE(engine->LockTempIndices(6, D3DFMT_INDEX16, TRIANGLES), nullptr);
    }
};

TEST_F(TempBuffersTest, TheAppendFlagDecidesWhereEachLockStarts) {
    // When appending, the second lock starts at 308 and not 280: one vertex of 28 bytes stays free
    // between the two. The flags differ as well, 1800 for appending and 2800 for starting over.
    const struct {
        const char* name;
        bool append;
        Lines calls;
        ptrdiff_t secondOffset;
    } CASES[] = {
        {"appending",
         true,
         {"CreateVertexBuffer 65520 208 450 0", "Lock vertex 1 0 280 1800", "Lock vertex 1 308 280 1800"},
         308},
        {"starting over",
         false,
         {"CreateVertexBuffer 65520 208 450 0", "Lock vertex 1 0 280 2800", "Lock vertex 1 0 280 2800"},
         0},
    };
    for (const auto& c : CASES) {
        Restart();
        engine->SetOptBuffers(c.append);
        auto* first = static_cast<BYTE*>(engine->LockTempVertices(10, FVF_450, TRIANGLES));
        ASSERT_NE(first, nullptr) << c.name;
        // Both ranges are written to their full 280 bytes, so the addresses returned must be
        // backed by that much memory.
        std::memset(first, 0x11, 280);
        auto* second = static_cast<BYTE*>(engine->LockTempVertices(10, FVF_450, TRIANGLES));
        ASSERT_NE(second, nullptr) << c.name;
        std::memset(second, 0x22, 280);
        EXPECT_EQ(second - first, c.secondOffset) << c.name;
        EXPECT_EQ(BufferCalls(), c.calls) << c.name;
    }
}

TEST_F(TempBuffersTest, WhatMakesTheCachedBuffersStartOver) {
    // One element is left free after each lock: 280 + 28 = 308 for the vertices and 12 + 2 = 14
    // for the indices.
    const Lines APPENDED = {"Lock vertex 1 308 280 1800", "Lock index 2 14 12 1800"};
    const Lines STARTED_OVER = {"Lock vertex 1 0 280 2800", "Lock index 2 0 12 2800"};
    // Another vertex format or a new frame sends the indices back to 0 along with the vertices. A
    // single vertex of the same format just moves the start on, 308 + 28 + 28 = 364. Turning
    // appending on continues behind the first round, so the position is tracked even while each
    // lock starts over.
    const struct {
        const char* name;
        bool append;
        std::function<void()> between;
        Lines secondRound;
    } CASES[] = {
        {"nothing", true, [] {}, APPENDED},
        {"another vertex format", true,
         [this] { EXPECT_NE(engine->LockTempVertices(10, FVF_274, TRIANGLES), nullptr); }, STARTED_OVER},
        {"the same vertex format",
         true,
         [this] { EXPECT_NE(engine->LockTempVertices(1, FVF_450, TRIANGLES), nullptr); },
         {"Lock vertex 1 364 280 1800", "Lock index 2 14 12 1800"}},
        {"a new frame", true, [this] { EXPECT_TRUE(engine->Present()); }, STARTED_OVER},
        {"appending turned off", true, [this] { engine->SetOptBuffers(false); }, STARTED_OVER},
        {"appending turned on", false, [this] { engine->SetOptBuffers(true); }, APPENDED},
    };
    for (const auto& c : CASES) {
        Restart();
        engine->SetOptBuffers(c.append);
        LockRound();
        c.between();
        // Just the second round is compared; the buffers must already exist by then, so no
        // creation is expected in it.
        d3d->log.clear();
        LockRound();
        EXPECT_EQ(BufferCalls(), c.secondRound) << c.name;
    }
}

TEST_F(TempBuffersTest, ABufferHoldsAtLeast64KiBOfElements) {
    // The size is 65536 bytes rounded down to whole elements, or the lock's own size if that is
    // larger. For 28-byte vertices, 2340 of them make 65520, and one more needs 65548. For 16-bit
    // indices, 40000 of them need 80000.
    const struct {
        bool indices;
        int count;
        DWORD format;
        const char* creation;
    } CASES[] = {
        {false, 10, FVF_450, "CreateVertexBuffer 65520 208 450 0"},
        {false, 2340, FVF_450, "CreateVertexBuffer 65520 208 450 0"},
        {false, 2341, FVF_450, "CreateVertexBuffer 65548 208 450 0"},
        {false, 10, FVF_274, "CreateVertexBuffer 65536 208 274 0"},
        {false, 10, 0x1C4, "CreateVertexBuffer 65536 208 452 0"},
        {true, 10, D3DFMT_INDEX16, "CreateIndexBuffer 65536 208 101 0"},
        {true, 40000, D3DFMT_INDEX16, "CreateIndexBuffer 80000 208 101 0"},
        {true, 10, D3DFMT_INDEX32, "CreateIndexBuffer 65536 208 102 0"},
    };
    for (const auto& c : CASES) {
        Restart();
        void* data = c.indices ? engine->LockTempIndices(c.count, static_cast<int>(c.format), TRIANGLES)
                               : engine->LockTempVertices(c.count, c.format, TRIANGLES);
        EXPECT_NE(data, nullptr) << c.creation;
        const Lines calls = BufferCalls();
        // Asserted before front is called, which is undefined on an empty vector.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), c.creation);
    }
}

TEST_F(TempBuffersTest, ABufferTooSmallForALockIsMadeAnew) {
    ASSERT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
    const int alive = d3d->alive;
    // 3000 vertices need 84000 bytes, more than the 65520 there are, so buffer 2 replaces buffer
    // 1. The unchanged number of live objects proves the old one released, and the small lock
    // after it stays with the larger buffer.
    ASSERT_NE(engine->LockTempVertices(3000, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(d3d->alive, alive) << "the small buffer was kept";
    ASSERT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(BufferCalls(), (Lines{"CreateVertexBuffer 65520 208 450 0", "Lock vertex 1 0 280 2800",
                                    "CreateVertexBuffer 84000 208 450 0", "Lock vertex 2 0 84000 2800",
                                    "Lock vertex 2 0 280 2800"}));
}

TEST_F(TempBuffersTest, NothingToLockGivesNullWithoutADeviceCall) {
    EXPECT_EQ(engine->LockTempVertices(0, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(engine->LockTempVertices(-3, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(engine->LockTempVertices(10, 0, TRIANGLES), nullptr) << "a format without a position";
    EXPECT_EQ(engine->LockTempIndices(10, D3DFMT_A8R8G8B8, TRIANGLES), nullptr);
    EXPECT_EQ(engine->LockTempIndices(0, D3DFMT_INDEX16, TRIANGLES), nullptr);
    // Compared before the engine is replaced: neither a count below 1 nor an unusable format may
    // reach the device.
    EXPECT_EQ(BufferCalls(), Lines{});
    engine = NewEngine();
    EXPECT_EQ(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr) << "without a device";
}

TEST_F(TempBuffersTest, ABufferTheDeviceCannotMakeIsNotKept) {
    // A single lock makes four attempts before it gives up, so four queued refusals are needed for
    // it to return null. The fifth creation belongs to the next lock.
    d3d->createBuffer.next = {D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY, D3DERR_OUTOFVIDEOMEMORY,
                              D3DERR_OUTOFVIDEOMEMORY};
    EXPECT_EQ(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(d3d->Count("CreateVertexBuffer"), 4);
    EXPECT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr) << "the next lock tries again";
    EXPECT_EQ(d3d->Count("CreateVertexBuffer"), 5);
}

TEST_F(TempBuffersTest, ClearCacheEmptiesTheCachesAndStartsTheFrameCountAgain) {
    // Records the Clear calls that ClearCache makes on the texture and mesh managers, in their
    // order.
    CRecordingManagers managers;
    engine->SetOptBuffers(true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(engine->Present());
    LockRound();
    const int alive = d3d->alive;
    d3d->log.clear();
    engine->ClearCache();
    EXPECT_EQ(managers.log, (Lines{"texture Clear 1 0 0", "mesh Clear 1 0 0"}));
    EXPECT_EQ(FrameNumber(), 0);
    LockRound();
    // The numbers 3 and 4 show new buffers in place of 1 and 2. Their first locks start at 0 with
    // the appending flags 1800, unlike a kept buffer that starts over, which gets 2800.
    EXPECT_EQ(BufferCalls(), (Lines{"CreateVertexBuffer 65520 208 450 0", "Lock vertex 3 0 280 1800",
                                    "CreateIndexBuffer 65536 208 101 0", "Lock index 4 0 12 1800"}));
    EXPECT_EQ(d3d->alive, alive) << "the buffers of the emptied caches were kept";
}

}  // namespace
