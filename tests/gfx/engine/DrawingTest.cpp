// Drawing: sets of vertices and indices, the temporary buffers, rectangles
// through them, and the frame counters the draws add to.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/IGFXIndices.h"
#include "gfx/IGFXVertices.h"
#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Everything but the corners and the specular colour is the same in each rectangle. Specular
// defaults to 0, which leaves SPECULARENABLE untouched in a draw.
SDrawRect Rect(float left, float top, float right, float bottom, D3DCOLOR specular = 0) {
    return {left, top, right, bottom, 0.25f, 0.5f, 0.75f, 1.0f, 0xFF102030, specular, 0.5f};
}

// The tests read the engine's work from two places: the log of the scripted device, which
// DrawCalls narrows to the drawing lines, and the bytes left in its buffers, which BufferContents
// copies out.
class DrawingTest : public CBufferEngineFixture {
protected:
    // The calls that draw, and SPECULARENABLE, in order.
    Lines DrawCalls() const {
        // A line can begin with only one of these prefixes, so it is taken at most once. The space
        // that ends each prefix keeps state 29 apart from a longer number that begins with 29.
        Lines calls;
        for (const std::string& line : d3d->log)
            for (const char* prefix : {"SetVertexShader ", "SetStreamSource ", "SetIndices ",
                                       "DrawPrimitive ", "DrawIndexedPrimitive ", "SetRenderState 29 "})
                if (line.starts_with(prefix))
                    calls.push_back(line);
        return calls;
    }

    // Buffers go by the names in the log, such as "vertex 1". A missing or short buffer fails the
    // test but still returns `count` zeroed values, so the caller's comparison goes on without
    // reading past the end. T has to be trivially copyable, since its bytes are copied in.
    template <class T>
    std::vector<T> BufferContents(const std::string& buffer, size_t count) const {
        const auto found = d3d->bufferBytes.find(buffer);
        std::vector<T> values(count);
        if (found == d3d->bufferBytes.end() || found->second->size() < count * sizeof(T)) {
            ADD_FAILURE() << "no room for " << count << " elements in " << buffer;
            return values;
        }
        std::memcpy(values.data(), found->second->data(), count * sizeof(T));
        return values;
    }
};

TEST_F(DrawingTest, RectanglesWriteFourCornersEachAndTheirIndexPattern) {
    const std::vector<SDrawRect> RECTS = {Rect(0, 0, 10, 20), Rect(5, 6, 7, 8), Rect(-1, -2, 1, 2)};
    // An outline takes 8 indices, so three rectangles give 24 indices or 12 lines. A filled one
    // takes 6, giving 18 indices or 6 triangles. Both use 3 * 4 = 12 vertices. The numbers logged
    // for an indexed draw are type, lowest index, vertex count, first index and primitive count.
    const struct {
        bool filled;
        Lines calls;
        std::vector<WORD> pattern;
    } CASES[] = {
        {false,
         {"SetVertexShader 450", "SetStreamSource 0 buffer 28", "SetIndices buffer 0",
          "DrawIndexedPrimitive 2 0 12 0 12"},
         {0, 1, 1, 3, 3, 2, 2, 0}},
        {true,
         {"SetVertexShader 450", "SetStreamSource 0 buffer 28", "SetIndices buffer 0",
          "DrawIndexedPrimitive 4 0 12 0 6"},
         {2, 1, 0, 1, 2, 3}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.filled ? "filled" : "outline");
        // Each case needs an engine that has not drawn yet: the expected lines include the
        // creation of both temporary buffers and locks that start at offset 0.
        engine = NewEngine();
        StartDevice();
        d3d->log.clear();
        EXPECT_TRUE(engine->DrawRects(RECTS.data(), 3, c.filled));
        const int indexCount = static_cast<int>(c.pattern.size()) * 3;
        // Sizes are in bytes: 12 vertices of 28 bytes make 336, and 24 or 18 indices of two bytes
        // make 48 or 36. The vertex buffer's 65520 bytes hold exactly 2340 vertices.
        EXPECT_EQ(BufferCalls(), (Lines{"CreateVertexBuffer 65520 208 450 0", "Lock vertex 1 0 336 2800",
                                        "CreateIndexBuffer 65536 208 101 0",
                                        "Lock index 2 0 " + std::to_string(2 * indexCount) + " 2800",
                                        "Unlock vertex 1", "Unlock index 2"}));
        EXPECT_EQ(DrawCalls(), c.calls);

        std::vector<SScreenVertex> corners;
        std::vector<WORD> indices;
        for (int i = 0; i < 3; ++i) {
            const SDrawRect& r = RECTS[i];
            // The corners run bottom left, top left, bottom right, top right, numbered 0 to 3. The
            // outline pattern thus walks round the edge, and the two filled triangles share the
            // diagonal from 1 to 2. Only the first entry names its type, which fixes the type of
            // the whole list.
            for (const auto& [x, y, u, v] : {std::array<float, 4>{r.left, r.bottom, r.u1, r.v2},
                                             {r.left, r.top, r.u1, r.v1},
                                             {r.right, r.bottom, r.u2, r.v2},
                                             {r.right, r.top, r.u2, r.v1}})
                corners.push_back({x, y, r.z, r.diffuse, r.specular, u, v});
            // Each rectangle's indices move on by the four vertices of every one before it: for
            // the second, 2 1 0 1 2 3 becomes 6 5 4 5 6 7.
            for (WORD index : c.pattern)
                indices.push_back(static_cast<WORD>(index + 4 * i));
        }
        EXPECT_EQ(BufferContents<SScreenVertex>("vertex 1", 12), corners);
        EXPECT_EQ(BufferContents<WORD>("index 2", indices.size()), indices);
    }
}

TEST_F(DrawingTest, SpecularIsOnAroundADrawOnlyWhenARectangleHasSpecularColour) {
    // Alpha does not count as specular colour. One colour bit in a single rectangle is enough to
    // switch the state on for the whole draw, as the third case shows with its second rectangle.
    const struct {
        const char* name;
        std::vector<D3DCOLOR> speculars;
        bool specular;
    } CASES[] = {
        {"none", {0, 0}, false},
        {"alpha only", {0xFF000000, 0x80000000}, false},
        {"one colour bit", {0xFF000000, 0x00000001}, true},
        {"red", {0x00FF0000}, true},
    };
    for (const auto& c : CASES) {
        std::vector<SDrawRect> rects;
        for (D3DCOLOR specular : c.speculars)
            rects.push_back(Rect(0, 0, 1, 1, specular));
        d3d->log.clear();
        EXPECT_TRUE(engine->DrawRects(rects.data(), static_cast<int>(rects.size()), true)) << c.name;
        // The state has to go off again after the draw, or later draws would inherit it.
        Lines expected = {"SetRenderState 29 1", "DrawIndexedPrimitive", "SetRenderState 29 0"};
        if (!c.specular)
            expected = {"DrawIndexedPrimitive"};
        Lines seen;
        // Draw lines are cut to their name because their counts vary with the number of rectangles
        // in the case.
        for (const std::string& line : DrawCalls())
            if (line.starts_with("SetRenderState") || line.starts_with("DrawIndexedPrimitive"))
                seen.push_back(line.starts_with("Draw") ? "DrawIndexedPrimitive" : line);
        EXPECT_EQ(seen, expected) << c.name;
    }
}

TEST_F(DrawingTest, NoRectanglesDrawNothing) {
    const SDrawRect rect = Rect(0, 0, 1, 1);
    // A count of zero, a null array and a negative count are each refused. The whole log is
    // compared, so even a buffer lock or a state change before the refusal would fail.
    EXPECT_FALSE(engine->DrawRects(&rect, 0, false));
    EXPECT_FALSE(engine->DrawRects(nullptr, 1, false));
    EXPECT_FALSE(engine->DrawRects(&rect, -1, true));
    EXPECT_EQ(d3d->log, Lines{});
}

TEST_F(DrawingTest, TheCountersAddUpTheVerticesAndPrimitivesOfTheFrame) {
    CRefPtr<IGFXVertices> vertices = engine->CreateVertices(12, FVF_274, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> indices = engine->CreateIndices(30, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    const std::vector<SDrawRect> outlines = {Rect(0, 0, 1, 1), Rect(2, 2, 3, 3)};
    // The sums below rest on the counters starting at zero with the scene.
    ASSERT_TRUE(engine->BeginScene());
    EXPECT_EQ(engine->GetFrameCounter2(), 0);
    EXPECT_TRUE(engine->DrawIndexed(vertices, indices));
    EXPECT_TRUE(engine->DrawRects(outlines.data(), 2, false));
    // The set adds 30 / 3 = 10 triangles, and each outline adds 4 lines. Counter 1 adds vertices
    // instead: 12 of the set and 4 for each of the two rectangles.
    EXPECT_EQ(engine->GetFrameCounter2(), 18) << "10 triangles and 8 lines";
    EXPECT_EQ(engine->GetFrameCounter1(), 20);
}

TEST_F(DrawingTest, ASetDrawsItsRangeWithTheTypeAndCountOfItsIndices) {
    // Sets created after these calls share one buffer of each kind and take consecutive ranges of
    // it. The two skipped sets occupy vertices 0 to 3 and indices 0 to 2, so the drawn sets start
    // at 4 and 3 and a lost offset would show.
    ASSERT_TRUE(engine->SelectStaticVertices(20, FVF_274, 0));
    ASSERT_TRUE(engine->SelectStaticIndices(40, D3DFMT_INDEX16, 0));
    CRefPtr<IGFXVertices> skipped = engine->CreateVertices(4, FVF_274, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> skippedIndices = engine->CreateIndices(3, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXVertices> strip = engine->CreateVertices(6, FVF_274, TRIANGLE_STRIP, 0, nullptr);
    CRefPtr<IGFXIndices> lines = engine->CreateIndices(9, D3DFMT_INDEX16, LINES, 0, nullptr);
    d3d->log.clear();

    EXPECT_TRUE(engine->DrawIndexed(strip, nullptr));
    EXPECT_TRUE(engine->DrawIndexed(strip, lines));
    lines->SetVertexCount(5);
    EXPECT_TRUE(engine->DrawIndexed(strip, lines));
    // Without indices the strip draws 6 - 2 = 4 triangles from vertex 4. With them the type comes
    // from the index set, vertex 4 becomes the base given to SetIndices, and 9 indices make 4
    // lines with one left over. SetVertexCount(5) changes only the vertex count, from 6 to 5.
    EXPECT_EQ(DrawCalls(),
              (Lines{"SetVertexShader 274", "SetStreamSource 0 buffer 32", "DrawPrimitive 5 4 4",
                     "SetVertexShader 274", "SetStreamSource 0 buffer 32", "SetIndices buffer 4",
                     "DrawIndexedPrimitive 2 0 6 3 4", "SetVertexShader 274", "SetStreamSource 0 buffer 32",
                     "SetIndices buffer 4", "DrawIndexedPrimitive 2 0 5 3 4"}));
}

TEST_F(DrawingTest, ASetWithoutADirect3DBufferIsNotDrawnYetDrawIndexedSucceeds) {
    // Buffer creation fails from here on, yet both calls below still return sets.
    d3d->createBuffer.then = D3DERR_OUTOFVIDEOMEMORY;
    CRefPtr<IGFXVertices> vertices = engine->CreateVertices(4, FVF_274, TRIANGLES, 0, nullptr);
    CRefPtr<IGFXIndices> indices = engine->CreateIndices(6, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
    ASSERT_TRUE(engine->BeginScene());
    d3d->log.clear();
    EXPECT_TRUE(engine->DrawIndexed(vertices, indices));
    EXPECT_TRUE(engine->DrawIndexed(vertices, nullptr));
    vertices->Unload();
    EXPECT_TRUE(engine->DrawIndexed(vertices, nullptr)) << "an unloaded set";
    // Three draws leave two lines: a set without a buffer gets as far as its vertex format, an
    // unloaded one not even that. Neither adds to the counters.
    EXPECT_EQ(DrawCalls(), (Lines{"SetVertexShader 274", "SetVertexShader 274"}));
    EXPECT_EQ(engine->GetFrameCounter1(), 0);
    EXPECT_EQ(engine->GetFrameCounter2(), 0);
    // Only a null vertex set makes DrawIndexed return false here.
    EXPECT_FALSE(engine->DrawIndexed(nullptr, nullptr));
}

TEST_F(DrawingTest, ADrawInAnotherVertexFormatStartsTheTemporaryBuffersOver) {
    // This set takes the name "vertex 1", so the temporary buffer below is "vertex 2".
    CRefPtr<IGFXVertices> vertices = engine->CreateVertices(3, FVF_274, TRIANGLES, 0, nullptr);
    engine->SetOptBuffers(true);
    // The lock's log line.
    auto lockAndDraw = [this] {
        // The calls are copied before DrawTemp so that the lock is still the last line, after any
        // creation of the buffer. The check for an empty list keeps back() from being called on
        // nothing.
        d3d->log.clear();
        EXPECT_NE(engine->LockTempVertices(10, FVF_450, TRIANGLES), nullptr);
        const Lines calls = BufferCalls();
        EXPECT_TRUE(engine->DrawTemp());
        return calls.empty() ? std::string() : calls.back();
    };
    // This draw changes the format to 450, so the lock after it starts at 0 again. The second draw
    // keeps the format, so the third lock goes on at 308 = 11 * 28, one vertex past the 10 locked
    // before. The draw of the 274 set changes the format once more.
    lockAndDraw();
    EXPECT_EQ(lockAndDraw(), "Lock vertex 2 0 280 2800") << "the first draw of its format";
    EXPECT_EQ(lockAndDraw(), "Lock vertex 2 308 280 1800") << "the format drawn last";
    EXPECT_TRUE(engine->DrawIndexed(vertices, nullptr));
    EXPECT_EQ(lockAndDraw(), "Lock vertex 2 0 280 2800") << "after another format";
}

TEST_F(DrawingTest, DrawTempDrawsTheLastLockOfEachBufferAndLetsThemGo) {
    EXPECT_FALSE(engine->DrawTemp()) << "nothing locked";
    EXPECT_EQ(DrawCalls(), Lines{});
    // The second vertex lock starts at vertex 11 and the second index lock at index 7, one past
    // the 10 and 6 locked first. Six vertices as a line strip make 5 lines. Nine indices make 3
    // triangles for type 9, which is drawn as type 4, or 4 lines for LINES.
    const struct {
        const char* name;
        int indexType;  // 0: no indices
        Lines calls;
    } CASES[] = {
        {"vertices", 0, {"SetVertexShader 450", "SetStreamSource 0 buffer 28", "DrawPrimitive 3 11 5"}},
        {"indices",
         9,
         {"SetVertexShader 450", "SetStreamSource 0 buffer 28", "SetIndices buffer 11",
          "DrawIndexedPrimitive 4 0 6 7 3"}},
        {"line indices",
         LINES,
         {"SetVertexShader 450", "SetStreamSource 0 buffer 28", "SetIndices buffer 11",
          "DrawIndexedPrimitive 2 0 6 7 4"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        engine = NewEngine();
        StartDevice();
        engine->SetOptBuffers(true);
        ASSERT_NE(engine->LockTempVertices(10, FVF_450, LINES), nullptr);
        // The second lock differs from the first in count and type, so the draw shows which of
        // them it used.
        ASSERT_NE(engine->LockTempVertices(6, FVF_450, LINE_STRIP), nullptr);
        if (c.indexType != 0) {
            ASSERT_NE(engine->LockTempIndices(6, D3DFMT_INDEX16, TRIANGLES), nullptr);
            ASSERT_NE(engine->LockTempIndices(9, D3DFMT_INDEX16, c.indexType), nullptr);
        }
        d3d->log.clear();
        EXPECT_TRUE(engine->DrawTemp());
        EXPECT_EQ(DrawCalls(), c.calls);
        // Locks stay open until DrawTemp, which has to close every one of them, including those
        // whose contents it does not draw.
        EXPECT_EQ(d3d->Count("Unlock"), c.indexType != 0 ? 4 : 2) << "as often as locked";
        d3d->log.clear();
        EXPECT_FALSE(engine->DrawTemp()) << "the buffers were let go";
        EXPECT_EQ(d3d->log, Lines{});
    }
}

}  // namespace
