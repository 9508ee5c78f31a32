// Strings drawn with the engine's current font on the scripted Direct3D:
// one draw of the quads the pen places, the default glyph for missing
// characters, kerning pairs with the space, nothing for an empty string,
// long strings in batches that 16-bit indices reach, nothing left locked
// when a lock fails, and no font no draw.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gfx/fonts/FontTestSupport.h"

namespace {

class StringDrawingTest : public CFontFixture {
protected:
    void SetUp() override {
        CFontFixture::SetUp();
        SFontMetrics metrics = ThreeGlyphMetrics();
        // The space has no glyph, so it draws the default one; its pairs still count.
        metrics.kerning[uint32_t{' '} << 16 | 'A'] = -5.0f;
        WriteFont("fonts\\three", metrics);
        pFont = LoadFont("fonts\\three");
        ASSERT_TRUE(engine->SetFont(pFont));
        d3d->log.clear();
    }

    // What the last lock of a temporary buffer of that kind ("vertex" or
    // "index") gave.
    template <class T>
    std::vector<T> LastLocked(const std::string& kind) const {
        const std::vector<std::string> locks = d3d->Lines("Lock " + kind);
        if (locks.empty())
            return {};
        std::istringstream words(locks.back());
        std::string lock, name, number;
        size_t offset = 0, bytes = 0;
        words >> lock >> name >> number >> offset >> bytes;
        const std::vector<BYTE>& buffer = *d3d->bufferBytes.at(kind + " " + number);
        std::vector<T> values(bytes / sizeof(T));
        EXPECT_LE(offset + bytes, buffer.size());
        std::memcpy(values.data(), buffer.data() + offset, values.size() * sizeof(T));
        return values;
    }
    std::vector<SScreenVertex> LastVertices() const { return LastLocked<SScreenVertex>("vertex"); }

    // The left edge of every quad drawn last.
    std::vector<float> QuadLefts() const {
        std::vector<float> lefts;
        const std::vector<SScreenVertex> vertices = LastVertices();
        for (size_t i = 0; i < vertices.size(); i += GLYPH_QUAD_VERTICES)
            lefts.push_back(vertices[i].x);
        return lefts;
    }

    // "vertices primitives" of each indexed draw.
    std::vector<std::string> DrawnCounts() const {
        std::vector<std::string> counts;
        for (const std::string& line : d3d->Lines("DrawIndexedPrimitive")) {
            std::istringstream words(line);
            std::string call, type, minIndex, vertices, start, primitives;
            words >> call >> type >> minIndex >> vertices >> start >> primitives;
            counts.push_back(vertices + " " + primitives);
        }
        return counts;
    }

    CRefPtr<CFont> pFont;
};

TEST_F(StringDrawingTest, AStringIsOneDrawOfItsQuadsWithTheFontsPage) {
    ASSERT_TRUE(engine->DrawString("AV", 10, 20, 0x80402010));
    EXPECT_EQ(DrawnCounts(), std::vector<std::string>{"8 4"});
    EXPECT_TRUE(d3d->Logged("SetTexture 0 texture"));
    // A at 10 + 1; V after A at 18 + 0 - 2.
    EXPECT_EQ(QuadLefts(), std::vector<float>({11, 16}));
    const std::vector<SScreenVertex> vertices = LastVertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[1].y, 20.0f);
    EXPECT_EQ(vertices[0].y, 36.0f);
    EXPECT_EQ(vertices[0].diffuse, 0x80402010u);
    EXPECT_EQ(vertices[0].specular, 0xFF000000u);
}

TEST_F(StringDrawingTest, TheWideFormDrawsTheSameQuads) {
    ASSERT_TRUE(engine->DrawStringW(L"AV", 10, 20, WHITE));
    EXPECT_EQ(QuadLefts(), std::vector<float>({11, 16}));
}

TEST_F(StringDrawingTest, AMissingCharacterDrawsTheDefaultGlyph) {
    ASSERT_TRUE(engine->DrawString("z", 0, 0, WHITE));
    const std::vector<SScreenVertex> vertices = LastVertices();
    ASSERT_EQ(vertices.size(), 4u);
    // The default '?': A 1, W 4, texture rectangle 0.5, 0, 0.75, 0.5.
    EXPECT_EQ(std::vector<float>(
                  {vertices[0].x, vertices[0].u, vertices[0].v, vertices[3].x, vertices[3].u, vertices[3].v}),
              std::vector<float>({1, 0.5f, 0.5f, 5, 0.75f, 0}));
}

TEST_F(StringDrawingTest, InAStringTheSpaceKernsLikeAnyOtherCharacter) {
    ASSERT_TRUE(engine->DrawString("A A", 0, 0, WHITE));
    // A at 1, pen 8; the space as '?' at 9, pen 14; A at 14 + 1 - 5.
    EXPECT_EQ(QuadLefts(), std::vector<float>({1, 9, 10}));
}

TEST_F(StringDrawingTest, AnEmptyStringAfterAnotherDrawsNothing) {
    ASSERT_TRUE(engine->DrawString("AVA", 0, 0, WHITE));
    d3d->log.clear();
    EXPECT_TRUE(engine->DrawString("", 0, 0, WHITE));
    EXPECT_TRUE(engine->DrawStringW(L"", 0, 0, WHITE));
    EXPECT_EQ(d3d->Count("DrawIndexedPrimitive"), 0);
    EXPECT_EQ(d3d->Count("Lock "), 0);
}

TEST_F(StringDrawingTest, ALongStringDrawsWholeInBatchesOf16384Quads) {
    const std::string text(20000, 'A');
    ASSERT_TRUE(engine->DrawString(text.c_str(), 0, 0, WHITE));
    EXPECT_EQ(DrawnCounts(), (std::vector<std::string>{"65536 32768", "14464 7232"}));
    // The second batch numbers its own vertices from 0; its first quad is
    // character 16384, 8 pixels on from the one before.
    const std::vector<SScreenVertex> last = LastVertices();
    ASSERT_EQ(last.size(), 14464u);
    EXPECT_EQ(last[0].x, 1.0f + 8.0f * 16384);
    EXPECT_EQ(last.back().x, 8.0f * 20000 - 1);
    const std::vector<uint16_t> indices = LastLocked<uint16_t>("index");
    ASSERT_EQ(indices.size(), 7232u * 3);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 6),
              std::vector<uint16_t>({2, 1, 0, 1, 2, 3}));
    EXPECT_EQ(indices.back(), 14463);
}

TEST_F(StringDrawingTest, AFailedLockLeavesNoTemporaryBufferLocked) {
    // The vertex buffer is made; every index buffer after it fails.
    d3d->createBuffer.next = {D3D_OK};
    d3d->createBuffer.then = D3DERR_OUTOFVIDEOMEMORY;
    EXPECT_FALSE(engine->DrawString("AV", 0, 0, WHITE));
    EXPECT_EQ(d3d->Count("CreateVertexBuffer"), 1);
    EXPECT_EQ(d3d->Count("Lock vertex"), 1);
    EXPECT_EQ(d3d->Count("Unlock vertex"), d3d->Count("Lock vertex"));
    EXPECT_EQ(d3d->Count("DrawIndexedPrimitive"), 0);

    d3d->createBuffer.then = D3D_OK;
    EXPECT_TRUE(engine->DrawString("AV", 0, 0, WHITE));
    EXPECT_EQ(d3d->Count("Unlock vertex"), d3d->Count("Lock vertex"));
    EXPECT_EQ(d3d->Count("Unlock index"), d3d->Count("Lock index"));
    EXPECT_EQ(DrawnCounts(), std::vector<std::string>{"8 4"});
}

TEST_F(StringDrawingTest, WithoutAFontNothingIsDrawn) {
    ASSERT_TRUE(engine->SetFont(nullptr));
    EXPECT_FALSE(engine->DrawString("A", 0, 0, WHITE));
    EXPECT_FALSE(engine->DrawStringW(L"A", 0, 0, WHITE));
    EXPECT_EQ(d3d->Count("DrawIndexedPrimitive"), 0);
}

}  // namespace
