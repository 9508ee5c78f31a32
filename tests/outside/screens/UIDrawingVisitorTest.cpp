// The screens' drawing visitor against a recording engine: what it asks of
// the engine for quads and texts, the vertices and indices it writes, and
// the elements it keeps for the direct drawing pass.
#include "outside/screens/UIDrawingVisitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/StringFormat.h"
#include "tests/game/shell/commands/RecordingMainLoop.h"
#include "tests/support/NullModules.h"
#include "tests/support/UIFakes.h"

namespace {

// Takes the engine's place under the visitor. Each override logs one line, so a test can compare
// the whole sequence of calls, and the temporary buffers are plain vectors whose contents can be
// checked once drawn.
class CDrawLoggingGFX : public CNullGFX {
public:
    bool SetTexture(int stage, IGFXBaseTexture* texture) override {
        return Logged(FormatString("SetTexture %d %s", stage, texture != nullptr ? "texture" : "null"));
    }
    bool SetSpecular(bool on) override { return Logged(FormatString("SetSpecular %d", on)); }
    bool ApplyRenderStatePreset(int preset) override { return Logged(FormatString("Preset %d", preset)); }
    // Logs before it refuses, so a refused lock still appears in the expected calls.
    void* LockTempVertices(int count, DWORD vertexFormat, int primitiveType) override {
        LogCall(FormatString("LockTempVertices %d %u %d", count, vertexFormat, primitiveType));
        // Each lock replaces the previous contents, so only what DrawTemp copies out survives into
        // the next batch.
        vVertices.assign(static_cast<size_t>(count), SScreenVertex{});
        return bRefuseVertices ? nullptr : vVertices.data();
    }
    void* LockTempIndices(int count, int indexFormat, int primitiveType) override {
        LogCall(FormatString("LockTempIndices %d %d %d", count, indexFormat, primitiveType));
        vIndices.assign(static_cast<size_t>(count), 0);
        return bRefuseIndices ? nullptr : vIndices.data();
    }
    // Appends instead of replacing, so the geometry of several batches can be read as one run
    // after the last draw.
    bool DrawTemp() override {
        vDrawnVertices.insert(vDrawnVertices.end(), vVertices.begin(), vVertices.end());
        vDrawnIndices.insert(vDrawnIndices.end(), vIndices.begin(), vIndices.end());
        return Logged("DrawTemp");
    }
    bool DrawText(IGFXText* text, const RECT& rect, int verticalOffset, int flags) override {
        // The colour is read at the moment of drawing, which proves that the visitor set it
        // beforehand. A text of another class logs as 00000000.
        const auto* fixed = dynamic_cast<CFixedWidthGFXText*>(text);
        return Logged(FormatString("DrawText %08X %d,%d,%d,%d %d %x", fixed != nullptr ? fixed->nColor : 0,
                                   rect.left, rect.top, rect.right, rect.bottom, verticalOffset, flags));
    }

    bool bRefuseVertices = false;
    bool bRefuseIndices = false;
    std::vector<SScreenVertex> vDrawnVertices;
    std::vector<uint16_t> vDrawnIndices;

private:
    static bool Logged(const std::string& line) {
        LogCall(line);
        return true;
    }

    std::vector<SScreenVertex> vVertices;
    std::vector<uint16_t> vIndices;
};

// An element that notes its direct drawing and its end; one that asks again
// while it draws waits for the visitor's next pass.
class CLateElement : public CRecordingUIContainer {
public:
    CLateElement(std::string name, IGFX* gfx) : sName(std::move(name)), pExpectedGFX(gfx) {}
    // Logged when the last reference goes, which shows how long the visitor held the element.
    ~CLateElement() override { LogCall(sName + " gone"); }

    void Draw(IGFX* gfx) override {
        LogCall(sName + (gfx == pExpectedGFX ? " drawn" : " drawn elsewhere"));
        // The pointer is cleared before asking, so the element queues itself once; otherwise it
        // would return on every pass and never be released.
        if (pAgain != nullptr)
            std::exchange(pAgain, nullptr)->DrawLater(this);
    }

    // Not owned; null means the element does not ask again.
    CUIDrawingVisitor* pAgain = nullptr;

private:
    std::string sName;
    IGFX* pExpectedGFX;
};

class UIDrawingVisitorTest : public testing::Test {
protected:
    // The call log is shared between tests, so lines left by an earlier one would break the
    // comparisons.
    void SetUp() override { CallLog().clear(); }

    CRefPtr<CDrawLoggingGFX> pGFX = new CDrawLoggingGFX;
    // Declared after pGFX because it is built from it; members are made in order of declaration.
    CUIDrawingVisitor oVisitor{pGFX};
    CRefPtr<CFakeTexture> pTexture = new CFakeTexture;
};

// Its specular has alpha but no colour, and the cases below expect no SetSpecular for it. Every
// coordinate differs, so a swapped field would show.
constexpr SDrawRect PLAIN = {10, 20, 30, 60, 0.25f, 0.5f, 0.75f, 1, 0xFF102030, 0xFF000000, 0.5f};
// One step of green is the only specular colour here, yet it is enough to switch specular on for
// the whole draw.
constexpr SDrawRect LIT = {1, 2, 3, 4, 0, 0, 1, 1, 0x80FFFFFF, 0x00000100, 0};

// 450 is position, diffuse, specular and one texture set; 4 a triangle
// list; 101 16-bit indices.
TEST_F(UIDrawingVisitorTest, QuadsAreDrawnWithTheirTextureInTheEnginesRectangleForm) {
    // One quad takes 4 vertices and 6 indices, two triangles sharing an edge; two quads take 8 and
    // 12.
    constexpr const char* LOCK_VERTICES = "LockTempVertices 4 450 4";
    constexpr const char* LOCK_INDICES = "LockTempIndices 6 101 4";
    const struct {
        const char* name;
        bool textured;
        std::vector<SDrawRect> rects;
        bool refuseVertices;
        bool refuseIndices;
        std::vector<std::string> calls;
    } CASES[] = {
        {"textured",
         true,
         {PLAIN},
         false,
         false,
         {"SetTexture 0 texture", "Preset 3", LOCK_VERTICES, LOCK_INDICES, "DrawTemp"}},
        {"untextured",
         false,
         {PLAIN},
         false,
         false,
         {"SetTexture 0 null", "Preset 3", LOCK_VERTICES, LOCK_INDICES, "DrawTemp"}},
        {"specular colour lights the draw",
         false,
         {PLAIN, LIT},
         false,
         false,
         {"SetTexture 0 null", "Preset 3", "LockTempVertices 8 450 4", "LockTempIndices 12 101 4",
          "SetSpecular 1", "DrawTemp", "SetSpecular 0"}},
        {"no vertices", true, {PLAIN}, true, false, {"SetTexture 0 texture", "Preset 3", LOCK_VERTICES}},
        {"no indices",
         true,
         {PLAIN},
         false,
         true,
         {"SetTexture 0 texture", "Preset 3", LOCK_VERTICES, LOCK_INDICES}},
        {"no quads", true, {}, false, false, {}},
    };
    // One visitor serves all the cases, and both refusal flags are set each time so that none
    // carries over. A refused vertex lock ends the call before indices are locked, and a refused
    // index lock ends it before DrawTemp.
    for (const auto& test : CASES) {
        CallLog().clear();
        pGFX->bRefuseVertices = test.refuseVertices;
        pGFX->bRefuseIndices = test.refuseIndices;
        oVisitor.DrawRects(test.textured ? pTexture.Get() : nullptr, 3, test.rects.data(),
                           static_cast<int>(test.rects.size()));
        EXPECT_EQ(CallLog(), test.calls) << test.name;
    }
    // A count of 1 with no records must reach the engine with nothing, not even a texture change.
    CallLog().clear();
    oVisitor.DrawRects(pTexture, 3, nullptr, 1);
    EXPECT_EQ(CallLog(), std::vector<std::string>{}) << "null records";
}

// The corners go bottom left, top left, bottom right, top right, each quad's
// indices numbering its own corners.
TEST_F(UIDrawingVisitorTest, EachQuadsCornersCarryItsRecord) {
    const SDrawRect rects[] = {PLAIN, LIT};
    oVisitor.DrawRects(pTexture, 3, rects, 2);
    // The first corner of PLAIN, bottom left, pairs left 10 with bottom 60, and so u 0.25 with v
    // 1. Colours and depth repeat on all four corners.
    const std::vector<SScreenVertex> expected = {
        {10, 60, 0.5f, 0xFF102030, 0xFF000000, 0.25f, 1}, {10, 20, 0.5f, 0xFF102030, 0xFF000000, 0.25f, 0.5f},
        {30, 60, 0.5f, 0xFF102030, 0xFF000000, 0.75f, 1}, {30, 20, 0.5f, 0xFF102030, 0xFF000000, 0.75f, 0.5f},
        {1, 4, 0, 0x80FFFFFF, 0x00000100, 0, 1},          {1, 2, 0, 0x80FFFFFF, 0x00000100, 0, 0},
        {3, 4, 0, 0x80FFFFFF, 0x00000100, 1, 1},          {3, 2, 0, 0x80FFFFFF, 0x00000100, 1, 0},
    };
    EXPECT_EQ(pGFX->vDrawnVertices, expected);
    // Both triangles of a quad wind the same way, so culling treats them alike. The second quad
    // repeats the pattern with 4 added: 2, 1, 0 becomes 6, 5, 4.
    EXPECT_EQ(pGFX->vDrawnIndices, (std::vector<uint16_t>{2, 1, 0, 1, 2, 3, 6, 5, 4, 5, 6, 7}));
}

// 16-bit indices number 16384 quads' corners; the rest follow in a draw of their own.
TEST_F(UIDrawingVisitorTest, QuadsBeyondWhatIndicesReachDrawInBatches) {
    // One quad more than a batch holds: 16384 * 4 = 65536 corners use up the indices 0 to 65535.
    // The last quad's left edge of 11 marks it out from the rest.
    std::vector<SDrawRect> rects(16385, PLAIN);
    rects.back().left = 11;
    oVisitor.DrawRects(nullptr, 3, rects.data(), static_cast<int>(rects.size()));
    // Texture and preset are set once for both batches; only the locks and the draw repeat.
    EXPECT_EQ(CallLog(),
              (std::vector<std::string>{"SetTexture 0 null", "Preset 3", "LockTempVertices 65536 450 4",
                                        "LockTempIndices 98304 101 4", "DrawTemp", "LockTempVertices 4 450 4",
                                        "LockTempIndices 6 101 4", "DrawTemp"}));
    // 16384 * 6 = 98304 indices in the first batch and 6 in the second. A wrong count stops the
    // test here, before the lookups below could read past the end.
    ASSERT_EQ(pGFX->vDrawnIndices.size(), 98310u);
    EXPECT_EQ(pGFX->vDrawnIndices[98303], 65535);
    // Numbering starts again with the second batch, since its indices count from its own vertices.
    EXPECT_EQ(pGFX->vDrawnIndices[98304], 2);
    EXPECT_EQ(pGFX->vDrawnVertices[65536].x, 11);
}

// The text takes the colour first; the rectangle's edges are cut to whole
// pixels towards zero, and edges no screen reaches are held far outside it.
TEST_F(UIDrawingVisitorTest, ATextIsDrawnInItsColourInTheRectangleCutToPixels) {
    // Far beyond what an int can hold, so a plain conversion would be undefined. Such edges are
    // expected at plus or minus 268435456, and one that is not a number at 0.
    constexpr float HUGE_EDGE = 1e30f;
    const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    const struct {
        CTRect<float> rect;
        const char* drawn;
    } CASES[] = {
        {{10.9f, 20.5f, 100.99f, 40}, "DrawText FF00FF00 10,20,100,40 -3 10001"},
        {{-3.7f, -0.5f, 0.5f, 1}, "DrawText FF00FF00 -3,0,0,1 -3 10001"},
        {{-HUGE_EDGE, NOT_A_NUMBER, HUGE_EDGE, 5}, "DrawText FF00FF00 -268435456,0,268435456,5 -3 10001"},
    };
    CRefPtr<CFixedWidthGFXText> text = new CFixedWidthGFXText;
    for (const auto& test : CASES) {
        CallLog().clear();
        // Reset so that the colour in the log can only come from this call.
        text->nColor = 0;
        oVisitor.DrawText(text, &test.rect, -3, 0xFF00FF00, 0x10001);
        EXPECT_EQ(CallLog(), std::vector<std::string>{test.drawn}) << test.drawn;
    }
    CallLog().clear();
    const CTRect<float> rect = {0, 0, 10, 10};
    text->nColor = 0xFF123456;
    oVisitor.DrawText(text, &rect, 0, 0, 8);
    EXPECT_EQ(CallLog(), std::vector<std::string>{"DrawText FF123456 0,0,10,10 0 8"})
        << "a colour of 0 keeps the text's";
    CallLog().clear();
    oVisitor.DrawText(nullptr, &rect, 0, 0, 1);
    oVisitor.DrawText(text, nullptr, 0, 0, 1);
    EXPECT_EQ(CallLog(), std::vector<std::string>{});
}

// Elements asked for are drawn after the pass, in order, once each, with
// the visitor's engine; the visitor holds them until then.
TEST_F(UIDrawingVisitorTest, ElementsAskingToDrawLaterAreDrawnAfterThePass) {
    // The test keeps plain pointers and no references. From DrawLater on, the visitor's reference
    // keeps each element alive, so `first` must not be used after the pass that releases it.
    auto* first = new CLateElement("first", pGFX);
    auto* second = new CLateElement("second", pGFX);
    oVisitor.DrawLater(first);
    oVisitor.DrawLater(nullptr);
    oVisitor.DrawLater(second);
    // Makes the second element queue itself again while it is being drawn.
    second->pAgain = &oVisitor;
    EXPECT_EQ(CallLog(), std::vector<std::string>{});

    // The request made during this pass waits for the next one, so the second element is drawn
    // once and not released. The first goes only after both have drawn.
    oVisitor.DrawLateElements();
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"first drawn", "second drawn", "first gone"}));
    CallLog().clear();
    // The second element no longer asks again, so this pass draws it and lets it go.
    oVisitor.DrawLateElements();
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"second drawn", "second gone"}));
    CallLog().clear();
    // Nothing is queued any more, so a further pass does nothing.
    oVisitor.DrawLateElements();
    EXPECT_EQ(CallLog(), std::vector<std::string>{});
}

}  // namespace
