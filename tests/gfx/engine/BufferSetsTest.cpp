// Vertex and index sets: the ranges they are cut, what their locks cover,
// swapping and unloading them, and their buffers across a device reset.
#include <cstring>
#include <string>
#include <vector>

#include "gfx/buffers/Indices.h"
#include "gfx/buffers/Vertices.h"
#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Each test begins with a running device and no selected buffer, so a set made here gets its own
// buffer unless the test selects one first.
class BufferSetsTest : public CBufferEngineFixture {
protected:
    CRefPtr<IGFXVertices> Vertices(int count, int primitiveType = TRIANGLES, IGFXVertices* reuse = nullptr) {
        return engine->CreateVertices(count, FVF_450, primitiveType, 0, reuse);
    }
};

// The public interfaces do not show range, buffer or stored type, so the checks go through the
// implementation. The cast gives null for a set of another class.
CVertices* Impl(IGFXVertices* vertices) { return dynamic_cast<CVertices*>(vertices); }
CIndices* Impl(IGFXIndices* indices) { return dynamic_cast<CIndices*>(indices); }

// Start and count as a vector, which the test library can compare and print in one piece.
std::vector<int> RangeOf(IGFXVertices* vertices) {
    const SBufferRange range = Impl(vertices)->GetRange();
    return {range.start, range.count};
}

// The second set starts where the first ends. Ten vertices of 28 bytes put it at byte 280 with 560
// bytes for its 20 vertices; six 2-byte indices put the other at byte 12 with 24 bytes.
TEST_F(BufferSetsTest, LockAndUnlockCoverExactlyTheSetsRange) {
    ASSERT_TRUE(engine->SelectStaticVertices(100, FVF_450, 0));
    ASSERT_TRUE(engine->SelectStaticIndices(60, D3DFMT_INDEX16, 0));
    // With a buffer selected, the format argument is not used.
    CRefPtr<IGFXVertices> first = engine->CreateVertices(10, 0, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXVertices> second = engine->CreateVertices(20, 0, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> firstIndices = engine->CreateIndices(6, 0, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> secondIndices = engine->CreateIndices(12, 0, TRIANGLES, 0, nullptr);
    d3d->log.clear();

    void* vertices = second->Lock();
    ASSERT_NE(vertices, nullptr);
    // Writes the set's full 560 bytes, the most a caller may write through this pointer.
    std::memset(vertices, 0xAB, 20 * 28);
    EXPECT_EQ(second->Unlock(), D3D_OK);
    void* indices = secondIndices->Lock();
    ASSERT_NE(indices, nullptr);
    std::memset(indices, 0xCD, 12 * 2);
    EXPECT_EQ(secondIndices->Unlock(), D3D_OK);
    EXPECT_EQ(BufferCalls(), (Lines{"Lock vertex 1 280 560 0", "Unlock vertex 1", "Lock index 2 12 24 0",
                                    "Unlock index 2"}));
    EXPECT_EQ(RangeOf(first), (std::vector<int>{0, 10}));
    EXPECT_EQ(Impl(firstIndices)->GetRange().count, 6);
}

// On a dynamic buffer the first lock discards the old contents (2000) and the later ones promise
// not to overwrite data in use (1000); 800 is in both. The third lock goes back to offset 0 and
// still does not discard, since that would throw away what the other set wrote. A buffer of kind 0
// is locked without flags.
TEST_F(BufferSetsTest, TheNextLockFlagsGoBackToTheDefaultsAfterALock) {
    const struct {
        int kind;
        Lines locks;
    } CASES[] = {
        {BUFFER_KIND_DYNAMIC,
         {"Lock vertex 1 0 280 2800", "Lock vertex 1 280 280 1800", "Lock vertex 1 0 280 1800"}},
        {0, {"Lock vertex 1 0 280 0", "Lock vertex 1 280 280 0", "Lock vertex 1 0 280 0"}},
    };
    for (const auto& c : CASES) {
        engine = NewEngine();
        StartDevice();
        d3d->log.clear();
        ASSERT_TRUE(engine->SelectStaticVertices(100, FVF_450, c.kind));
        CRefPtr<IGFXVertices> a = Vertices(10);
        CRefPtr<IGFXVertices> b = Vertices(10);
        // The first set comes round again to show that the flags follow the order of locks, not
        // the offset.
        for (IGFXVertices* set : {a.Get(), b.Get(), a.Get()}) {
            EXPECT_NE(set->Lock(), nullptr);
            EXPECT_EQ(set->Unlock(), D3D_OK);
        }
        EXPECT_EQ(d3d->Lines("Lock"), c.locks) << "kind " << c.kind;
    }
}

// Locks are counted: two need two unlocks, and one more is ignored.
TEST_F(BufferSetsTest, UnlockWithoutAnOpenLockCallsNothing) {
    CRefPtr<IGFXVertices> set = Vertices(10);
    EXPECT_EQ(set->Unlock(), 0);
    ASSERT_NE(set->Lock(), nullptr);
    ASSERT_NE(set->Lock(), nullptr);
    EXPECT_EQ(set->Unlock(), D3D_OK);
    EXPECT_EQ(set->Unlock(), D3D_OK);
    EXPECT_EQ(set->Unlock(), 0);
    // D3D_OK is 0 as well, so the return values cannot tell an ignored unlock from a real one. The
    // count can.
    EXPECT_EQ(d3d->Count("Unlock"), 2);
}

// A request that does not fit gives a set with range {0, 0} and uses up no room, so the next four
// vertices still get {4, 4}. A request for none in the full buffer gives {8, 0}.
TEST_F(BufferSetsTest, ASetWithAnEmptyRangeLocksNothing) {
    ASSERT_TRUE(engine->SelectStaticVertices(8, FVF_450, 0));
    CRefPtr<IGFXVertices> first = Vertices(4);
    CRefPtr<IGFXVertices> tooMany = Vertices(5);
    CRefPtr<IGFXVertices> rest = Vertices(4);
    CRefPtr<IGFXVertices> none = Vertices(0);
    EXPECT_EQ(RangeOf(first), (std::vector<int>{0, 4}));
    EXPECT_EQ(RangeOf(tooMany), (std::vector<int>{0, 0}));
    EXPECT_EQ(RangeOf(rest), (std::vector<int>{4, 4}));
    EXPECT_EQ(RangeOf(none), (std::vector<int>{8, 0}));
    ASSERT_TRUE(engine->DropStaticVertices());
    CRefPtr<IGFXIndices> noIndices = engine->CreateIndices(0, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    d3d->log.clear();
    // Both kinds of empty range are refused before Direct3D is called. There a size of 0 would
    // mean the whole buffer and expose the vertices of other sets.
    for (IGFXVertices* set : {tooMany.Get(), none.Get()}) {
        EXPECT_EQ(set->Lock(), nullptr);
        EXPECT_EQ(set->Unlock(), 0);
    }
    EXPECT_EQ(noIndices->Lock(), nullptr);
    EXPECT_EQ(BufferCalls(), Lines{});
}

// The own buffer is exactly as large as the set, 10 x 28 = 280 and 9 x 4 = 36 bytes, and it
// follows the format and kind passed in. The vertex count of an index set is 0 until it is set.
TEST_F(BufferSetsTest, WithoutASelectedBufferASetGetsABufferOfItsOwn) {
    CRefPtr<IGFXVertices> set = Vertices(10, 6);
    CRefPtr<IGFXIndices> indices = engine->CreateIndices(9, D3DFMT_INDEX32, 5, BUFFER_KIND_DYNAMIC, nullptr);
    EXPECT_EQ(RangeOf(set), (std::vector<int>{0, 10}));
    EXPECT_EQ(Impl(set)->GetPrimitiveType(), 4) << "a triangle fan is kept as a list";
    EXPECT_EQ(Impl(indices)->GetPrimitiveType(), 5);
    EXPECT_EQ(Impl(indices)->GetVertexCount(), 0);
    EXPECT_EQ(BufferCalls(), (Lines{"CreateVertexBuffer 280 8 450 0", "CreateIndexBuffer 36 208 102 0"}));
}

TEST_F(BufferSetsTest, SwapDataExchangesBufferTypeAndRange) {
    ASSERT_TRUE(engine->SelectStaticVertices(100, FVF_450, 0));
    CRefPtr<IGFXVertices> a = Vertices(10, 5);
    // With the selection dropped, the next set gets its own buffer, number 2. The two sets then
    // differ in buffer as well as in range and type.
    ASSERT_TRUE(engine->DropStaticVertices());
    CRefPtr<IGFXVertices> b = Vertices(20, 3);
    a->SwapData(b);
    EXPECT_EQ(Impl(a)->GetPrimitiveType(), 3);
    EXPECT_EQ(Impl(b)->GetPrimitiveType(), 5);
    EXPECT_EQ(RangeOf(a), (std::vector<int>{0, 20}));
    EXPECT_EQ(RangeOf(b), (std::vector<int>{0, 10}));
    d3d->log.clear();
    // The ranges could change places without the buffers, so the lock has to show buffer 2 with 20
    // x 28 = 560 bytes.
    EXPECT_NE(a->Lock(), nullptr);
    EXPECT_EQ(d3d->Lines("Lock"), Lines{"Lock vertex 2 0 560 0"}) << "the buffers were not exchanged";

    CRefPtr<IGFXIndices> x = engine->CreateIndices(6, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> y = engine->CreateIndices(3, D3DFMT_INDEX16, 2, 0, nullptr);
    // An index set's vertex count moves along with its range: 7 goes to y together with the six
    // indices.
    x->SetVertexCount(7);
    x->SwapData(y);
    EXPECT_EQ(Impl(x)->GetVertexCount(), 0);
    EXPECT_EQ(Impl(y)->GetVertexCount(), 7);
    EXPECT_EQ(Impl(y)->GetRange().count, 6);

    // Sets of different classes are left as they are.
    a->SwapData(x);
    EXPECT_EQ(RangeOf(a), (std::vector<int>{0, 20}));
    EXPECT_EQ(Impl(x)->GetRange().count, 3);
}

// The set holds the last reference to its own buffer, so unloading lowers the number of live
// Direct3D objects by one. Afterwards the set can still be called, but it locks nothing.
TEST_F(BufferSetsTest, UnloadReleasesTheBuffer) {
    CRefPtr<IGFXVertices> set = Vertices(10);
    set->SetSharedResourceName("rock");
    EXPECT_STREQ(set->GetSharedResourceName(), "rock");
    EXPECT_FALSE(set->Load(1));
    const int alive = d3d->alive;
    set->Unload();
    EXPECT_EQ(d3d->alive, alive - 1);
    EXPECT_EQ(Impl(set)->GetBuffer(), nullptr);
    EXPECT_EQ(set->Lock(), nullptr);
    EXPECT_EQ(set->Unlock(), 0);
}

TEST_F(BufferSetsTest, AReusedSetTakesTheNewRangeAndLetsItsOldBufferGo) {
    CRefPtr<IGFXVertices> set = Vertices(10);
    const int alive = d3d->alive;
    // The same object comes back with a new buffer. The number of live objects stays equal because
    // one buffer was made and one released.
    EXPECT_EQ(engine->CreateVertices(20, 274, 3, 0, set), set.Get());
    EXPECT_EQ(d3d->alive, alive) << "the old buffer was kept";
    EXPECT_EQ(RangeOf(set), (std::vector<int>{0, 20}));
    EXPECT_EQ(Impl(set)->GetBuffer()->GetElementSize(), 32);

    CRefPtr<IGFXIndices> indices = engine->CreateIndices(6, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    indices->SetVertexCount(9);
    EXPECT_EQ(engine->CreateIndices(3, D3DFMT_INDEX16, TRIANGLES, 0, indices), indices.Get());
    // Refilling replaces the range but leaves the vertex count, so a caller that reuses an index
    // set has to set the count again.
    EXPECT_EQ(Impl(indices)->GetVertexCount(), 9);

    // A set of another implementation cannot be refilled.
    CRefPtr<IGFXVertices> foreign = new CTRangeSet<IGFXVertices, IDirect3DVertexBuffer8>;
    EXPECT_EQ(engine->CreateVertices(10, FVF_450, TRIANGLES, 0, foreign), nullptr);
}

// Direct3D 8 refuses to reset a device while buffers in the default pool are alive, so the engine
// has to let go of its selected and cached buffers first.
TEST_F(BufferSetsTest, ADeviceResetReleasesEveryBufferTheEngineHolds) {
    const int before = d3d->alive;
    engine->SetOptBuffers(true);
    ASSERT_TRUE(engine->SelectStaticVertices(100, FVF_450, BUFFER_KIND_DYNAMIC));
    ASSERT_TRUE(engine->SelectStaticIndices(60, D3DFMT_INDEX16, BUFFER_KIND_DYNAMIC));
    CRefPtr<IGFXVertices> set = Vertices(10);
    ASSERT_NE(engine->LockTempVertices(10, 274, TRIANGLES), nullptr);
    ASSERT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
    ASSERT_NE(engine->LockTempIndices(6, D3DFMT_INDEX16, TRIANGLES), nullptr);
    // Two selected buffers, two temporary vertex buffers (one for each format) and one temporary
    // index buffer. The set adds none, as it is cut from the selected vertex buffer.
    EXPECT_EQ(d3d->alive, before + 5);

    // A new size on a running device leads to a reset, not to a new device.
    ASSERT_TRUE(engine->SetMode(1024, 768, 32, 0, 1, 0));
    ASSERT_EQ(d3d->Count("Reset"), 1);
    EXPECT_EQ(d3d->alive, before + 1) << "only the set keeps its buffer";
    // The set's reference was the last one to the formerly selected buffer, so the count returns
    // to where it began.
    set.Reset();
    EXPECT_EQ(d3d->alive, before);

    d3d->log.clear();
    // The cache is filled anew with buffer number 6. Its 65520 bytes are 2340 whole vertices of 28
    // bytes, the most that fit in 65536.
    ASSERT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
    EXPECT_EQ(BufferCalls(), (Lines{"CreateVertexBuffer 65520 208 450 0", "Lock vertex 6 0 280 1800"}));
}

}  // namespace
