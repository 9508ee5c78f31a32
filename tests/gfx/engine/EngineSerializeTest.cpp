// The engine saves its current font, its frame number and its
// optimised-buffers flag, and reads them back into a fresh engine.
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

class EngineSerializeTest : public CEngineFixture {
protected:
    void TearDown() override {
        CEngineFixture::TearDown();
        EXPECT_EQ(CTaggedFont::nAlive, 0);
    }
};

// Reads the saved bytes of `from` into `to`.
void Reload(IGFX* from, IGFX* to) {
    const Bytes bytes = Save([&](IStructureSaver* saver) { from->Serialize(saver); }, TaggedFontClasses());
    to->Serialize(Open(bytes, TaggedFontClasses()));
}

TEST_F(EngineSerializeTest, FontFrameNumberAndFlagRoundTrip) {
    const struct {
        int32_t fontTag;  // -1: no font
        int presents;
        bool optBuffers;
    } CASES[] = {{77, 3, true}, {-1, 2, false}, {5, 0, false}};
    for (const auto& test : CASES) {
        engine = NewEngine();
        StartDevice();
        if (test.fontTag >= 0)
            engine->SetFont(new CTaggedFont(test.fontTag));
        for (int i = 0; i < test.presents; ++i)
            ASSERT_TRUE(engine->Present());
        engine->SetOptBuffers(test.optBuffers);

        const SSavedEngine saved = SaveEngine(engine);
        EXPECT_EQ(saved.fontTag, test.fontTag);
        EXPECT_EQ(saved.frameNumber, test.presents);
        EXPECT_EQ(saved.frameNumberLength, 4);
        EXPECT_EQ(saved.optBuffers, test.optBuffers ? 1 : 0);
        EXPECT_EQ(saved.optBuffersLength, 1);

        CRefPtr<IGFX> loaded = NewEngine();
        Reload(engine, loaded);
        const SSavedEngine again = SaveEngine(loaded);
        EXPECT_EQ(again.fontTag, test.fontTag);
        EXPECT_EQ(again.frameNumber, test.presents);
        EXPECT_EQ(again.optBuffers, test.optBuffers ? 1 : 0);
        // The loaded engine holds the font it read, and only it does.
        engine = nullptr;
        EXPECT_EQ(CTaggedFont::nAlive, test.fontTag >= 0 ? 1 : 0);
        loaded->SetFont(nullptr);
        EXPECT_EQ(CTaggedFont::nAlive, 0);
    }
}

}  // namespace
