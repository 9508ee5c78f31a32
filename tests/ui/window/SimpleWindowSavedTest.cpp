// A window in a saved game, and the copy of a window into another.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

class CSimpleWindowSavedTest : public CWindowFixture {
protected:
    // Every field away from its default, two states with texts and tooltips.
    void SetFully(CExposedWindow& window) {
        oManagers.pTexts->AddString("ok", L"OK");
        oManagers.pTexts->AddString("tip", L"Tip");
        ReadTree(R"(<base><States><item><AppearanceNormal Color="3"><Texture>ui\window</Texture>
            <SubRects><item><rect x1="1" y1="2" x2="3" y2="4"/><map x1="0" y1="0" x2="8" y2="8"/></item></SubRects>
            </AppearanceNormal><AppearanceDisabled><Mask>ui\mask</Mask></AppearanceDisabled>
            <PushSound>push</PushSound><TextKey>ok</TextKey></item><item><ClickSound>click</ClickSound></item>
            </States><ToolTip>tip</ToolTip></base>)",
                 [&](IDataTree* tree) { window.SerializeTree(tree); });
        window.oScreenRect = {1, 2, 3, 4};
        window.nPositionFlag = 0x23;
        window.oWindowPos = {5, 6};
        window.oWindowSize = {7, 8};
        window.nElementID = 9;
        window.bActiveFlag = false;
        window.nVisibleFlag = 512;
        window.nCurrentState = 1;
        window.nAppearance = UI_APPEARANCE_PUSHED;
        window.bBackground = false;
        window.sHighSound = "high";
        window.nTextAlign = 0x233;
        window.nTextColor = 0xFF010203;
        window.oShiftText = {1, 1};
        window.nFontSize = 2;
        window.oTextPos = {2, 2};
        window.bRedLine = true;
        window.bSingleLine = true;
        window.nShadowColor = 0xFF040506;
        window.oShadowShift = {3, 3};
        window.sToolTip = "tip";
        window.oBoundRect = {9, 8, 7, 6};
        window.bBoundFlag = true;
        window.nBlink = 1;
        window.nBlinkStart = 1000;
        window.nBlinkColor = 0xFF070809;
        window.bBlinking = true;
        window.nBlinkDuration = 250;
        window.nBlinkColorIndex = 3;
    }

    Bytes Saved(CExposedWindow& window) {
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(1);
                window.Serialize(saver);
                saver->FinishChunk();
            },
            pFactory);
    }
    void Load(CExposedWindow& window, const Bytes& bytes) {
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        ASSERT_TRUE(reader->StartChunk(1));
        window.Serialize(reader);
        reader->FinishChunk();
    }
};

TEST_F(CSimpleWindowSavedTest, AFullySetWindowComesBackWhole) {
    CExposedWindow window;
    SetFully(window);
    const Bytes saved = Saved(window);
    oManagers.pFonts->vAsked.clear();
    CExposedWindow loaded;
    Load(loaded, saved);
    EXPECT_EQ(Saved(loaded), saved) << "every saved field came back as it was";
    EXPECT_TRUE(oManagers.pFonts->vAsked.empty()) << "reading a saved game sets up no fonts";
    EXPECT_EQ(loaded.oScreenRect, window.oScreenRect);
    EXPECT_EQ(loaded.nVisibleFlag, 512);
    EXPECT_TRUE(loaded.bBlinking);
    EXPECT_EQ(loaded.nBlinkDuration, 250u);
    EXPECT_EQ(loaded.sHighSound, "high");
    ASSERT_EQ(loaded.vStates.size(), 2u);
    EXPECT_EQ(loaded.vStates[1].ClickSound, "click");
    EXPECT_EQ(std::wstring(loaded.GetStateText(0)), L"OK") << "the text objects come back from the save";
    ASSERT_TRUE(loaded.vStates[0].toolTipText);
    EXPECT_EQ(std::wstring(loaded.vStates[0].toolTipText->GetText()), L"Tip");
}

TEST_F(CSimpleWindowSavedTest, SavedFieldsKeepTheirChunksAndSizes) {
    const Bytes saved = SavedStream(
        Chunk(1, Concat({Chunk(1, FloatBytes({1.5f, 2.5f})), Chunk(4, Int32(77)), Chunk(6, {2}),
                         Chunk(10, {1}), CountedForm(15, 4, {'h', 'i', 'g', 'h'}),
                         Chunk(16, FloatBytes({1, 2, 3, 4})), Chunk(21, {1}), Chunk(34, Int32(5))})));
    CExposedWindow window;
    window.bBackground = false;
    Load(window, saved);
    EXPECT_FLOAT_EQ(window.oWindowPos.x, 1.5f);
    EXPECT_FLOAT_EQ(window.oWindowPos.y, 2.5f);
    EXPECT_EQ(window.nElementID, 77);
    EXPECT_TRUE(window.bActiveFlag) << "any byte but 0 is true";
    EXPECT_TRUE(window.bBackground);
    EXPECT_EQ(window.sHighSound, "high");
    EXPECT_EQ(window.oScreenRect, (CTRect<float>{1, 2, 3, 4}));
    EXPECT_TRUE(window.bBoundFlag);
    EXPECT_EQ(window.nBlinkColorIndex, 5);
    ASSERT_EQ(window.vStates.size(), 1u) << "no states chunk: the window keeps its state";
}

TEST_F(CSimpleWindowSavedTest, DamagedChunksLeaveTheirFields) {
    const Bytes saved = SavedStream(
        Chunk(1, Concat({Chunk(3, {1, 2}), Chunk(4, Concat({Int32(5), Int32(6)})), Chunk(6, {0, 0}),
                         Chunk(7, {}), Chunk(8, Int32(3)), Chunk(16, FloatBytes({1, 2, 3}))})));
    CExposedWindow window;
    window.vStates.resize(2);
    window.oScreenRect = {9, 9, 9, 9};
    Load(window, saved);
    EXPECT_EQ(window.nPositionFlag, 0x11);
    EXPECT_EQ(window.nElementID, -1);
    EXPECT_TRUE(window.bActiveFlag);
    EXPECT_EQ(window.oScreenRect, (CTRect<float>{9, 9, 9, 9}));
    EXPECT_EQ(window.vStates.size(), 1u) << "a states chunk without states leaves one default state";
    EXPECT_EQ(window.nCurrentState, 0) << "a current state that names no state";
}

TEST_F(CSimpleWindowSavedTest, ACopyEqualsItsSourceButForTheManipulator) {
    CRefPtr<CRecordingUIContainer> parent = new CRecordingUIContainer;
    CExposedWindow source;
    SetFully(source);
    source.pParent = parent.Get();
    source.pManipulator = new CFakeManipulator;
    const uint32_t parentCount = parent->GetRefCountWord();

    CExposedWindow target;
    target.vStates.resize(5);
    source.CopyWindow(&target);
    EXPECT_EQ(target.pManipulator.Get(), nullptr);
    EXPECT_EQ(target.pParent.Get(), parent.Get());
    EXPECT_EQ(parent->GetRefCountWord(), parentCount + 1)
        << "the copy holds its parent by a reference of its own";
    target.pParent.Reset();
    source.pParent.Reset();
    EXPECT_EQ(Saved(target), Saved(source));
    EXPECT_EQ(WriteTree([&](IDataTree* tree) { target.SerializeTree(tree); }),
              WriteTree([&](IDataTree* tree) { source.SerializeTree(tree); }));
    EXPECT_NE(target.vStates[0].text.Get(), source.vStates[0].text.Get())
        << "states copy with texts of their own";
    EXPECT_EQ(std::wstring(target.GetStateText(0)), L"OK");
    auto* text = static_cast<CFixedWidthGFXText*>(target.vStates[0].text.Get());
    EXPECT_EQ(text->pFont.Get(), oManagers.pFonts->mFonts["fonts\\large"].Get())
        << "fonts set up on the copy";
}

}  // namespace
