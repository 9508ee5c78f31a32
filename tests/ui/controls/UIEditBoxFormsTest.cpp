// The edit box in screen files and saved games: the settings a screen file
// gives, the chunks a saved game holds (the text as UTF-16), a box that
// comes back whole through the real saver, states that get texts of their
// own, and damaged saves that read without harm.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/controls/EditBoxTestSupport.h"
#include "ui/window/ElementClasses.h"

namespace {

// Every field of the box that either form carries.
std::vector<int64_t> EditBoxSettings(CTestEditBox* box) {
    // The element ID comes first, then the ten settings in the order of the literal list in the
    // first test. The values are 64 bits wide, so a colour such as 0xFF00FF00 stays positive when
    // lists are compared.
    return {box->GetElementID(),  box->nLastAnim,        box->bShowCursor,     box->bFocus,
            box->nSelColor,       box->bTextScroll,      box->bNumericMode,    box->nMaxLength,
            box->bGameSpySymbols, box->bFileNameSymbols, box->bLocalPlayerName};
}
// The order is cursor, selection begin, selection end, anchor and first visible character. An
// untouched box gives 0, -1, -1, -1, 0.
std::vector<int64_t> Positions(CTestEditBox* box) {
    return {box->GetCursor(), box->Selection()[0], box->Selection()[1], box->nSelAnchor, box->nFirstVisible};
}

class UIEditBoxFormsTest : public CEditBoxFixture {
protected:
    // A box with every field unlike its default.
    CTestEditBox* NewSetBox() {
        // A width of 42 leaves room for five characters, so the longer text below has to scroll
        // and the first visible character gets a value other than 0.
        CTestEditBox* box = NewBox({0, 0, 42, 20});
        box->nLastAnim = 1234;
        box->bShowCursor = true;
        box->bFocus = true;
        box->nSelColor = 0xFF00FF00;
        box->bTextScroll = true;
        box->bNumericMode = true;
        box->nMaxLength = 12;
        box->bGameSpySymbols = true;
        box->bFileNameSymbols = true;
        box->bLocalPlayerName = true;
        // These are nine characters, one of them beyond 16 bits. Given this way the text passes no
        // filter, so letters get in although the numeric mode is on.
        box->SetStateText(0, L"h\xE9\x1F600 there");
        // Key 35 is End. It puts the end of the nine characters into view: the view starts at 4
        // and the cursor stands 5 into it.
        box->OnKey(0, 35, true, 0);
        // The selection has to follow the key, because End clears whatever is selected.
        box->SetSelection(2, 5);
        box->nSelAnchor = 5;
        return box;
    }
};

TEST_F(UIEditBoxFormsTest, AScreenFileBringsTheTenSettingsAndWritesThemAgain) {
    CTestEditBox* box = NewBox();
    ReadTree(R"(<base ElementID="4" LastAnim="1234" ShowCursor="1" Focus="1" SelColor="305419896")"
             R"( TextScroll="1" NumericMode="1" MaxLength="12" GameSpySymbols="1" FileNameSymbols="1")"
             R"( LocalPlayerName="1"/>)",
             [&](IDataTree* tree) { box->SerializeTree(tree); });
    // The colour is written in decimal in the file: 305419896 is 0x12345678.
    EXPECT_EQ(EditBoxSettings(box), (std::vector<int64_t>{4, 1234, 1, 1, 0x12345678, 1, 1, 12, 1, 1, 1}));

    CTestEditBox* set = NewSetBox();
    // The box is written to a string and read into a second box, so both directions of the same
    // SerializeTree are compared with each other and not just with a fixed form.
    const std::string written = WriteTree([&](IDataTree* tree) { set->SerializeTree(tree); });
    EXPECT_EQ(written.find("there"), std::string::npos) << "the text is not a setting";
    CTestEditBox* again = NewBox();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(EditBoxSettings(again), EditBoxSettings(set)) << written;
    EXPECT_EQ(again->GetText(), L"");
    // Cursor, selection and view stay at the values of a new box, because a screen file carries
    // settings and no editing state.
    EXPECT_EQ(Positions(again), (std::vector<int64_t>{0, -1, -1, -1, 0}));
}

TEST_F(UIEditBoxFormsTest, AKeyAbsentFromAScreenFileKeepsItsValue) {
    CTestEditBox* box = NewSetBox();
    const std::vector<int64_t> before = EditBoxSettings(box);
    // The tree has no keys at all. The box was filled with values unlike the defaults, so a read
    // that reset a missing key would show up here.
    ReadTree("<base/>", [&](IDataTree* tree) { box->SerializeTree(tree); });
    EXPECT_EQ(EditBoxSettings(box), before);
}

// A state's text named by key is the text manager's shared text; typing
// into the box must not change it for every window that shows it.
TEST_F(UIEditBoxFormsTest, AfterAScreenFileEveryStateHasANewTextOfItsOwn) {
    // The shared text has to exist before the tree is read, since the states below name it by its
    // key.
    IText* shared = oManagers.pTexts->AddText("shared", L"Shared");
    CTestEditBox* box = NewBox();
    ReadTree(R"(<base><States><item><TextKey>shared</TextKey></item>)"
             R"(<item><TextKey>shared</TextKey></item></States></base>)",
             [&](IDataTree* tree) { box->SerializeTree(tree); });
    ASSERT_EQ(box->vStates.size(), 2u);
    IText* first = box->vStates[0].text->GetText();
    IText* second = box->vStates[1].text->GetText();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Three comparisons are needed: neither state may keep the shared text, and the two states may
    // not share one new text between them.
    EXPECT_NE(first, shared);
    EXPECT_NE(second, shared);
    EXPECT_NE(first, second);
    // The new text starts empty. It is not a copy of the shared text.
    EXPECT_EQ(std::wstring(first->GetText()), L"");

    // Typing shows the separation at work: the x reaches state 0, while the shared text and state
    // 1 stay as they were.
    box->OnKey('x', 0, true, 0);
    EXPECT_EQ(std::wstring(shared->GetText()), L"Shared");
    EXPECT_EQ(std::wstring(box->GetStateText(0)), L"x");
    EXPECT_EQ(std::wstring(box->GetStateText(1)), L"");
}

TEST_F(UIEditBoxFormsTest, ASavedGameHoldsTheWindowThenOneChunkPerField) {
    CTestEditBox* box = NewSetBox();
    box->SetElementID(9);
    // The box is saved inside an outer chunk numbered 1, so the reader has to enter that chunk
    // before it can find the box's own.
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory);
    CRefPtr<IStructureSaver> reader = Open(saved, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    // The window's data lies in a chunk of its own, so its chunk numbers cannot clash with those
    // of the edit box. It has to be finished before the box's fields are looked up.
    ASSERT_TRUE(reader->StartChunk(CUIEditBox::CHUNK_WINDOW));
    int32_t elementID = 0;
    reader->DataChunk(CSimpleWindow::CHUNK_ELEMENT_ID, &elementID, sizeof(elementID));
    EXPECT_EQ(elementID, 9);
    reader->FinishChunk();
    // The cursor is saved relative to the view: 4 + 5 = 9 is the end of the text. The selection is
    // counted from the start of the text instead.
    const struct {
        uint8_t chunk;
        int32_t value;
    } words[] = {
        {CUIEditBox::CHUNK_LAST_ANIM, 1234},
        {CUIEditBox::CHUNK_CURSOR, 5},
        {CUIEditBox::CHUNK_SEL_COLOR, static_cast<int32_t>(0xFF00FF00)},
        {CUIEditBox::CHUNK_SEL_BEGIN, 2},
        {CUIEditBox::CHUNK_SEL_END, 5},
        {CUIEditBox::CHUNK_SEL_ANCHOR, 5},
        {CUIEditBox::CHUNK_FIRST_VISIBLE, 4},
        {CUIEditBox::CHUNK_MAX_LENGTH, 12},
    };
    for (const auto& word : words) {
        SCOPED_TRACE(static_cast<int>(word.chunk));
        // The value starts at 0, which no row expects, so a chunk that was not read fails the
        // comparison.
        int32_t value = 0;
        EXPECT_EQ(reader->GetChunkLength(word.chunk), 4);
        reader->DataChunk(word.chunk, &value, sizeof(value));
        EXPECT_EQ(value, word.value);
    }
    // Flags take one byte each, unlike the four bytes of the numbers above. The set box has all
    // seven turned on.
    for (const uint8_t flag :
         {CUIEditBox::CHUNK_SHOW_CURSOR, CUIEditBox::CHUNK_FOCUS, CUIEditBox::CHUNK_TEXT_SCROLL,
          CUIEditBox::CHUNK_NUMERIC_MODE, CUIEditBox::CHUNK_GAME_SPY_SYMBOLS,
          CUIEditBox::CHUNK_FILE_NAME_SYMBOLS, CUIEditBox::CHUNK_LOCAL_PLAYER_NAME}) {
        SCOPED_TRACE(static_cast<int>(flag));
        uint8_t value = 0;
        EXPECT_EQ(reader->GetChunkLength(flag), 1);
        reader->DataChunk(flag, &value, sizeof(value));
        EXPECT_EQ(value, 1);
    }
    // The smiling face lies beyond 16 bits: two UTF-16 units.
    ASSERT_TRUE(reader->StartChunk(CUIEditBox::CHUNK_TEXT));
    // Inside the text chunk, chunk 1 holds the number of UTF-16 units and chunk 2 the units
    // themselves. Nine characters give ten units, because one of them needs a pair.
    int32_t length = 0;
    reader->DataChunk(1, &length, sizeof(length));
    EXPECT_EQ(length, 10);
    Bytes characters(20);
    // The length is asserted before the read, so that twenty bytes are known to be there for the
    // buffer of twenty.
    ASSERT_EQ(reader->GetChunkLength(2), 20);
    reader->DataChunk(2, characters.data(), 20);
    // Units are stored low byte first. For 0x1F600 the rest after 0x10000 is 0xF600: its upper ten
    // bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    EXPECT_EQ(Bytes(characters.begin(), characters.begin() + 8),
              (Bytes{'h', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}));
    reader->FinishChunk();
}

TEST_F(UIEditBoxFormsTest, EveryFieldComesBackFromASavedGame) {
    CTestEditBox* box = NewSetBox();
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory);
    CTestEditBox* read = NewBox();
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { read->Serialize(saver); }, pFactory));
    // The saved form carries more than the screen form: settings, positions and text all have to
    // match, including the character that was split into two units.
    EXPECT_EQ(EditBoxSettings(read), EditBoxSettings(box));
    EXPECT_EQ(Positions(read), Positions(box));
    EXPECT_EQ(read->GetText(), box->GetText());
}

// Made by the factory and read back by the saver, which makes it again by
// its class.
TEST_F(UIEditBoxFormsTest, ASavedBoxComesBackWithItsTextAndNewTextsForItsStates) {
    IText* shared = oManagers.pTexts->AddText("shared", L"Shared");
    IUIEditBox* box = CreateCommonObject<IUIEditBox>(CLASS_ID_UI_EDIT_BOX);
    ASSERT_NE(box, nullptr);
    vHeld.emplace_back(box);
    ReadTree(
        R"(<base TextScroll="1"><WindowSize x="42" y="20"/><States><item><TextKey>shared</TextKey></item>)"
        R"(<item><TextKey>shared</TextKey></item></States></base>)",
        [&](IDataTree* tree) { box->SerializeTree(tree); });
    // The box needs its place on the screen before End is pressed, because its width of 42 decides
    // how far the view scrolls.
    box->Reposition(&SCREEN);
    box->SetStateText(1, L"other");
    box->SetStateText(0, L"a saved line");
    // End leaves the twelve characters with the view at 7 and the cursor 5 into it. The visible
    // part is " line", which the loaded box has to show again.
    box->OnKey(0, 35, true, 0);
    box->SetSelection(2, 6);

    // StoreObject saves the object together with its class, unlike the Serialize calls above,
    // which need a box that already exists.
    const Bytes bytes = SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(box); }, pFactory);
    CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
    ASSERT_TRUE(reader->StartChunk(1));
    IUIElement* element = AsUIElement(reader->LoadObject());
    reader->FinishChunk();
    ASSERT_NE(element, nullptr);
    vHeld.emplace_back(element);
    auto* loaded = dynamic_cast<IUIEditBox*>(element);
    ASSERT_NE(loaded, nullptr);
    // The loaded box has to be a second object. Were it the same one, the comparisons below would
    // prove nothing about the saved bytes.
    ASSERT_NE(loaded, box);
    auto* loadedBox = dynamic_cast<CUIEditBox*>(loaded);
    EXPECT_EQ(loadedBox->GetText(), L"a saved line");
    EXPECT_EQ(loaded->GetCursor(), 5);
    int begin = 0;
    int end = 0;
    loaded->GetSelection(&begin, &end);
    EXPECT_EQ(std::vector<int>({begin, end}), std::vector<int>({2, 6}));
    // The states' text objects are read after the box: the box gives its
    // own at the first frame.
    const unsigned frame = 0;
    // This first update is what puts the box's own texts into its states, so it has to come before
    // the state texts are read.
    loaded->Update(&frame);
    EXPECT_EQ(std::wstring(loaded->GetStateText(0)), L" line") << "the view shows";
    EXPECT_EQ(std::wstring(loaded->GetStateText(1)), L"") << "a new text, not the one saved";

    // End clears the loaded selection from 2 to 6. Without it, the exclamation mark would replace
    // those characters and not follow the text.
    loaded->OnKey(0, 35, true, 0);
    loaded->OnKey('!', 0, true, 0);
    EXPECT_EQ(loadedBox->GetText(), L"a saved line!");
    // The text now has thirteen characters and five fit, so the view moves on from 7 to 8 and the
    // blank drops out on the left.
    EXPECT_EQ(std::wstring(loaded->GetStateText(0)), L"line!");
    EXPECT_EQ(std::wstring(loaded->GetStateText(1)), L"") << "each state has a text of its own";
    EXPECT_EQ(std::wstring(shared->GetText()), L"Shared");
}

// Lengths and counts are taken no further than their chunks; positions are
// kept and used inside the text.
TEST_F(UIEditBoxFormsTest, ADamagedSaveReadsWithoutHarm) {
    // The text claims a billion units but brings four bytes, which gives two characters. The
    // cursor has three bytes where four belong, and the scroll flag has two where one belongs. The
    // positions are of the right size but far outside the text, and the window's list of states is
    // empty.
    const Bytes damaged =
        SavedStream(Chunk(1, Concat({
                                 Chunk(CUIEditBox::CHUNK_WINDOW, Chunk(CSimpleWindow::CHUNK_STATES, {})),
                                 CountedForm(CUIEditBox::CHUNK_TEXT, 1000000000, {'a', 0, 'b', 0}),
                                 Chunk(CUIEditBox::CHUNK_CURSOR, {1, 2, 3}),
                                 Chunk(CUIEditBox::CHUNK_FIRST_VISIBLE, Int32(INT_MAX)),
                                 Chunk(CUIEditBox::CHUNK_SEL_BEGIN, Int32(INT_MIN)),
                                 Chunk(CUIEditBox::CHUNK_SEL_END, Int32(INT_MAX)),
                                 Chunk(CUIEditBox::CHUNK_SEL_ANCHOR, Int32(-77)),
                                 Chunk(CUIEditBox::CHUNK_MAX_LENGTH, Int32(5)),
                                 Chunk(CUIEditBox::CHUNK_TEXT_SCROLL, {1, 2}),
                             })));
    CTestEditBox* box = NewBox();
    // The cursor gets a value other than 0 beforehand, so that a refused chunk can be told from
    // one read as zero.
    box->SetCursor(1);
    ASSERT_TRUE(InChunkOne(
        damaged, [&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory));
    EXPECT_EQ(box->GetText(), L"ab");
    EXPECT_EQ(box->GetCursor(), 1) << "a chunk of the wrong size is not taken";
    EXPECT_FALSE(box->bTextScroll);
    // The view's start is of the right size, so it is stored as it came. It is brought into the
    // text only where it is used.
    EXPECT_EQ(box->nFirstVisible, INT_MAX);
    ASSERT_EQ(box->vStates.size(), 1u) << "a window keeps a state";

    CRecordingVisitor visitor;
    box->bFocus = box->bShowCursor = true;
    // Drawing comes first, while the extreme positions are still in place. It has no result to
    // compare and only has to return.
    box->Visit(&visitor);
    const CVec2 point = {30, 10};
    box->OnMouseMove(&point, 1);
    // The press replaces the damaged cursor and selection with a place in the text. The point lies
    // to the right of both characters, so that place is their end.
    box->OnButtonDown(&point, 1);
    box->OnKey('x', 0, true, 0);
    EXPECT_EQ(box->GetText(), L"abx") << "typed where the press put the cursor: behind the text";
    // Key 8 is Backspace, and it takes the x away again.
    box->OnKey(0, 8, true, 0);
    EXPECT_EQ(box->GetText(), L"ab");
}

}  // namespace
