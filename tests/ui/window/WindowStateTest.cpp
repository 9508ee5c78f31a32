// Window states and their appearances in screen files, in saved games and
// copied between windows.
#include "ui/window/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/IManipulator.h"

namespace {

// Follows window states and their sub-states through screen files, saved games and copies. A
// sub-state turns Maps, SubRects and TileRects into one flat list of rectangles, with a place in
// the window and a place in the texture; writing, saving and copying then deal with that list. A
// state adds sounds and keys and builds its text object from TextKey, while the tooltip text is
// left to the window. The saved-game tests make a round trip or build bytes by hand to pin chunk
// numbers and damaged lengths. W marks the coordinates of a rectangle that covers the whole
// window.
constexpr float W = WHOLE_WINDOW;

using CWindowStateTest = CWindowFixture;

CUIWindowSubState ReadSubState(const std::string& xml) {
    CUIWindowSubState subState;
    ReadTree(xml, [&](IDataTree* tree) { subState.SerializeTree(tree); });
    return subState;
}

struct SSubStateCase {
    const char* what;
    const char* xml;
    std::vector<SUISubRect> subRects;
};

// The texture decides the rule. With a usable one and neither maps nor items, the list stays
// empty. With no texture, an unknown one or one of no size, maps are ignored and the coordinates
// run from 0 to 1; if there are no items either, one whole-window rectangle is made.
TEST_F(CWindowStateTest, SubStatesReadTheirRectanglesFromScreenFiles) {
    // In an expected record the first four numbers are the place in the window, the last four the
    // texture coordinates; ui\window counts as 128 by 64 texels and ui\tiles as 64 by 16. An area
    // 100 wide cut into tiles of 32 gives columns at 0, 32, 64 and 96, and the last keeps 4 of its
    // 32 points and so 4 of the 32 texels, ending at 4.5 / 64.
    const SSubStateCase cases[] = {
        {"a textured item's map",
         R"(<base><Texture>ui\window</Texture><SubRects><item>
            <rect x1="1" y1="2" x2="65" y2="34"/><map x1="0" y1="0" x2="64" y2="32"/></item></SubRects></base>)",
         {{1, 2, 65, 34, 0.5f / 128, 0.5f / 64, 64.5f / 128, 32.5f / 64}}},
        {"a texture's \"Maps\" without items",
         R"(<base><Texture>ui\window</Texture>
            <Maps x1="10" y1="20" x2="30" y2="40"/></base>)",
         {{W, W, W, W, 10.5f / 128, 20.5f / 64, 40.5f / 128, 60.5f / 64}}},
        {"untextured items",
         R"(<base><SubRects><item><rect x1="1" y1="2" x2="3" y2="4"/>
            <map x1="9" y1="9" x2="9" y2="9"/></item><item><rect x1="5" y1="6" x2="7" y2="8"/></item>
            </SubRects></base>)",
         {{1, 2, 3, 4, 0, 0, 1, 1}, {5, 6, 7, 8, 0, 0, 1, 1}}},
        {"\"Maps\" all -1",
         R"(<base><Texture>ui\window</Texture>
            <Maps x1="-1" y1="-1" x2="-1" y2="-1"/></base>)",
         {}},
        {"a texture without any map", R"(<base><Texture>ui\window</Texture><SubRects/></base>)", {}},
        {"no texture and no items", "<base/>", {{W, W, W, W, 0, 0, 1, 1}}},
        {"a texture the manager lacks",
         R"(<base><Texture>lost</Texture>
            <Maps x1="10" y1="20" x2="30" y2="40"/></base>)",
         {{W, W, W, W, 0, 0, 1, 1}}},
        {"a texture of no size",
         R"(<base><Texture>ui\empty</Texture>
            <Maps x1="10" y1="20" x2="30" y2="40"/></base>)",
         {{W, W, W, W, 0, 0, 1, 1}}},
        {"tiles cut at the area's edge",
         R"(<base><Texture>ui\tiles</Texture><TileRects><item>
            <rect x1="0" y1="0" x2="100" y2="10"/><tile x="32" y="10"/><map x1="0" y1="0" x2="32" y2="10"/>
            </item></TileRects></base>)",
         {{0, 0, 32, 10, 0.5f / 64, 0.5f / 16, 32.5f / 64, 10.5f / 16},
          {32, 0, 64, 10, 0.5f / 64, 0.5f / 16, 32.5f / 64, 10.5f / 16},
          {64, 0, 96, 10, 0.5f / 64, 0.5f / 16, 32.5f / 64, 10.5f / 16},
          {96, 0, 100, 10, 0.5f / 64, 0.5f / 16, ((100.0f - 96) / 32 * 32 + 0.5f) / 64, 10.5f / 16}}},
        {"rows cut at the bottom, starting at whole points",
         R"(<base><Texture>ui\tiles</Texture>
            <TileRects><item><rect x1="2.5" y1="0.75" x2="10" y2="12"/><tile x="8" y="8"/>
            <map x1="4" y1="2" x2="8" y2="8"/></item></TileRects></base>)",
         {{2, 0, 10, 8, 4.5f / 64, 2.5f / 16, 12.5f / 64, 10.5f / 16},
          {2, 8, 10, 12, 4.5f / 64, 2.5f / 16, 12.5f / 64, (4.0f / 8 * 8 + 2 + 0.5f) / 16}}},
        {"a tile size of 0",
         R"(<base><Texture>ui\tiles</Texture><TileRects><item>
            <rect x1="0" y1="0" x2="100" y2="10"/><tile x="0" y="10"/><map x1="0" y1="0" x2="32" y2="10"/>
            </item></TileRects></base>)",
         {}},
        {"a tile below one point",
         R"(<base><Texture>ui\tiles</Texture><TileRects><item>
            <rect x1="0" y1="0" x2="100" y2="10"/><tile x="32" y="0.5"/></item></TileRects></base>)",
         {}},
        {"untextured tiles",
         R"(<base><SubRects><item><rect x1="1" y1="1" x2="2" y2="2"/></item></SubRects>
            <TileRects><item><rect x1="0" y1="0" x2="100" y2="10"/><tile x="0" y="0"/></item></TileRects></base>)",
         {{1, 1, 2, 2, 0, 0, 1, 1}, {0, 0, 100, 10, 0, 0, 1, 1}}},
    };
    // Tile areas begin at whole points, so 2.5 and 0.75 become 2 and 0; the far edge 12 leaves the
    // second row 4 of 8 points high, with 4 of its 8 texels. A tile size below 1 gives no
    // rectangles when textured, but without a texture the size is not used and the area becomes
    // one rectangle.
    for (const SSubStateCase& tested : cases) {
        SCOPED_TRACE(tested.what);
        const CUIWindowSubState subState = ReadSubState(tested.xml);
        ASSERT_EQ(subState.subRects.size(), tested.subRects.size());
        for (size_t i = 0; i < tested.subRects.size(); ++i)
            ExpectSubRect(subState.subRects[i], tested.subRects[i]);
    }
}

TEST_F(CWindowStateTest, DamagedTileAreasStopAtTheirLimit) {
    // The first item alone asks for 1e6 by 1e6 tiles. The limit of 65,536 holds for the whole
    // sub-state, as the three items together reach exactly that number.
    const CUIWindowSubState subState = ReadSubState(R"(<base><Texture>ui\tiles</Texture><TileRects>
        <item><rect x1="0" y1="0" x2="1e6" y2="1e6"/><tile x="1" y="1"/></item>
        <item><rect x1="0" y1="0" x2="1e6" y2="1e6"/><tile x="1" y="1"/></item>
        <item><rect x1="3e38" y1="0" x2="inf" y2="1"/><tile x="1" y="1"/></item></TileRects></base>)");
    EXPECT_EQ(subState.subRects.size(), 65536u);
    // At 1e30 neighbouring floats lie far more than 1 apart, so adding the tile width changes
    // nothing, and a loop waiting to pass the far edge would not end. The check sets an upper
    // bound because the exact number of rectangles does not matter.
    const CUIWindowSubState far = ReadSubState(R"(<base><Texture>ui\tiles</Texture><TileRects>
        <item><rect x1="1e30" y1="0" x2="3e38" y2="1"/><tile x="1" y="1"/></item></TileRects></base>)");
    EXPECT_LE(far.subRects.size(), 65536u) << "rows and columns end where floats no longer step";
}

TEST_F(CWindowStateTest, SubStatesReadColoursTextureAndMask) {
    // Colours are written as signed numbers: -16711936 has the bits of 0xFF00FF00.
    CUIWindowSubState subState = ReadSubState(R"(<base Color="-16711936" Specular="255" TextColor="7">
        <Texture>ui\window</Texture><Mask>ui\mask</Mask></base>)");
    EXPECT_EQ(subState.Color, 0xFF00FF00u);
    EXPECT_EQ(subState.Specular, 255u);
    EXPECT_EQ(subState.TextColor, 7u);
    EXPECT_EQ(subState.texture.Get(), Texture("ui\\window"));
    EXPECT_EQ(subState.mask.Get(), pMask);

    // An unknown mask gives null. The text colour of 0 is the value a window later replaces with
    // its own.
    const CUIWindowSubState defaults = ReadSubState(R"(<base><Mask>unknown</Mask></base>)");
    EXPECT_EQ(defaults.Color, 0xFFFFFFFFu);
    EXPECT_EQ(defaults.Specular, 0xFF000000u);
    EXPECT_EQ(defaults.TextColor, 0u);
    EXPECT_EQ(defaults.texture.Get(), nullptr);
    EXPECT_EQ(defaults.mask.Get(), nullptr);
}

TEST_F(CWindowStateTest, SubStatesWriteNamesWithoutExtensionsAndTilesAsRectangles) {
    // Tiles are flattened when read, so the file written holds them as plain SubRects; the 4 by 10
    // remainder appears as a rectangle from 96 to 100 with a map 4 wide.
    CUIWindowSubState tiled = ReadSubState(R"(<base><Texture>ui\window</Texture><Mask>ui\mask</Mask>
        <TileRects><item><rect x1="0" y1="0" x2="100" y2="10"/><tile x="32" y="10"/>
        <map x1="0" y1="0" x2="32" y2="10"/></item></TileRects></base>)");
    const std::string written = WriteTree([&](IDataTree* tree) { tiled.SerializeTree(tree); });
    EXPECT_NE(written.find(R"(<Texture>textures\ui\window</Texture>)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(<Mask>masks\ui\mask</Mask>)"), std::string::npos) << written;
    EXPECT_EQ(written.find("TileRects"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(<rect x1="96" y1="0" x2="100" y2="10"/><map x1="0" y1="0" x2="4" y2="10"/>)"),
              std::string::npos)
        << written;

    // Read back under the manager's name, the tiles come back as they were.
    AddTexture("textures\\ui\\window", "textures\\ui\\window.dds", 128, 64);
    const CUIWindowSubState reread = ReadSubState(written);
    ASSERT_EQ(reread.subRects.size(), tiled.subRects.size());
    for (size_t i = 0; i < tiled.subRects.size(); ++i)
        ExpectSubRect(reread.subRects[i], tiled.subRects[i]);

    CUIWindowSubState plain;
    plain.texture = Texture("ui\\tiles");
    // The map is recovered by the reverse sum: 8.5 / 64 of a texture 64 wide is 8.5, which leaves
    // 8 texels.
    plain.subRects = {{1, 2, 3, 4, 0.5f / 64, 0.5f / 16, 8.5f / 64, 4.5f / 16}};
    const std::string plainText = WriteTree([&](IDataTree* tree) { plain.SerializeTree(tree); });
    EXPECT_NE(plainText.find("<Texture>tiles</Texture>"), std::string::npos) << plainText;
    EXPECT_NE(plainText.find(R"(<map x1="0" y1="0" x2="8" y2="4"/>)"), std::string::npos) << plainText;
    EXPECT_EQ(plainText.find("Mask"), std::string::npos) << plainText;

    // Without a texture there is no size to count texels with, so the map is written as 0 to 1
    // whatever the record holds.
    plain.texture.Reset();
    const std::string untextured = WriteTree([&](IDataTree* tree) { plain.SerializeTree(tree); });
    EXPECT_EQ(untextured.find("Texture"), std::string::npos) << untextured;
    EXPECT_NE(untextured.find(R"(<map x1="0" y1="0" x2="1" y2="1"/>)"), std::string::npos) << untextured;
}

// Null either when there is no text object or when that object has no text set. A std::wstring may
// not be built from null, so a caller has to know that a text is there.
const wchar_t* TextOf(const CWindowState& state) {
    IText* text = state.text ? state.text->GetText() : nullptr;
    return text != nullptr ? text->GetText() : nullptr;
}

// A key can name a string in the table or a text such as a dialog. When it names neither, or is
// empty, the state gets a new empty text, so the text object still has something to read.
TEST_F(CWindowStateTest, BuildTextTakesTheKeysStringThenItsTextThenAnEmptyString) {
    IText* string = oManagers.pTexts->AddString("k", L"from the table");
    IText* dialog = oManagers.pTexts->AddText("dialogs\\intro", L"from the dialog");
    struct SCase {
        const char* key;
        IText* expected;
    };
    for (const SCase& tested : {SCase{"k", string}, SCase{"dialogs\\intro", dialog}, SCase{"", nullptr},
                                SCase{"missing", nullptr}}) {
        SCOPED_TRACE(tested.key);
        CWindowState state;
        state.TextKey = tested.key;
        state.BuildText();
        ASSERT_TRUE(state.text);
        IText* text = state.text->GetText();
        ASSERT_NE(text, nullptr);
        if (tested.expected != nullptr) {
            EXPECT_EQ(text, tested.expected);
        } else {
            EXPECT_EQ(std::wstring(text->GetText()), L"");
            EXPECT_EQ(text->GetRefCount(), 1u) << "a new string, held by the text object alone";
        }
        IGFXText* first = state.text;
        // The first object is kept alive over the second build. Were it freed, the new object
        // could be placed at the same address and the pointers would compare equal. The release
        // below gives back the same kind and amount.
        first->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
        state.BuildText();
        EXPECT_NE(state.text.Get(), first) << "a new text object each time";
        first->Release(REF_ORDINARY, REF_MASK_ORDINARY);
    }
}

TEST_F(CWindowStateTest, StatesReadTheirAppearancesAndStringsAndBuildTheirText) {
    oManagers.pTexts->AddString("ok", L"OK");
    CWindowState state;
    ReadTree(R"(<base><AppearanceNormal Color="1"/><AppearanceHighlighted Color="2"/>
        <AppearancePushed Color="3"/><AppearanceDisabled Color="4"><Texture>ui\window</Texture></AppearanceDisabled>
        <PushSound>push</PushSound><ClickSound>click</ClickSound><ToolTip>tip</ToolTip><TextKey>ok</TextKey></base>)",
             [&](IDataTree* tree) { state.SerializeTree(tree); });
    // Colours 1 to 4 follow the order normal, highlighted, pushed, disabled, so this also ties
    // each element name to its index.
    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i)
        EXPECT_EQ(state.subStates[i].Color, static_cast<DWORD>(i + 1));
    EXPECT_EQ(state.subStates[UI_APPEARANCE_DISABLED].texture.Get(), Texture("ui\\window"));
    EXPECT_EQ(state.PushSound, "push");
    EXPECT_EQ(state.ClickSound, "click");
    EXPECT_EQ(state.ToolTip, "tip");
    EXPECT_EQ(state.TextKey, "ok");
    ASSERT_NE(TextOf(state), nullptr);
    EXPECT_EQ(std::wstring(TextOf(state)), L"OK");
    // Reading keeps the tooltip as a key; the window turns it into a text when it sets up its
    // texts.
    EXPECT_EQ(state.toolTipText.Get(), nullptr);

    const std::string written = WriteTree([&](IDataTree* tree) { state.SerializeTree(tree); });
    CWindowState reread;
    ReadTree(written, [&](IDataTree* tree) { reread.SerializeTree(tree); });
    EXPECT_EQ(reread.subStates[UI_APPEARANCE_PUSHED].Color, 3u);
    EXPECT_EQ(reread.PushSound, "push");
    EXPECT_EQ(reread.ToolTip, "tip");
    EXPECT_EQ(reread.TextKey, "ok");
}

// A sub-state with every field set; its texture and mask carry tags.
CUIWindowSubState FullSubState(CFakeTexture* texture, CFakeMask* mask) {
    CUIWindowSubState subState;
    subState.Color = 0x11223344;
    subState.Specular = 0x55667788;
    subState.TextColor = 0x99AABBCC;
    subState.texture = texture;
    subState.mask = mask;
    subState.subRects = {{1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f}, {5, 6, 7, 8, 0.5f, 0.6f, 0.7f, 0.8f}};
    return subState;
}

// Leaves out texture and mask: after a load they are new objects with other addresses, so a test
// compares them in its own way.
void ExpectSameLook(const CUIWindowSubState& actual, const CUIWindowSubState& expected) {
    EXPECT_EQ(actual.Color, expected.Color);
    EXPECT_EQ(actual.Specular, expected.Specular);
    EXPECT_EQ(actual.TextColor, expected.TextColor);
    ASSERT_EQ(actual.subRects.size(), expected.subRects.size());
    for (size_t i = 0; i < expected.subRects.size(); ++i)
        ExpectSubRect(actual.subRects[i], expected.subRects[i]);
}

TEST_F(CWindowStateTest, StatesComeBackFromSavedGamesWithSharedObjectsOnce) {
    CFakeTexture* texture = AddTexture("ui\\tagged", "tagged", 32, 32);
    // Tags tell objects apart after loading, when addresses no longer do.
    texture->nTag = 41;
    pMask->nTag = 42;
    CWindowState state;
    for (CUIWindowSubState& subState : state.subStates)
        subState = FullSubState(texture, pMask);
    // One look without a texture shows that null survives the save beside looks that share one.
    state.subStates[UI_APPEARANCE_DISABLED].texture.Reset();
    state.PushSound = "push";
    state.ClickSound = "click";
    state.TextKey = "key";
    state.ToolTip = "tip";
    CRefPtr<CFixedWidthGFXText> text = new CFixedWidthGFXText;
    text->nTag = 43;
    state.text = text.Get();
    CRefPtr<CFakeText> toolTip = new CFakeText;
    toolTip->nTag = 44;
    state.toolTipText = toolTip.Get();

    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            state.Serialize(saver);
            saver->FinishChunk();
        },
        pFactory);
    CWindowState loaded;
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    loaded.Serialize(reader);
    reader->FinishChunk();

    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i)
        ExpectSameLook(loaded.subStates[i], state.subStates[i]);
    auto* loadedTexture = dynamic_cast<CFakeTexture*>(loaded.subStates[0].texture.Get());
    ASSERT_NE(loadedTexture, nullptr);
    EXPECT_NE(loadedTexture, texture);
    EXPECT_EQ(loadedTexture->nTag, 41);
    for (int i = 1; i < UI_APPEARANCE_DISABLED; ++i)
        EXPECT_EQ(loaded.subStates[i].texture.Get(), loadedTexture) << "one object for one saved texture";
    EXPECT_EQ(loaded.subStates[UI_APPEARANCE_DISABLED].texture.Get(), nullptr);
    auto* loadedMask = dynamic_cast<CFakeMask*>(loaded.subStates[0].mask.Get());
    ASSERT_NE(loadedMask, nullptr);
    EXPECT_EQ(loadedMask->nTag, 42);
    EXPECT_EQ(loaded.PushSound, "push");
    EXPECT_EQ(loaded.ClickSound, "click");
    EXPECT_EQ(loaded.TextKey, "key");
    EXPECT_EQ(loaded.ToolTip, "tip");
    auto* loadedText = dynamic_cast<CFixedWidthGFXText*>(loaded.text.Get());
    ASSERT_NE(loadedText, nullptr);
    EXPECT_EQ(loadedText->nTag, 43);
    auto* loadedToolTip = dynamic_cast<CFakeText*>(loaded.toolTipText.Get());
    ASSERT_NE(loadedToolTip, nullptr);
    EXPECT_EQ(loadedToolTip->nTag, 44);
}

// Pins the saved format, which a round trip cannot: 1 is the colour, 2 the specular colour, 4 the
// rectangles and 5 the text colour. Inside chunk 4, chunk 1 holds the count and chunk 2 the
// records of eight floats, in the order of the fields of a rectangle.
TEST_F(CWindowStateTest, SavedSubStatesKeepTheirChunkNumbers) {
    const Bytes rects = FloatBytes({1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f});
    const Bytes saved = SavedStream(Chunk(
        1, Concat({Chunk(1, Int32(0x01020304)), Chunk(2, Int32(0x05060708)),
                   Chunk(4, Concat({Chunk(1, Int32(1)), Chunk(2, rects)})), Chunk(5, Int32(0x090A0B0C))})));
    CUIWindowSubState subState;
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    subState.Serialize(reader);
    EXPECT_EQ(subState.Color, 0x01020304u);
    EXPECT_EQ(subState.Specular, 0x05060708u);
    EXPECT_EQ(subState.TextColor, 0x090A0B0Cu);
    ASSERT_EQ(subState.subRects.size(), 1u);
    ExpectSubRect(subState.subRects[0], {1, 2, 3, 4, 0.1f, 0.2f, 0.3f, 0.4f});
}

TEST_F(CWindowStateTest, ASavedRectangleCountReachesNoFurtherThanItsRecords) {
    const Bytes twoRects = FloatBytes({1, 2, 3, 4, 0, 0, 1, 1, 5, 6, 7, 8, 0, 0, 1, 1});
    struct SCase {
        const char* what;
        Bytes chunk;
        size_t expected;
    };
    // The result is the smaller of the count and the number of whole records, and a negative count
    // is 0. For half a record more, 64 + 16 bytes hold 2.5 records of 32 bytes, so 2 are read
    // though the count says 3. This keeps a damaged count from asking for memory or reading past
    // the chunk.
    const SCase cases[] = {
        {"a count beyond the records", Concat({Chunk(1, Int32(1000000)), Chunk(2, twoRects)}), 2},
        {"half a record more", Concat({Chunk(1, Int32(3)), Chunk(2, Concat({twoRects, Bytes(16, 0)}))}), 2},
        {"a negative count", Concat({Chunk(1, Int32(-5)), Chunk(2, twoRects)}), 0},
        {"no records", Chunk(1, Int32(7)), 0},
        {"fewer than stored", Concat({Chunk(1, Int32(1)), Chunk(2, twoRects)}), 1},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.what);
        CUIWindowSubState subState;
        // Five rectangles beforehand show that the list is replaced, not added to, even when
        // nothing is read.
        subState.subRects.resize(5);
        CRefPtr<IStructureSaver> reader = Open(SavedStream(Chunk(1, Chunk(4, tested.chunk))), pFactory);
        ASSERT_TRUE(reader->StartChunk(1));
        subState.Serialize(reader);
        EXPECT_EQ(subState.subRects.size(), tested.expected);
    }
}

// Stores the mask where the texture belongs and the texture where the mask belongs. Loading has to
// check an object's kind before keeping it, because using a mask through a texture pointer would
// be undefined. Both fields are set beforehand, so the nulls show that a wrong kind clears them.
TEST_F(CWindowStateTest, ASavedObjectOfAnotherKindIsNoTexture) {
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(1);
            saver->StartChunk(CUIWindowSubState::CHUNK_TEXTURE);
            saver->StoreObject(pMask);
            saver->FinishChunk();
            saver->StartChunk(CUIWindowSubState::CHUNK_MASK);
            saver->StoreObject(Texture("ui\\window"));
            saver->FinishChunk();
            saver->FinishChunk();
        },
        pFactory);
    CUIWindowSubState subState;
    subState.texture = Texture("ui\\window");
    subState.mask = pMask;
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    subState.Serialize(reader);
    EXPECT_EQ(subState.texture.Get(), nullptr);
    EXPECT_EQ(subState.mask.Get(), nullptr);
}

TEST_F(CWindowStateTest, CopyingIntoAnotherWindowTakesTheLookButNoManipulator) {
    CWindowState source;
    source.PushSound = "push";
    source.ClickSound = "click";
    source.TextKey = "k";
    source.ToolTip = "tip";
    oManagers.pTexts->AddString("k", L"copied");
    for (CUIWindowSubState& subState : source.subStates) {
        subState = FullSubState(AddTexture("ui\\copied", "copied", 8, 8), pMask);
        subState.manipulator = new CFakeManipulator;
    }
    source.manipulator = new CFakeManipulator;
    source.BuildText();
    source.toolTipText = new CFakeText;

    CWindowState target;
    // Builds a new text object from the copied key, so that font, colour and width can differ
    // between the two windows; textures and masks are shared.
    target.CopyFromOtherWindow(source);
    EXPECT_EQ(target.PushSound, "push");
    EXPECT_EQ(target.ClickSound, "click");
    EXPECT_EQ(target.TextKey, "k");
    EXPECT_EQ(target.ToolTip, "tip");
    EXPECT_EQ(target.manipulator.Get(), nullptr);
    for (int i = 0; i < UI_APPEARANCE_COUNT; ++i) {
        ExpectSameLook(target.subStates[i], source.subStates[i]);
        EXPECT_EQ(target.subStates[i].texture.Get(), source.subStates[i].texture.Get());
        EXPECT_EQ(target.subStates[i].mask.Get(), pMask);
        EXPECT_EQ(target.subStates[i].manipulator.Get(), nullptr);
    }
    ASSERT_TRUE(target.text);
    EXPECT_NE(target.text.Get(), source.text.Get());
    EXPECT_EQ(std::wstring(TextOf(target)), L"copied");
    EXPECT_EQ(target.toolTipText.Get(), nullptr) << "the window sets its tooltips up afterwards";

    // A whole copy takes everything but the manipulators, which target their
    // own records; moving and assigning leave every record its own.
    IManipulator* manipulator = source.manipulator;
    const uint32_t owned = static_cast<CFakeManipulator*>(manipulator)->GetRefCountWord();
    const CWindowState copy = source;
    EXPECT_EQ(copy.manipulator.Get(), nullptr);
    EXPECT_EQ(copy.subStates[1].manipulator.Get(), nullptr);
    EXPECT_EQ(static_cast<CFakeManipulator*>(manipulator)->GetRefCountWord(), owned);
    CWindowState assigned;
    // Taken before the assignment, so that the state has a manipulator of its own which assigning
    // must leave in place.
    IManipulator* own = assigned.GetManipulator();
    assigned = source;
    EXPECT_EQ(assigned.manipulator.Get(), own);
    EXPECT_EQ(assigned.PushSound, "push");
    // The manipulator stays behind in a move, since it points at the record it was made for and
    // not at the new one.
    const CWindowState moved = std::move(assigned);
    EXPECT_EQ(moved.manipulator.Get(), nullptr);
    EXPECT_EQ(assigned.manipulator.Get(), own);
    // Here the text objects are shared, in contrast to CopyFromOtherWindow, which builds a new
    // one.
    EXPECT_EQ(copy.text.Get(), source.text.Get());
    EXPECT_EQ(copy.toolTipText.Get(), source.toolTipText.Get());
}

// Pointers to a state and its looks have to stay valid while the list grows, as manipulators
// target the records they belong to. A std::vector would normally move its elements when resized
// from 1 to 1,000, so the container must be one that keeps addresses.
TEST_F(CWindowStateTest, GrowingAWindowsStatesMovesNoState) {
    CWindowStates states(1);
    const CWindowState* first = &states[0];
    const CUIWindowSubState* appearance = &states[0].subStates[UI_APPEARANCE_PUSHED];
    states.resize(1000);
    EXPECT_EQ(&states[0], first);
    EXPECT_EQ(&states[0].subStates[UI_APPEARANCE_PUSHED], appearance);
}

}  // namespace
