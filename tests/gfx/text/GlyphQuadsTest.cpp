// Glyph quads: where the pen puts one character, the order of a quad's
// vertices and indices, and how a quad and its texture coordinates are cut
// to a clip rectangle.
#include "gfx/text/GlyphQuads.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the geometry of glyph quads without a device, using hand-made glyphs whose edges work out
// by simple arithmetic. One test follows a character from the pen step through the emitter into
// the vertex and index lists, another gives quads straight to the clipper, and the last joins the
// two through the emitter's clipped path. The emitter appends to lists it shares with the test, so
// the order of the calls decides which vertices and indices are compared.
constexpr D3DCOLOR GLYPH_DIFFUSE = 0x80FF2010;
constexpr D3DCOLOR GLYPH_SPECULAR = 0xFF000000;
constexpr SGlyphRect CLIP = {10, 10, 50, 50};

// As a vector, the four sides compare in one expectation and a failure prints them all.
std::vector<float> SidesOf(const SGlyphRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

TEST(GlyphQuadsTest, ThePenStepsOverAThenEmitsThenStepsOverBAndC) {
    SFontMetrics metrics;
    metrics.header = {};
    metrics.characters['x'] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 6.0f, 1.0f, 8.0f};
    SGlyphLists lists;
    SGlyphQuadEmitter emitter = {lists, 16.0f, GLYPH_DIFFUSE, GLYPH_SPECULAR};
    uint16_t previous = 0;
    // The pen goes from 10 over A (1) to 11, where the quad's left edge lands, then on by 6 + 1 to
    // 18. The quad is 8 wide, so its right edge, 19, lies past the new pen.
    const float pen = PenStep(metrics, previous, 'x', 10.0f,
                              [&](const SFontGlyph& glyph, float x) { emitter.EmitQuad(glyph, x, 20.0f); });
    EXPECT_EQ(pen, 18.0f);
    EXPECT_EQ(previous, 'x');
    ASSERT_EQ(lists.vertices.size(), 4u);
    // Bottom-left, top-left, bottom-right, top-right.
    const float expected[4][4] = {
        {11, 36, 0.25f, 1.0f}, {11, 20, 0.25f, 0.5f}, {19, 36, 0.75f, 1.0f}, {19, 20, 0.75f, 0.5f}};
    for (size_t i = 0; i < 4; ++i) {
        const SScreenVertex& v = lists.vertices[i];
        EXPECT_EQ(std::vector<float>({v.x, v.y, v.u, v.v}), std::vector<float>(expected[i], expected[i] + 4))
            << "vertex " << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.diffuse, GLYPH_DIFFUSE);
        EXPECT_EQ(v.specular, GLYPH_SPECULAR);
    }
    // Both triangles share the diagonal between vertices 1 and 2.
    EXPECT_EQ(lists.indices, std::vector<uint16_t>({2, 1, 0, 1, 2, 3}));

    emitter.EmitQuad(metrics.characters['x'], pen, 20.0f);
    // The first six indices belong to the quad before; these are the same pattern raised by its 4
    // vertices.
    EXPECT_EQ(std::vector<uint16_t>(lists.indices.begin() + 6, lists.indices.end()),
              std::vector<uint16_t>({6, 5, 4, 5, 6, 7}))
        << "the next quad's indices follow its own vertices";
}

TEST(GlyphQuadsTest, ClipQuadCutsTheQuadAndItsTextureRectangleToTheClip) {
    // Touching is not overlapping: a quad from 2 to 10 has no width left inside a clip starting at
    // 10, while one starting at 10 is kept whole.
    const struct {
        const char* name;
        SGlyphRect quad;
        SGlyphRect tex;
        bool kept;
        SGlyphRect clippedQuad;
        SGlyphRect clippedTex;
    } CASES[] = {
        {"inside", {20, 20, 28, 36}, {0, 0, 0.5f, 1}, true, {20, 20, 28, 36}, {0, 0, 0.5f, 1}},
        {"on the left edge", {10, 20, 18, 36}, {0, 0, 0.5f, 1}, true, {10, 20, 18, 36}, {0, 0, 0.5f, 1}},
        {"on the bottom edge", {20, 34, 28, 50}, {0, 0, 0.5f, 1}, true, {20, 34, 28, 50}, {0, 0, 0.5f, 1}},
        {"right edge on the clip's left", {2, 20, 10, 36}, {0, 0, 0.5f, 1}, false, {}, {}},
        {"bottom edge on the clip's top", {20, 2, 28, 10}, {0, 0, 0.5f, 1}, false, {}, {}},
        {"wholly right", {60, 20, 68, 36}, {0, 0, 0.5f, 1}, false, {}, {}},
        {"wholly below", {20, 51, 28, 67}, {0, 0, 0.5f, 1}, false, {}, {}},
        {"half out on the right",
         {42, 20, 58, 36},
         {0.25f, 0, 0.5f, 0.5f},
         true,
         {42, 20, 50, 36},
         {0.25f, 0, 0.375f, 0.5f}},
        {"half out on the left", {2, 20, 18, 36}, {0, 0, 1, 1}, true, {10, 20, 18, 36}, {0.5f, 0, 1, 1}},
        {"half out at the top", {20, 2, 28, 18}, {0, 0, 1, 1}, true, {20, 10, 28, 18}, {0, 0.5f, 1, 1}},
        {"half out at the bottom", {20, 42, 28, 58}, {0, 0, 1, 1}, true, {20, 42, 28, 50}, {0, 0, 1, 0.5f}},
        // The right and bottom cuts measure from the left and top already cut.
        {"over the whole clip",
         {0, 0, 60, 60},
         {0, 0, 1, 1},
         true,
         {10, 10, 50, 50},
         {1 / 6.0f, 1 / 6.0f, 5 / 6.0f, 5 / 6.0f}},
    };
    for (const auto& c : CASES) {
        // ClipQuad cuts its arguments in place, so each case works on copies.
        SGlyphRect quad = c.quad;
        SGlyphRect tex = c.tex;
        ASSERT_EQ(ClipQuad(CLIP, quad, tex), c.kept) << c.name;
        // For a rejected quad only the answer counts; the empty rectangles in its row are never
        // compared.
        if (!c.kept)
            continue;
        EXPECT_EQ(SidesOf(quad), SidesOf(c.clippedQuad)) << c.name;
        const std::vector<float> got = SidesOf(tex);
        const std::vector<float> expected = SidesOf(c.clippedTex);
        // Sixths have no exact float form, so the coordinates are compared with a small tolerance,
        // unlike the sides.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], expected[i]) << c.name << ", texture coordinate " << i;
    }
}

TEST(GlyphQuadsTest, AClippedQuadIsAppendedCutOrNotAtAll) {
    // With A at 0 and a width of 16, the x passed in is the quad's left edge.
    const SFontGlyph glyph = {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 16.0f, 0.0f, 16.0f};
    SGlyphLists lists;
    SGlyphQuadEmitter emitter = {lists, 16.0f, GLYPH_DIFFUSE, GLYPH_SPECULAR, CLIP};
    emitter.EmitClippedQuad(glyph, 50.0f, 20.0f);
    EXPECT_TRUE(lists.Empty()) << "a quad whose left edge is the clip's right";
    emitter.EmitClippedQuad(glyph, 42.0f, 20.0f);
    ASSERT_EQ(lists.vertices.size(), 4u);
    // Indices starting from 0 show that the rejected quad left no vertices behind.
    EXPECT_EQ(lists.indices, std::vector<uint16_t>({2, 1, 0, 1, 2, 3}));
    // The quad spans 42 to 58 and is cut at 50, half its width, so u stops at 0.25, halfway to
    // 0.5.
    const SScreenVertex& topRight = lists.vertices[3];
    EXPECT_EQ(std::vector<float>({topRight.x, topRight.y, topRight.u, topRight.v}),
              std::vector<float>({50, 20, 0.25f, 0}));
    const SScreenVertex& bottomLeft = lists.vertices[0];
    EXPECT_EQ(std::vector<float>({bottomLeft.x, bottomLeft.y, bottomLeft.u, bottomLeft.v}),
              std::vector<float>({42, 36, 0, 1}));
}

}  // namespace
