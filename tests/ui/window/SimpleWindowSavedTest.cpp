// A window in a saved game, and the copy of a window into another.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "base/StringFormat.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/IUIStatic.h"
#include "ui/bridges/UIBridge.h"

namespace {

// Takes a window through a saved game, through a hand-built stream and through a copy into another
// window, and checks what arrives. The helpers share chunk 1 as the outer wrapping: the bytes that
// Saved produces are what Load opens, and both use the fixture's factory so that stored objects
// can be made again. SetFully first reads a tree, which builds the states and their texts, then
// overwrites plain fields directly. The last test instead uses factories of its own to load a
// texture named in more places than its reference count can take.
class CSimpleWindowSavedTest : public CWindowFixture {
protected:
    // Every field away from its default, two states with texts and tooltips.
    void SetFully(CExposedWindow& window) {
        // Both strings must be in the table before the tree is read, because reading looks up
        // TextKey and ToolTip at once and builds the text objects from them.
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
        // 512 is 0x200, whose low byte is 0, so a flag saved in one byte would come back as 0.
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
        // The reader lives no longer than this helper, so the load has ended by the time the
        // caller looks at the window.
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        ASSERT_TRUE(reader->StartChunk(1));
        window.Serialize(reader);
        reader->FinishChunk();
    }
};

// Comparing a second save with the first covers the saved fields in one step; the direct checks
// below show that the values are in the object as well, not just in its bytes.
TEST_F(CSimpleWindowSavedTest, AFullySetWindowComesBackWhole) {
    CExposedWindow window;
    SetFully(window);
    const Bytes saved = Saved(window);
    // SetFully asked for fonts while reading its tree; the list is emptied so that a later entry
    // can come only from what follows.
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

// The stream is built by hand to pin the format: window position is chunk 1, element ID 4, active
// flag 6, background 10, high sound 15, screen rectangle 16, bound flag 21 and blink colour index
// 34. A renumbered chunk would still pass the round trip above but fails here.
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

// A chunk whose length is not that of its field is passed over: two bytes for the position flag,
// eight for the four of the element ID, two for the one of the active flag, and three floats for
// the four of the screen rectangle. Chunk 8 has the right length but names state 3, and with one
// state left that becomes 0.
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
    // Counted after the source took its reference, so the copy should add exactly one.
    const uint32_t parentCount = parent->GetRefCountWord();

    CExposedWindow target;
    // More states than the source has, so the copy must also drop the surplus to end with equal
    // bytes.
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
    // SetFully stored size 2 without setting up fonts, so the large font is there because
    // CopyWindow set fonts up from the copied size.
    EXPECT_EQ(text->pFont.Get(), oManagers.pFonts->mFonts["fonts\\large"].Get())
        << "fonts set up on the copy";
}

// A window that is an element, as the factory makes them, with its fields
// open to the test.
using CExposedElement = CTUIBridge<IUIElement, CExposedWindow>;

// A texture that any number of places can hold, as no counted object can:
// the writer of a window that names one past what a count word holds.
class CWidelyHeldTexture : public CFakeTexture {
public:
    // The mask is ignored and n goes into one 64-bit sum, so thousands of places cannot overflow
    // it.
    void AddRef(int n, int /*mask*/) override { nHeld += n; }
    void Release(int n, int /*mask*/) override {
        if ((nHeld -= n) == 0)
            delete this;
    }

private:
    int64_t nHeld = 0;
};

// A window whose 1,024 states name one texture in each of their four looks:
// loading it runs to its end, the texture is kept, and the places past what
// its count word can take from a file are left without it, each said once.
TEST_F(CSimpleWindowSavedTest, ATextureNamedPastItsCountIsLeftOutOfTheLastPlaces) {
    constexpr size_t STATES = 1024;
    // 1,024 states with four looks make 4,096 places.
    constexpr size_t PLACES = STATES * UI_APPEARANCE_COUNT;
    CBasicObjectFactory writing;
    writing.RegisterType<CExposedElement>(CLASS_ID_UI_STATIC);
    writing.RegisterType<CWidelyHeldTexture>(CLASS_ID_TEXTURE);
    CBasicObjectFactory reading;
    reading.RegisterType<CExposedElement>(CLASS_ID_UI_STATIC);
    // The same class ID makes a different class here: what was written as the widely held texture
    // loads as one with an ordinary count word that can run full.
    reading.RegisterType<CFakeTexture>(CLASS_ID_TEXTURE);
    const Bytes saved = [&] {
        CRefPtr<CExposedElement> window = new CExposedElement;
        CRefPtr<IGFXTexture> texture = new CWidelyHeldTexture;
        window->vStates.resize(STATES);
        for (CWindowState& state : window->vStates) {
            for (CUIWindowSubState& look : state.subStates)
                look.texture = texture;
        }
        return SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(window.Get()); }, &writing);
    }();

    CRefPtr<IStructureSaver> reader = Open(saved, &reading);
    const CDebugOutputCapture output;
    ASSERT_TRUE(reader->StartChunk(1));
    const CRefPtr<CExposedElement> loaded = dynamic_cast<CExposedElement*>(reader->LoadObject());
    reader->FinishChunk();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->vStates.size(), STATES);
    // A raw pointer adds no reference, so the counts taken below are those of the places and the
    // reader.
    IGFXTexture* texture = loaded->vStates.front().subStates.front().texture;
    ASSERT_NE(texture, nullptr);
    // The places up to the bound hold the texture, every one past it none.
    size_t held = 0;
    // Once this is above 0, a later place holding the texture fails, so the filled places form one
    // unbroken run from the start.
    size_t empty = 0;
    for (const CWindowState& state : loaded->vStates) {
        for (const CUIWindowSubState& look : state.subStates) {
            if (look.texture == nullptr) {
                ++empty;
            } else {
                EXPECT_EQ(look.texture, texture);
                EXPECT_EQ(empty, 0u) << "a place after an empty one holds the texture";
                ++held;
            }
        }
    }
    EXPECT_GT(empty, 0u);
    // Reads the count anew at each call, since releasing the reader changes it. The reference cast
    // throws if the texture has no count word.
    const auto references = [texture] {
        return ReferencesOfKind(dynamic_cast<CRefCountWord&>(*texture).GetRefCountWord(), REF_ORDINARY);
    };
    EXPECT_EQ(references(), REF_FIELD_MAX - REF_KEPT_FREE) << "the places up to the bound and the reader";
    EXPECT_EQ(held + empty, PLACES);
    EXPECT_EQ(output.Text(), "") << "the places left empty are said once, when the load ends";
    // Dropping the reader ends the load, which prints the collected message and gives back the
    // reader's hold on the texture.
    reader.Reset();
    EXPECT_EQ(output.Text(),
              FormatString("Saved game: %zu places name an object more often than it can be held - "
                           "they are left without it\n",
                           empty));
    EXPECT_EQ(references(), held) << "the texture is kept by the places that hold it";
    EXPECT_EQ(texture->IsValid(), 1);
}

}  // namespace
