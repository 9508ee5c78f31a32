// The colour text scroll: entries stacked below each other with the view on
// the newest, the text rectangle they wrap in, what the log hands the
// drawing visitor, and its screen-file and saved forms.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIColorTextScroll.h"
#include "ui/scroll/UIColorTextScroll.h"
#include "ui/window/ElementClasses.h"

namespace {

// Checks a scrolling log of coloured entries by adding text and reading back both the protected
// state and what a recording visitor was given to draw. AddEntry wraps a header and a body to the
// current text rectangle, stacks the entry at the running height and moves the scroll offset so
// that the newest is in view; Visit then draws at top plus offset. Placement therefore has to come
// before the first entry. The later tests pass the settings and colour pairs through screen files
// and saved games, and single entries through the saver. This class opens the protected members to
// the tests.
class CExposedColorTextScroll : public CUIColorTextScroll {
public:
    using CUIColorTextScroll::bSBVisible;
    using CUIColorTextScroll::nBottomSpace;
    using CUIColorTextScroll::nLeftSpace;
    using CUIColorTextScroll::nRightSpace;
    using CUIColorTextScroll::nRunningHeight;
    using CUIColorTextScroll::nScrollBarWidth;
    using CUIColorTextScroll::nScrollOffset;
    using CUIColorTextScroll::nTopSpace;
    using CUIColorTextScroll::nVisibleFlag;
    using CUIColorTextScroll::vColors;
    using CUIColorTextScroll::vEntries;
    using CUIColorTextScroll::vStates;
};

using CTestScroll = CTUIContainerBridge<IUIContainer, CExposedColorTextScroll>;
using CPair = CUIColorTextScroll::SColorPair;

// Expected heights are multiples of this: two wrapped lines make an entry 40 high.
constexpr int LINE_SPACING = 20;
// Less the default margins (4 left and right), a window 88 wide without a
// scroll bar wraps at 80 pixels: 10 characters a line.
constexpr CVec2 WINDOW_SIZE = {88, 50};
// The window's 88 x 50 less 4 on the left and right; the default top and bottom margins take
// nothing, so the view is 50 high.
constexpr CTRect<float> LOG_TEXT_RECT = {4, 0, 84, 50};
// The first colour of a pair goes to the header and the second to the body; an entry picks its
// pair by index.
const CPair PAIRS[] = {{0xFF0000FF, 0xFF00FF00}, {0xFFFF0000, 0xFF808080}};

// Fixes the line spacing, so that entry heights and scroll offsets can be worked out by hand.
class CSpacedFont : public CNullGFXFont {
public:
    int GetLineSpacing() override { return LINE_SPACING; }
};

// A child that leaves a mark among the drawn texts.
class CLogMarkingWindow : public CSimpleWindow {
public:
    // Passed where the flags go; the log's own texts use other values, so the child's call can be
    // told apart in the recorded list.
    static constexpr int MARK = -1;
    void Visit(IUIVisitor* visitor) override { visitor->DrawText(nullptr, &oScreenRect, 0, 0, MARK); }
};
using CLogMarkingChild = CTUIBridge<IUIElement, CLogMarkingWindow>;

// Flattens the pairs into one list that can be compared at once. Colours with the top bit set come
// out negative: 0xFF0000FF becomes -16776961.
std::vector<int> PairColors(const std::vector<CPair>& pairs) {
    std::vector<int> values;
    for (const CPair& pair : pairs) {
        values.push_back(static_cast<int>(pair.first));
        values.push_back(static_cast<int>(pair.second));
    }
    return values;
}

// Gives null for a null layout too, which lets the tests ask about a missing header or body
// without a check first.
CFixedWidthGFXText* Fake(IGFXText* layout) { return dynamic_cast<CFixedWidthGFXText*>(layout); }

// Starts each test with a placed, empty log that has two colour pairs. The font is registered
// under the name the log asks for when it lays out an entry, so it has to be there before any
// AddEntry.
class UIColorTextScrollTest : public CWindowFixture {
protected:
    UIColorTextScrollTest() {
        AddUIModuleClasses();
        oManagers.pFonts->mFonts["fonts\\medium"] = new CSpacedFont;
        pScroll = NewScroll();
        pScroll->vColors.assign(std::begin(PAIRS), std::end(PAIRS));
        Place(WINDOW_SIZE);
    }

    // Owned by the test.
    CTestScroll* NewScroll() {
        // vHeld owns the scroll and the caller gets a borrowed pointer, so pScroll may be pointed
        // at another scroll while the former one stays alive until the fixture goes.
        auto* scroll = new CTestScroll;
        vHeld.emplace_back(scroll);
        return scroll;
    }
    // SetPlacement stores the size and Reposition works out the screen rectangle from it; entries
    // added afterwards wrap to the new width.
    void Place(const CVec2& size) {
        const CVec2 position = {0, 0};
        pScroll->SetPlacement(&position, &size);
        pScroll->Reposition(&SCREEN);
    }
    // The vertical shifts of the texts in drawing order, as a visitor receives them. An entry with
    // both header and body adds two, so the callers use entries with one text.
    std::vector<int> DrawnOffsets() {
        CRecordingVisitor visitor;
        pScroll->Visit(&visitor);
        std::vector<int> offsets;
        for (const CRecordingVisitor::SText& text : visitor.vTexts)
            offsets.push_back(text.offset);
        return offsets;
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
    CTestScroll* pScroll = nullptr;
};

TEST_F(UIColorTextScrollTest, EntriesStackAndTheViewFollowsTheNewest) {
    // The range is the running height less the 50 of the view, and not below 0: 20 gives 0, 60
    // gives 10 and 80 gives 30. The scroll offset is its negative.
    const struct {
        const wchar_t* header;
        const wchar_t* body;
        int height;
        int top;
        int running;
        int range;
    } ENTRIES[] = {
        {nullptr, L"0123456789", 20, 0, 20, 0},              // fits: the view stays at the top
        {nullptr, L"01234567890123456789", 40, 20, 60, 10},  // two lines
        {L"Ann", nullptr, 20, 60, 80, 30},                   // a header alone: one line
        {nullptr, nullptr, 0, 80, 80, 30},                   // neither
    };
    for (const auto& tested : ENTRIES) {
        pScroll->AddEntry(tested.header, tested.body, 0);
        const CColorTextEntry& entry = *pScroll->vEntries.back();
        SCOPED_TRACE(entry.top);
        EXPECT_EQ(entry.height, tested.height);
        EXPECT_EQ(entry.top, tested.top);
        EXPECT_EQ(pScroll->nRunningHeight, tested.running);
        EXPECT_EQ(pScroll->nScrollOffset, -tested.range);
    }
    // The tops 0, 20 and 60 less 30. The fourth entry has no layout, so three offsets come from
    // four entries.
    EXPECT_EQ(DrawnOffsets(), (std::vector<int>{-30, -10, 30}))
        << "shifted up by 30; the empty entry draws nothing";
}

TEST_F(UIColorTextScrollTest, AHeadersWidthPlusTwentyIndentsItsBodysFirstLine) {
    // Four characters of 8 pixels plus 20 indent the body by 52. The 25 characters fill three
    // lines of ten, 60 high, with or without the header, so a header shares the body's first line
    // instead of adding one.
    const struct {
        const wchar_t* header;
        const wchar_t* body;
        int indent;
        int height;
    } CASES[] = {
        {L"Ann:", L"0123456789012345678901234", 4 * CFixedWidthGFXText::CHARACTER_WIDTH + 20, 60},
        {nullptr, L"0123456789012345678901234", 0, 60},
        {L"Ann:", nullptr, 4 * CFixedWidthGFXText::CHARACTER_WIDTH + 20, 20},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.header != nullptr ? "header" : "no header");
        pScroll->AddEntry(tested.header, tested.body, 1);
        const CColorTextEntry& entry = *pScroll->vEntries.back();
        EXPECT_EQ(entry.indent, tested.indent);
        EXPECT_EQ(entry.height, tested.height);
        EXPECT_EQ(entry.header, tested.header != nullptr ? tested.header : L"");
        EXPECT_EQ(entry.bodies, tested.body != nullptr ? std::vector<std::wstring>{tested.body}
                                                       : std::vector<std::wstring>{});
        // A layout exists just for the texts that were given; the null checks below depend on
        // that.
        CFixedWidthGFXText* header = Fake(entry.headerLayout);
        CFixedWidthGFXText* body = Fake(entry.bodyLayout);
        ASSERT_EQ(header != nullptr, tested.header != nullptr);
        ASSERT_EQ(body != nullptr, tested.body != nullptr);
        if (header != nullptr) {
            EXPECT_FALSE(header->bIndent);
            EXPECT_EQ(header->nWidth, 80);
            EXPECT_EQ(header->nColor, PAIRS[1].first);
            EXPECT_EQ(header->pFont.Get(), oManagers.pFonts->mFonts["fonts\\medium"].Get());
            EXPECT_EQ(header->pText.Get(), entry.headerText.Get());
        }
        if (body != nullptr) {
            // Indenting is switched on by a non-zero indent, so a body without a header starts at
            // the left edge.
            EXPECT_EQ(body->bIndent, tested.indent != 0);
            EXPECT_EQ(body->nIndent, tested.indent);
            EXPECT_EQ(body->nWidth, 80);
            EXPECT_EQ(body->nColor, PAIRS[1].second);
            EXPECT_EQ(body->pFont.Get(), oManagers.pFonts->mFonts["fonts\\medium"].Get());
            EXPECT_EQ(body->pText.Get(), entry.bodyText.Get());
        }
    }
    // One request for each layout made: two for the first case and one for each of the others.
    EXPECT_EQ(oManagers.pFonts->vAsked, std::vector<std::string>(4, "fonts\\medium"));
}

TEST_F(UIColorTextScrollTest, SetTextLeavesOneHeaderEntryAtTheTop) {
    // Fills the log well past the 50 high view, so that the offset is not 0 before the text is
    // set.
    for (int i = 0; i < 3; ++i)
        pScroll->AddEntry(L"Ann", L"01234567890123456789", 1);
    // State 3 is named, yet the text becomes a header in the colour of pair 0: the state number
    // does not choose the pair.
    pScroll->SetStateText(3, L"Log");
    ASSERT_EQ(pScroll->vEntries.size(), 1u);
    const CColorTextEntry& entry = *pScroll->vEntries[0];
    EXPECT_EQ(entry.top, 0);
    EXPECT_EQ(entry.header, L"Log");
    EXPECT_TRUE(entry.bodies.empty());
    EXPECT_EQ(entry.bodyLayout.Get(), nullptr);
    EXPECT_EQ(entry.headerColor, PAIRS[0].first);
    EXPECT_EQ(pScroll->nRunningHeight, 20);
    EXPECT_EQ(pScroll->nScrollOffset, 0);
}

// Two entries of 40 make 80, which puts the view at 30. Reposition brings the offset back to 0
// without touching the layouts, and the next AddEntry moves the view to the end again.
TEST_F(UIColorTextScrollTest, RepositionShowsTheTopUntilTheNextEntry) {
    pScroll->AddEntry(nullptr, L"01234567890123456789", 0);
    pScroll->AddEntry(nullptr, L"01234567890123456789", 0);
    EXPECT_EQ(DrawnOffsets(), (std::vector<int>{-30, 10}));
    Place({188, 50});
    EXPECT_EQ(DrawnOffsets(), (std::vector<int>{0, 40}));
    EXPECT_EQ(Fake(pScroll->vEntries[0]->bodyLayout)->nWidth, 80) << "not wrapped again";
    pScroll->AddEntry(nullptr, L"0123456789", 0);
    // The new entry wraps at 188 less the two margins of 4, while the older ones keep 80; layouts
    // of different widths can stand in one log.
    EXPECT_EQ(Fake(pScroll->vEntries[2]->bodyLayout)->nWidth, 180);
    // The running height is now 40 + 40 + 20 = 100, so the tops 0, 40 and 80 move up by 50.
    EXPECT_EQ(DrawnOffsets(), (std::vector<int>{-50, -10, 30}));
}

// Margins 5, 7, 3, 2 and a scroll-bar width of 20, in a window 118 x 50.
TEST_F(UIColorTextScrollTest, TheTextRectangleLeavesOutTheMarginsAndAVisibleScrollBar) {
    const char* const MARGINS =
        R"(LeftSpace="5" RightSpace="7" TopSpace="3" BottomSpace="2" ScrollBarWidth="20")";
    const char* const BAR =
        R"(<Children><item ClassTypeID="268439817" ElementID="1"><WindowSize x="12" y="10"/></item></Children>)";
    // Without a bar the right edge is 118 - 7 = 111; a showing bar takes its own 12 as well,
    // leaving 99. The third case has SBVisible 0 and still loses the 12: a showing child counts,
    // not the key.
    const struct {
        const char* sbVisible;
        const char* children;
        bool hideBar;
        float x2;
    } CASES[] = {
        {"1", "", false, 111},  // "ScrollBarWidth" alone takes nothing
        {"0", "", false, 111},  // none shown
        {"0", BAR, false, 99},  // the scroll bar's own width while it shows
        {"1", BAR, true, 111},  // hidden
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(std::string(tested.sbVisible) + tested.children);
        // A new scroll for each case, so that the bar read in one case is not among the children
        // of the next.
        pScroll = NewScroll();
        ReadTree(std::string("<base ") + MARGINS + " SBVisible=\"" + tested.sbVisible +
                     R"("><WindowSize x="118" y="50"/>)" + tested.children + "</base>",
                 [&](IDataTree* tree) { pScroll->SerializeTree(tree); });
        // Stretches the bar from the 10 of its file to the window's 50; its width stays 12 and
        // does not become the 20 of ScrollBarWidth.
        pScroll->Reposition(&SCREEN);
        if (IUIElement* bar = pScroll->GetChild(CUIScrollTextBox::SCROLL_BAR_ID)) {
            CVec2 size = {};
            bar->GetPlacement(nullptr, &size, nullptr);
            EXPECT_EQ(std::vector<float>({size.x, size.y}), std::vector<float>({12, 50}))
                << "the window's height";
            if (tested.hideBar)
                bar->ShowWindow(0);
        }
        // Asked for after the bar may have been hidden, with no Reposition between, so the
        // rectangle has to follow the bar's present state. The vertical edges are the top margin 3
        // and 50 - 2 = 48.
        EXPECT_EQ(Edges(pScroll->GetContentRect()), Edges({5, 3, tested.x2, 48}));
    }
}

TEST_F(UIColorTextScrollTest, VisitDrawsTheBoxThenEachEntrysTextsInTheirColours) {
    // The marking child makes the order visible: its text has to come before the box's own and
    // before the entries.
    pScroll->AddChild(new CLogMarkingChild);
    CRefPtr<CFixedWidthGFXText> own = new CFixedWidthGFXText;
    // Gives the box a text of its own in state 0, to show that it scrolls with the entries.
    pScroll->vStates[0].text = own.Get();
    pScroll->AddEntry(L"Ann", L"hello", 1);
    // Index 7 lies past the two pairs, so the entry is drawn white instead of reading beyond the
    // list.
    pScroll->AddEntry(nullptr, L"x", 7);
    pScroll->AddEntry(L"Bo", nullptr, 0);
    const CColorTextEntry& first = *pScroll->vEntries[0];
    const CColorTextEntry& second = *pScroll->vEntries[1];
    const CColorTextEntry& third = *pScroll->vEntries[2];
    // The tops are 0, 20 and 40, and moving up by 10 gives -10, 10 and 30. Header and body of one
    // entry share an offset and differ in flags and colour.
    const struct {
        IGFXText* text;
        int offset;
        DWORD colour;
        int flags;
    } EXPECTED[] = {
        // 60 high in 50: the content moves up by 10.
        {own, -10, 0, 8},
        {first.headerLayout, -10, PAIRS[1].first, 0x10001},
        {first.bodyLayout, -10, PAIRS[1].second, 1},
        {second.bodyLayout, 10, WHITE, 1},  // no pair 7
        {third.headerLayout, 30, PAIRS[0].first, 0x10001},
    };

    CRecordingVisitor visitor;
    pScroll->Visit(&visitor);
    // The one extra text is the child's mark, which is why the loop below reads from i + 1.
    ASSERT_EQ(visitor.vTexts.size(), std::size(EXPECTED) + 1);
    EXPECT_EQ(visitor.vTexts[0].flags, CLogMarkingWindow::MARK) << "children first";
    for (size_t i = 0; i < std::size(EXPECTED); ++i) {
        SCOPED_TRACE(i);
        const CRecordingVisitor::SText& drawn = visitor.vTexts[i + 1];
        EXPECT_EQ(drawn.text, EXPECTED[i].text);
        EXPECT_EQ(Edges(drawn.rect), Edges(LOG_TEXT_RECT));
        EXPECT_EQ(drawn.offset, EXPECTED[i].offset);
        EXPECT_EQ(drawn.colour, EXPECTED[i].colour);
        EXPECT_EQ(drawn.flags, EXPECTED[i].flags);
    }

    // A hidden log draws nothing at all, its children included, since the mark is missing from the
    // texts too.
    pScroll->nVisibleFlag = 0;
    CRecordingVisitor hidden;
    pScroll->Visit(&hidden);
    EXPECT_TRUE(hidden.vTexts.empty());
    EXPECT_TRUE(hidden.vRects.empty());
}

// With an empty list even index 0 has no pair, so header and body both fall back to white.
TEST_F(UIColorTextScrollTest, WithoutColourPairsSetTextDrawsWhite) {
    pScroll->vColors.clear();
    pScroll->SetStateText(0, L"Log");
    CRecordingVisitor visitor;
    pScroll->Visit(&visitor);
    ASSERT_EQ(visitor.vTexts.size(), 1u);
    EXPECT_EQ(visitor.vTexts[0].colour, WHITE);
    EXPECT_EQ(pScroll->vEntries[0]->bodyColor, WHITE);
}

TEST_F(UIColorTextScrollTest, ScreenFilesHoldTheTextBoxKeysThenTheColourPairs) {
    ReadTree(
        R"(<base><Colors><item first="-16776961" second="65280"/><item first="7"/><item/></Colors></base>)",
        [&](IDataTree* tree) { pScroll->SerializeTree(tree); });
    // Three items replace the fixture's two pairs. An item without a second value gets 0 there,
    // and an empty item still makes a pair, 0 and 0.
    EXPECT_EQ(PairColors(pScroll->vColors), (std::vector<int>{-16776961, 65280, 7, 0, 0, 0}))
        << "replaced; missing values 0";

    // The values differ from each other and the left margin from its default, so two keys mixed up
    // on writing or reading would show.
    pScroll->nScrollBarWidth = 21;
    pScroll->nLeftSpace = 5;
    pScroll->nRightSpace = 6;
    pScroll->nTopSpace = 7;
    pScroll->nBottomSpace = 8;
    pScroll->bSBVisible = false;
    pScroll->AddEntry(L"Ann", L"hi", 0);
    const std::string written = WriteTree([&](IDataTree* tree) { pScroll->SerializeTree(tree); });
    EXPECT_LT(written.find("SBVisible"), written.find("Colors")) << written;
    EXPECT_EQ(written.find("Ann"), std::string::npos) << "entries are not stored";
    // Reading into a new scroll rules out values that were merely left over in the first one.
    CTestScroll* again = NewScroll();
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(PairColors(again->vColors), PairColors(pScroll->vColors));
    EXPECT_EQ((std::vector<int>{again->nScrollBarWidth, again->nLeftSpace, again->nRightSpace,
                                again->nTopSpace, again->nBottomSpace, again->bSBVisible}),
              (std::vector<int>{21, 5, 6, 7, 8, 0}));
}

TEST_F(UIColorTextScrollTest, SavedGamesHoldThePairsOneChunkEach) {
    // Away from the default 4, so that the first case proves the margin came out of the stream.
    pScroll->nLeftSpace = 9;
    pScroll->AddEntry(L"Ann", L"hi", 0);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { pScroll->Serialize(saver); }, pFactory);
    const Bytes pair =
        Chunk(CUIColorTextScroll::CHUNK_PAIR, Concat({Chunk(1, Int32(1)), Chunk(2, Int32(2))}));
    const Bytes other =
        Chunk(CUIColorTextScroll::CHUNK_PAIR, Concat({Chunk(1, Int32(3)), Chunk(2, Int32(4))}));
    // The second stream holds nothing but the colour chunk: its pairs load as 1, 2 and 3, 4, and
    // the left margin keeps its default 4.
    const struct {
        Bytes stream;
        std::vector<int> colors;
        int leftSpace;
    } CASES[] = {
        {saved, PairColors(pScroll->vColors), 9},
        {SavedStream(Chunk(1, Chunk(CUIColorTextScroll::CHUNK_COLORS, Concat({pair, other})))),
         {1, 2, 3, 4},
         4},
    };
    for (const auto& tested : CASES) {
        CTestScroll* loaded = NewScroll();
        ASSERT_TRUE(InChunkOne(
            tested.stream, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
        EXPECT_EQ(PairColors(loaded->vColors), tested.colors);
        EXPECT_EQ(loaded->nLeftSpace, tested.leftSpace);
        // An entry was present when the log was saved, yet the loaded log is empty: its lines do
        // not go into the saved game.
        EXPECT_TRUE(loaded->vEntries.empty());
    }
}

TEST_F(UIColorTextScrollTest, AnEntrysSevenChunksComeBackThroughTheSaver) {
    pScroll->AddEntry(L"Ann", L"héllo", 1);
    CRefPtr<CColorTextEntry> original = pScroll->vEntries[0];
    // The first entry's top would be 0, which a skipped chunk could also leave behind, and a
    // second body shows that the whole list is stored.
    original->top = 60;
    original->bodies.push_back(L"again");
    const Bytes saved =
        SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(original); }, pFactory);
    CRefPtr<IRefCount> object;
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { object = saver->LoadObject(); }, pFactory));
    auto* loaded = dynamic_cast<CColorTextEntry*>(object.Get());
    ASSERT_NE(loaded, nullptr);
    // The saver has to build a new object; getting the original back would make the comparisons
    // below meaningless.
    EXPECT_NE(loaded, original.Get());
    EXPECT_EQ((std::vector<int>{loaded->height, loaded->top, static_cast<int>(loaded->headerColor),
                                static_cast<int>(loaded->bodyColor), loaded->indent}),
              (std::vector<int>{20, 60, static_cast<int>(PAIRS[1].first), static_cast<int>(PAIRS[1].second),
                                original->indent}));
    EXPECT_EQ(loaded->header, L"Ann");
    EXPECT_EQ(loaded->bodies, (std::vector<std::wstring>{L"héllo", L"again"}));
    EXPECT_EQ(loaded->headerLayout.Get(), nullptr) << "the objects are not stored";
    EXPECT_EQ(loaded->bodyText.Get(), nullptr);
}

// Strings are UTF-16, low byte first, after their count of characters.
TEST_F(UIColorTextScrollTest, AnEntrysChunksComeInOrderWithStringsBoundedByTheirChunk) {
    // The header comes with its chunk number 5 already around it, while the bodies are a run of
    // chunks numbered 1 that chunk 7 encloses here.
    const auto entryStream = [](const Bytes& header, const Bytes& bodies) {
        return SavedStream(
            Chunk(1, Concat({Chunk(1, Int32(40)), Chunk(2, Int32(20)), Chunk(3, Int32(3)), Chunk(4, Int32(4)),
                             header, Chunk(6, Int32(44)), Chunk(7, bodies)})));
    };
    // In the second case the counts promise more than the chunks hold: 1000 characters over four
    // bytes gives the two that are there, "Ab", and 70000 over two bytes gives "z".
    const struct {
        const char* name;
        Bytes stream;
        std::wstring header;
        std::vector<std::wstring> bodies;
    } CASES[] = {
        {"whole",
         entryStream(CountedForm(5, 3, Bytes{'A', 0, 'n', 0, 'n', 0}),
                     Concat({CountedForm(1, 2, Bytes{'h', 0, 'i', 0}), CountedForm(1, 1, Bytes{'z', 0})})),
         L"Ann",
         {L"hi", L"z"}},
        {"counts past the data",
         entryStream(
             CountedForm(5, 1000, Bytes{'A', 0, 'b', 0}),
             Concat({CountedForm(1, 5, Bytes{'x', 0, 'y', 0}), CountedForm(1, 70000, Bytes{'z', 0})})),
         L"Ab",
         {L"xy", L"z"}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CRefPtr<CColorTextEntry> entry = new CColorTextEntry;
        ASSERT_TRUE(InChunkOne(
            tested.stream, [&](IStructureSaver* saver) { entry->Serialize(saver); }, pFactory));
        // Checked in both cases: the indent 44 follows the header in the stream, so it comes out
        // right only if an excessive count did not read into the next chunk.
        EXPECT_EQ((std::vector<int>{entry->height, entry->top, static_cast<int>(entry->headerColor),
                                    static_cast<int>(entry->bodyColor), entry->indent}),
                  (std::vector<int>{40, 20, 3, 4, 44}));
        EXPECT_EQ(entry->header, tested.header);
        EXPECT_EQ(entry->bodies, tested.bodies);
    }
}

TEST_F(UIColorTextScrollTest, TheFactoryMakesTheScrollAndNeverAnEntryAsAWindow) {
    COwnerPtr<IUIColorTextScroll> made =
        CreateCommonObject<IUIColorTextScroll>(CLASS_ID_UI_COLOR_TEXT_SCROLL);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_COLOR_TEXT_SCROLL);
    EXPECT_EQ(AsUIElement(made.Get()), static_cast<IUIElement*>(made.Get()));
    made->SetPlacement(nullptr, &WINDOW_SIZE);
    made->Reposition(&SCREEN);
    // The public call yields the same header and body drawing, with the same flags, as AddEntry
    // does in the tests above.
    made->AddColorText(L"Ann", L"hi", 0);
    CRecordingVisitor visitor;
    made->Visit(&visitor);
    ASSERT_EQ(visitor.vTexts.size(), 2u);
    EXPECT_EQ(visitor.vTexts[0].flags, 0x10001);
    EXPECT_EQ(visitor.vTexts[1].flags, 1);

    // The entry's class can be created by number, as loading a stored object needs, but asking for
    // it as a window has to give null instead of a wrongly cast pointer.
    CRefPtr<IRefCount> entry = pFactory->CreateObject(CLASS_ID_COLOR_TEXT_ENTRY);
    EXPECT_NE(dynamic_cast<CColorTextEntry*>(entry.Get()), nullptr);
    EXPECT_EQ(AsUIElement(entry), nullptr);
    EXPECT_EQ(CreateUIElement(CLASS_ID_COLOR_TEXT_ENTRY), nullptr);
}

}  // namespace
