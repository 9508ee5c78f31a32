// The scroll text box: the wrap width and scroll range a text gets, the
// scroll bar shown only while the text does not fit, appending at the
// bottom, the scroll bar's reports and the wheel, what the box hands the
// drawing visitor, and its screen-file and saved forms.
#include "ui/scroll/UIScrollTextBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/scroll/ScrollTestSupport.h"
#include "ui/IUIColorTextScroll.h"
#include "ui/IUIScrollTextBox.h"
#include "ui/window/ElementClasses.h"

namespace NScrollTest {
namespace {

// Republishes inherited members so that tests can inspect the box and also prepare it: they set
// the text colour, the wheel multiplier and the visibility, and exchange a state's text layout
// through vStates.
class CExposedTextBox : public CUIScrollTextBox {
public:
    using CUIScrollTextBox::bSBVisible;
    using CUIScrollTextBox::fMouseWheelMul;
    using CUIScrollTextBox::nBottomSpace;
    using CUIScrollTextBox::nLeftSpace;
    using CUIScrollTextBox::nRightSpace;
    using CUIScrollTextBox::nScrollBarWidth;
    using CUIScrollTextBox::nScrollOffset;
    using CUIScrollTextBox::nTextColor;
    using CUIScrollTextBox::nTopSpace;
    using CUIScrollTextBox::nVisibleFlag;
    using CUIScrollTextBox::pScrollBar;
    using CUIScrollTextBox::vStates;
};

class CTestTextBox : public CTUIContainerBridge<IUIScrollTextBox, CExposedTextBox> {
public:
    // Qualified so that it reaches the box's own method; a plain AppendText would call this
    // override again without end.
    void AppendText(const wchar_t* text) override { CUIScrollTextBox::AppendText(text); }
};

// A layout that answers no line height at all.
class CFlatText : public CFixedWidthGFXText {
public:
    // Zero is a separate case from the -1 of a layout without a font: it would divide by zero when
    // the visible lines are counted, whereas -1 would give a negative count.
    int GetLineHeight() override { return 0; }
};

// The flags the box passes with its own text. They tell that text apart from the marking children,
// whose flags are 101 and 102.
constexpr int TEXT_FORMAT = 8;
// The box covers (10, 20) to (114, 95); margins 3 left, 5 right, 2 top and
// 6 bottom leave 96 x 67: 12 characters a line without the 16-wide scroll
// bar, 10 with it, and 4 whole lines of 16.
constexpr CTRect<float> BOX_RECT = {10, 20, 114, 95};
// The right edge is 114 - 5 - 16 = 93 and the bottom 95 - 6 = 89. With the bar hidden its 16
// points return to the text and the right edge becomes 109.
constexpr CTRect<float> BOX_TEXT_RECT = {13, 22, 93, 89};
constexpr CTRect<float> BOX_TEXT_RECT_WITHOUT_BAR = {13, 22, 109, 89};
// The widths of the two rectangles above, 93 - 13 and 109 - 13; at 8 points a character they hold
// 10 and 12.
constexpr int WRAP_WITH_BAR = 80;
constexpr int WRAP_WITHOUT_BAR = 96;
const CVec2 INSIDE_BOX = {50, 50};
// Just left of the box, which starts at 10, and at a height that lies within it.
const CVec2 OUTSIDE_BOX = {5, 50};

// The keys go inside the opening tag, so a test can add or leave out attributes such as SBVisible.
// Two states are written because some tests set the text of state 1, and the 30 for ScrollBarWidth
// differs from the bar's actual 16.
std::string TextBoxFile(const std::string& keys, const std::string& children) {
    return R"(<base ElementID="7" LeftSpace="3" RightSpace="5" TopSpace="2" BottomSpace="6" ScrollBarWidth="30" )" +
           keys + ">" + Pair("WindowPos", {10, 20}) + Pair("WindowSize", {104, 75}) +
           "<States><item><AppearanceNormal/></item><item><AppearanceNormal/></item></States><Children>" +
           children + "</Children></base>";
}

class UIScrollTextBoxTest : public CScrollFixture {
protected:
    // Read from the screen file and placed on the screen.
    CTestTextBox* NewBox(const std::string& keys = "",
                         const std::string& children = MisplacedScrollBarItem()) {
        // The box has no parent here and is placed directly in the screen. Reading comes first,
        // since Reposition needs the margins and the bar from the file to lay out the text.
        auto* box = Hold(new CTestTextBox);
        ReadTree(TextBoxFile(keys, children), [&](IDataTree* tree) { box->SerializeTree(tree); });
        box->Reposition(&SCREEN);
        return box;
    }
    static CFixedWidthGFXText* Layout(CTestTextBox* box, int state) {
        // Gives null when the state's layout is of another class; the state has to exist, as the
        // index is not checked.
        return dynamic_cast<CFixedWidthGFXText*>(box->vStates[static_cast<size_t>(state)].text.Get());
    }
    // The box's own text as drawn; flags -1 when it drew none.
    static CRecordingVisitor::SText Drawn(CTestTextBox* box) {
        // Each call draws the box afresh, so the result reflects the state at that moment. The
        // offset in it is the vertical one and is negative once the text is scrolled.
        CRecordingVisitor visitor;
        box->Visit(&visitor);
        for (const CRecordingVisitor::SText& text : visitor.vTexts) {
            if (text.flags == TEXT_FORMAT)
                return text;
        }
        return {nullptr, {}, 0, 0, -1};
    }
    SSliderRange Range(CTestTextBox* box) { return SliderRange(box, pFactory); }
};

TEST_F(UIScrollTextBoxTest, ANewBoxHasItsDefaults) {
    CTestTextBox* box = Hold(new CTestTextBox);
    // In the order of the list: bar width, offset, left, right, top and bottom margin, visibility.
    // No file is read, so these are the constructor's values.
    EXPECT_EQ((std::vector<int>{box->nScrollBarWidth, box->nScrollOffset, box->nLeftSpace, box->nRightSpace,
                                box->nTopSpace, box->nBottomSpace, box->bSBVisible}),
              (std::vector<int>{30, 0, 4, 4, 0, 0, 1}));
    EXPECT_EQ(box->pScrollBar.Get(), nullptr);
}

// The same box is given one text after another, each time scrolled to the
// end first: the range is the hidden lines' height and the view returns to
// the top. With "SBVisible" off the bar shows while the text takes as many
// lines as fit or more at the width without the bar; the text itself is
// always wrapped at the width the bar leaves.
TEST_F(UIScrollTextBoxTest, ATextGetsTheRangeOfItsHiddenLinesAndTheBarWhenItDoesNotFit) {
    struct SStep {
        int letters;
        bool shown;
        int range;
    };
    // Two line counts matter. 36 letters take 3 lines at 12 a line, fewer than the 4 that fit, so
    // the bar hides; wrapped at 10 they take 4 and still need no range. 41 letters take 5 lines at
    // 10, one of them hidden, so the range is 16. With 61 there are 7 lines and 3 hidden.
    const struct {
        const char* keys;
        std::vector<SStep> steps;
    } CASES[] = {
        {R"(SBVisible="0")",
         {
             {0, false, 0},
             {36, false, 0},    // 3 lines unbarred, 4 barred
             {40, true, 0},     // fits exactly
             {41, true, LINE},  // one line more
             {61, true, 3 * LINE},
             {36, false, 0},  // hidden again
         }},
        {R"(SBVisible="1")",
         {
             {0, true, 0},
             {40, true, 0},
             {41, true, LINE},
             {100, true, 6 * LINE},
             {36, true, 0},
         }},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.keys);
        CTestTextBox* box = NewBox(tested.keys);
        // Set before any text, because the colour reaches the layout when the text is set.
        box->nTextColor = 0xFF00FF00;
        IUIScrollBar* bar = BarOf(box);
        ASSERT_NE(bar, nullptr);
        for (const SStep& step : tested.steps) {
            SCOPED_TRACE(step.letters);
            // Far beyond the ranges used here, so the slider stops at the end of the current one.
            // The zero position and offset below then show that setting a text returns to the top.
            bar->SetPosition(1000);
            box->SetStateText(0, Letters(step.letters).c_str());
            EXPECT_EQ(box->GetStateText(0), Letters(step.letters));
            EXPECT_EQ(bar->IsVisible(), step.shown);
            EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, step.range, 0, 1}));
            // The wrap width stays 80 while the bar is hidden, although the drawn rectangle is
            // then 96 wide; the rectangle is what follows the bar's visibility.
            EXPECT_EQ(Layout(box, 0)->nWidth, WRAP_WITH_BAR);
            EXPECT_EQ(Layout(box, 0)->nColor, 0xFF00FF00u);
            const CRecordingVisitor::SText drawn = Drawn(box);
            EXPECT_EQ(drawn.offset, 0);
            EXPECT_EQ(Edges(drawn.rect), Edges(step.shown ? BOX_TEXT_RECT : BOX_TEXT_RECT_WITHOUT_BAR));
        }
    }
}

// A layout without a font answers -1 for its line height; neither that nor
// 0 may divide: the box then shows one line and scrolls nothing.
TEST_F(UIScrollTextBoxTest, ALayoutWithoutALineHeightCountsAsOneVisibleLine) {
    // With one visible line the bar shows from the first line of text on: 5 letters are 1 line and
    // show it, an empty text has 0 lines and hides it.
    const struct {
        const char* name;
        bool withFont;
        int letters;
        bool shown;
    } CASES[] = {
        {"no font, long text", false, 100, true}, {"no font, no text", false, 0, false},
        {"height 0, long text", true, 100, true}, {"height 0, one line", true, 5, true},
        {"height 0, no text", true, 0, false},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestTextBox* box = NewBox(R"(SBVisible="0")");
        // An ordinary layout comes first and is scrolled to 30, so the zero range and offset
        // expected later are the result of a reset.
        box->SetStateText(0, Letters(100).c_str());
        BarOf(box)->SetPosition(30);
        // Without a font the plain layout answers -1 for its line height; the flat one has a font
        // and answers 0.
        CRefPtr<CFixedWidthGFXText> layout = tested.withFont ? new CFlatText : new CFixedWidthGFXText;
        layout->pText = new CFakeText;
        if (tested.withFont)
            layout->pFont = new CNullGFXFont;
        // Puts the prepared layout in place of the state's own. The next SetStateText has to work
        // with it, and that is where the line height is used.
        box->vStates[0].text = layout.Get();
        box->SetStateText(0, Letters(tested.letters).c_str());
        EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, 0, 0, 1}));
        EXPECT_EQ(BarOf(box)->IsVisible(), tested.shown);
        EXPECT_EQ(Drawn(box).offset, 0);
    }
}

// The box starts with `start` letters (10 a line, 4 lines shown) and the
// slider at `position`.
TEST_F(UIScrollTextBoxTest, AppendingKeepsAReaderAtTheBottomThereAndShowsOthersTheTop) {
    // Being at the bottom is judged by the range before the text grows. 41 letters have a range of
    // 16, so position 16 is the end; with 20 more there are 7 lines and the view moves to 48. An
    // empty text has the range 0, which makes position 0 its bottom as well as its top.
    const struct {
        const char* name;
        int start;
        int position;
        int added;
        int range;
        int expected;
    } CASES[] = {
        {"at the bottom", 41, LINE, 20, 3 * LINE, 3 * LINE},
        {"scrolled up", 41, 5, 20, 3 * LINE, 0},
        {"at the top", 41, 0, 20, 3 * LINE, 0},
        {"a text that fits is at its bottom", 0, 0, 60, 2 * LINE, 2 * LINE},
        {"nothing appended", 100, 6 * LINE, 0, 6 * LINE, 6 * LINE},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestTextBox* box = NewBox();
        box->SetStateText(0, Letters(tested.start).c_str());
        // Has to follow SetStateText, which puts the slider back to 0. The assertion after it
        // makes sure the position was accepted and not cut to a smaller range.
        BarOf(box)->SetPosition(tested.position);
        ASSERT_EQ(Drawn(box).offset, -tested.position);
        box->AppendText(Letters(tested.added).c_str());
        // The text is joined to what was there, and appending an empty string leaves both the text
        // and the position at the bottom unchanged.
        EXPECT_EQ(box->GetStateText(0), Letters(tested.start) + Letters(tested.added));
        EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, tested.range, tested.expected, 1}));
        EXPECT_EQ(Drawn(box).offset, -tested.expected);
    }
}

TEST_F(UIScrollTextBoxTest, AnotherStatesTextResetsTheRangeAndAppendingGoesToTheCurrentState) {
    CTestTextBox* box = NewBox();
    box->SetStateText(0, Letters(100).c_str());
    BarOf(box)->SetPosition(50);
    ASSERT_EQ(Drawn(box).offset, -50);

    // Setting the text of a state that is not shown still takes over the single scroll range: 41
    // letters give 16, and the view returns to the top although state 0 with its 100 letters is
    // what is drawn.
    box->SetStateText(1, Letters(41).c_str());
    EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, LINE, 0, 1}));
    EXPECT_EQ(Layout(box, 1)->nWidth, WRAP_WITH_BAR);
    const CRecordingVisitor::SText drawn = Drawn(box);
    EXPECT_EQ(drawn.text, Layout(box, 0)) << "state 0 is still shown";
    EXPECT_EQ(drawn.offset, 0);

    box->SetState(1, false);
    // 16 is the end of the range that state 1's text has just set, so the append counts as being
    // at the bottom and follows the text to 48.
    BarOf(box)->SetPosition(LINE);
    box->AppendText(Letters(20).c_str());
    EXPECT_EQ(box->GetStateText(1), Letters(41) + Letters(20));
    // State 0 keeps its text, which shows that appending goes to the current state and not to a
    // fixed one.
    EXPECT_EQ(box->GetStateText(0), Letters(100));
    EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, 3 * LINE, 3 * LINE, 1}));
    EXPECT_EQ(Drawn(box).text, Layout(box, 1));
    EXPECT_EQ(Drawn(box).offset, -3 * LINE);
}

// 120 letters: 12 lines at 10 a line. Made 184 x 91, the box wraps at 160
// (20 a line, 6 lines) and shows 5 lines of 83.
TEST_F(UIScrollTextBoxTest, RepositionPlacesTheBarAndLaysStateZeroOutAgain) {
    CTestTextBox* box = NewBox();
    box->SetStateText(0, Letters(120).c_str());
    // 12 lines less the 4 that fit leave 8 hidden, a range of 128.
    ASSERT_EQ(Values(Range(box)), (std::vector<int>{0, 8 * LINE, 0, 1}));
    IUIScrollBar* bar = BarOf(box);
    EXPECT_EQ(Placement(bar), (std::vector<float>{0, 0, 16, 75})) << "the file's place and height give way";
    // A scrolled position is needed to see that Reposition, which lays the text out again, also
    // returns the view to the top.
    bar->SetPosition(40);

    // The new width leaves 184 - 3 - 5 - 16 = 160 for the text and the new height 91 - 2 - 6 = 83,
    // which holds 5 whole lines of 16. Of the 6 lines one is hidden, so the range shrinks from 128
    // to 16.
    const CVec2 size = {184, 91};
    box->SetPlacement(nullptr, &size);
    box->Reposition(&SCREEN);
    EXPECT_EQ(Placement(bar), (std::vector<float>{0, 0, 16, 91}));
    // The bar moves with the right edge, now at 10 + 184 = 194, and takes the box's full height
    // rather than that of the text rectangle.
    EXPECT_EQ(ScreenEdges(bar), (std::vector<float>{178, 20, 194, 111}));
    EXPECT_EQ(Layout(box, 0)->nWidth, 160);
    EXPECT_EQ(Values(Range(box)), (std::vector<int>{0, LINE, 0, 1}));
    const CRecordingVisitor::SText drawn = Drawn(box);
    EXPECT_EQ(drawn.offset, 0);
    EXPECT_EQ(Edges(drawn.rect), (std::vector<float>{13, 22, 173, 105}));
}

// The slider is moved behind the bar's back, so only the message tells the
// box: the offset follows the slider, not the message's parameter.
TEST_F(UIScrollTextBoxTest, TheScrollBarsReportMovesTheTextAndOtherMessagesAreTheContainers) {
    CTestTextBox* box = NewBox();
    // A recording parent shows which messages leave the box.
    CRefPtr<CRecordingUIContainer> parent = new CRecordingUIContainer;
    box->SetParent(parent);
    box->SetStateText(0, Letters(100).c_str());
    CUISlider* slider = SliderOf(box);
    ASSERT_NE(slider, nullptr);
    // The slider moves without a report, so the drawn offset is still 0 and the later change can
    // be credited to the message alone.
    slider->StepPosition(30, true);
    ASSERT_EQ(Drawn(box).offset, 0);

    // 999 lies outside the range of 96 and differs from the slider's 30; an offset taken from the
    // message would show at once.
    SUIMessage report = {UI_NOTIFY_POSITION_CHANGED, 1, 999};
    EXPECT_EQ(box->ProcessMessage(&report), 1);
    EXPECT_EQ(Drawn(box).offset, -30);
    // The box handles the bar's report itself and does not pass it on to its parent.
    EXPECT_TRUE(parent->vMessages.empty());

    // The flag marks a message that travels up to the parent. The box has no use for this code, so
    // it arrives there with the code intact and the text stays where it was.
    SUIMessage upwards = {UI_MESSAGE_PASS_UP | 0x123, 7, 8};
    box->ProcessMessage(&upwards);
    ASSERT_EQ(parent->vMessages.size(), 1u);
    EXPECT_EQ(parent->vMessages[0].code, upwards.code);
    EXPECT_EQ(Drawn(box).offset, -30);
}

// 100 letters: the range is 0 to 96. The wheel moves the slider by
// "MouseWheelMul" x delta cut to a whole number, the same way up and down.
TEST_F(UIScrollTextBoxTest, TheWheelMovesTheSliderAndTheTextFollows) {
    // Cutting goes towards zero: 2.5 x 3 = 7.5 adds 7 to 10, and 2.5 x -1 takes away 2 and not 3,
    // giving 8. A product of 400 stops at the end of the range, 96.
    const struct {
        const char* name;
        float mul;
        float delta;
        CVec2 point;
        bool answer;
        int expected;
    } CASES[] = {
        {"down", 2.5f, 3, INSIDE_BOX, true, 17},
        {"up", 2.5f, -1, INSIDE_BOX, true, 8},
        {"up by the default", 4.375f, -1, INSIDE_BOX, true, 6},
        {"past the end", 4, 100, INSIDE_BOX, true, 96},
        {"outside", 2.5f, 3, OUTSIDE_BOX, false, 10},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestTextBox* box = NewBox();
        box->SetStateText(0, Letters(100).c_str());
        // The multiplier is written straight into the box, after the text and before the wheel
        // that reads it.
        box->fMouseWheelMul = tested.mul;
        BarOf(box)->SetPosition(10);
        EXPECT_EQ(box->OnMouseWheel(&tested.point, 0, tested.delta), tested.answer);
        // The slider and the drawn offset are compared separately, as the text has to follow the
        // slider by way of the bar's report.
        EXPECT_EQ(BarOf(box)->GetPosition(), tested.expected);
        EXPECT_EQ(Drawn(box).offset, -tested.expected);
    }
}

TEST_F(UIScrollTextBoxTest, WithoutAScrollBarTheTextIsLaidOutAndDrawnButNeverScrolled) {
    // SBVisible makes no difference without a bar: with either value the text gets the full width
    // of 96.
    for (const char* keys : {R"(SBVisible="1")", R"(SBVisible="0")"}) {
        SCOPED_TRACE(keys);
        CTestTextBox* box = NewBox(keys, "");
        box->SetStateText(0, Letters(100).c_str());
        EXPECT_EQ(Layout(box, 0)->nWidth, WRAP_WITHOUT_BAR);
        // With no slider there is no bottom to keep to, but the text must still grow.
        box->AppendText(Letters(5).c_str());
        EXPECT_EQ(box->GetStateText(0), Letters(100) + Letters(5));
        EXPECT_FALSE(box->OnMouseWheel(&INSIDE_BOX, 0, 3));
        // The report is answered with 1 as if a bar existed, and its 40 must not become an offset:
        // the text is drawn at 0 further down.
        SUIMessage report = {UI_NOTIFY_POSITION_CHANGED, 1, 40};
        EXPECT_EQ(box->ProcessMessage(&report), 1);
        box->Reposition(&SCREEN);
        const CRecordingVisitor::SText drawn = Drawn(box);
        EXPECT_EQ(drawn.text, Layout(box, 0));
        EXPECT_EQ(drawn.offset, 0);
        EXPECT_EQ(Edges(drawn.rect), Edges(BOX_TEXT_RECT_WITHOUT_BAR));
    }
}

// Two children are added in front of the scroll bar; the box's own look
// covers its rectangle.
TEST_F(UIScrollTextBoxTest, VisitDrawsTheLookThenTheChildrenThenTheText) {
    // The third case draws state 1 scrolled to 5, so a box that drew state 0's layout would fail
    // the comparison of the layouts.
    const struct {
        const char* name;
        const char* keys;
        int letters;
        int position;
        int state;
        CTRect<float> rect;
    } CASES[] = {
        {"scrolled", "", 41, LINE, 0, BOX_TEXT_RECT},
        {"the bar hidden", R"(SBVisible="0")", 36, 0, 0, BOX_TEXT_RECT_WITHOUT_BAR},
        {"the current state", "", 41, 5, 1, BOX_TEXT_RECT},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestTextBox* box = NewBox(tested.keys);
        for (int id : {101, 102}) {
            auto* child = new CMarkingChild;
            child->SetElementID(id);
            box->AddChild(child);
        }
        // The order matters: the text makes a range and resets the slider, the state selects which
        // text is drawn, and the slider can then move within that range.
        box->SetStateText(tested.state, Letters(tested.letters).c_str());
        box->SetState(tested.state, false);
        BarOf(box)->SetPosition(tested.position);

        COrderedVisitor visitor;
        box->Visit(&visitor);
        ASSERT_FALSE(visitor.vOrder.empty());
        EXPECT_EQ(visitor.vOrder.front(), "rects");
        ASSERT_FALSE(visitor.vRects[0].rects.empty());
        // The look covers the whole box, margins and bar included, unlike the text, which has a
        // rectangle of its own.
        EXPECT_EQ(Corners(visitor.vRects[0].rects[0]), Edges(BOX_RECT));
        EXPECT_EQ(visitor.vOrder.back(), "text 8");
        // Two texts come from the marking children and the last from the box; the assertion also
        // guards the indexing below.
        ASSERT_EQ(visitor.vTexts.size(), 3u) << "the bar's parts have no text";
        EXPECT_EQ(visitor.vTexts[0].flags, 101) << "the back child first";
        EXPECT_EQ(visitor.vTexts[1].flags, 102);
        const CRecordingVisitor::SText& text = visitor.vTexts[2];
        EXPECT_EQ(text.text, Layout(box, tested.state));
        EXPECT_EQ(Edges(text.rect), Edges(tested.rect));
        EXPECT_EQ(text.offset, -tested.position);
        EXPECT_EQ(text.colour, 0u) << "no horizontal offset";

        box->nVisibleFlag = 0;
        // A new visitor starts empty, so a single record in it would mean that a hidden box still
        // draws itself or a child.
        COrderedVisitor hidden;
        box->Visit(&hidden);
        EXPECT_TRUE(hidden.vOrder.empty());
    }
}

// Only a scroll bar under element identifier 1, found as any descendant,
// is taken; the rest of the text's handling stays as without one.
TEST_F(UIScrollTextBoxTest, AScreenFileTakesChildOneOnlyWhenItIsAScrollBar) {
    // The second case nests the bar in a dialog, so the search has to go below the direct
    // children. The static and the dialog carry identifier 1 and are still refused because of
    // their class.
    const struct {
        const char* name;
        std::string children;
        bool taken;
    } CASES[] = {
        {"a scroll bar", MisplacedScrollBarItem(), true},
        {"a scroll bar inside a dialog",
         Item(CLASS_ID_UI_DIALOG, 2, {104, 75}, "", "<Children>" + MisplacedScrollBarItem() + "</Children>"),
         true},
        {"a static", Item(CLASS_ID_UI_STATIC, 1, {16, 75}), false},
        {"a dialog", Item(CLASS_ID_UI_DIALOG, 1, {16, 75}), false},
        {"no child 1", Item(CLASS_ID_UI_STATIC, 2, {16, 75}), false},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestTextBox* box = NewBox("", tested.children);
        EXPECT_EQ(box->pScrollBar.Get() != nullptr, tested.taken);
        if (tested.taken) {
            // GetChild searches the same way, so the adopted bar must be the very object it finds.
            EXPECT_EQ(static_cast<IUIElement*>(box->pScrollBar.Get()), box->GetChild(1));
        }
        box->SetStateText(0, Letters(100).c_str());
        // Whether the bar was adopted shows in three places: the wrap width, the answer to the
        // wheel and the right edge of the drawn text.
        EXPECT_EQ(Layout(box, 0)->nWidth, tested.taken ? WRAP_WITH_BAR : WRAP_WITHOUT_BAR);
        EXPECT_EQ(box->OnMouseWheel(&INSIDE_BOX, 0, 4), tested.taken);
        EXPECT_EQ(Edges(Drawn(box).rect), Edges(tested.taken ? BOX_TEXT_RECT : BOX_TEXT_RECT_WITHOUT_BAR));
    }
}

TEST_F(UIScrollTextBoxTest, ScreenFilesHoldTheMarginsAndEveryStateGetsRedLine) {
    for (const char* redLine : {"0", "1"}) {
        SCOPED_TRACE(redLine);
        CTestTextBox* box = NewBox(std::string("SBVisible=\"0\" RedLine=\"") + redLine + "\"");
        // Bar width, left, right, top, bottom and SBVisible, the order in which the lambda below
        // collects them.
        const std::vector<int> expected = {30, 3, 5, 2, 6, 0};
        const auto values = [](CTestTextBox* which) {
            return std::vector<int>{which->nScrollBarWidth, which->nLeftSpace,   which->nRightSpace,
                                    which->nTopSpace,       which->nBottomSpace, which->bSBVisible};
        };
        EXPECT_EQ(values(box), expected);
        // RedLine is one attribute of the box, but it has to reach the indent flag of both states'
        // layouts.
        for (int state : {0, 1})
            EXPECT_EQ(Layout(box, state)->bIndent, redLine[0] == '1') << state;

        // The written tree is read into a box that starts from its defaults, so margins such as 3
        // and 5 in place of 4 and 4 must have come from the text.
        const std::string written = WriteTree([&](IDataTree* tree) { box->SerializeTree(tree); });
        CTestTextBox* again = Hold(new CTestTextBox);
        ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
        EXPECT_EQ(values(again), expected);
        EXPECT_NE(again->pScrollBar.Get(), nullptr);
    }
}

// A box showing 100 letters scrolled to 16, with "SBVisible" off.
TEST_F(UIScrollTextBoxTest, ASavedGameHoldsTheChunksInOrderAndComesBack) {
    CTestTextBox* box = NewBox(R"(SBVisible="0")");
    box->SetStateText(0, Letters(100).c_str());
    BarOf(box)->SetPosition(LINE);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { box->Serialize(saver); }, pFactory);

    const std::vector<SChunk> chunks = SavedChunks(saved);
    // The container comes first and the reference to the bar last, after the seven plain values.
    // The assertion fixes the count that the loop below relies on.
    ASSERT_EQ(ChunkIDs(chunks), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 3}));
    EXPECT_FALSE(chunks[0].second.empty());
    // The right margin follows the bottom one here, unlike the attribute order of the screen file,
    // and the visibility takes a single byte. The offset is stored as it is, negative.
    const Bytes fields[] = {Int32(30), Int32(-LINE), Int32(3), Int32(2), Int32(6), Int32(5), Bytes{0}};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(chunks[i + 1].second, fields[i]) << "chunk " << chunks[i + 1].first;

    CTestTextBox* loaded = Hold(new CTestTextBox);
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
    EXPECT_EQ(
        (std::vector<int>{loaded->nScrollBarWidth, loaded->nScrollOffset, loaded->nLeftSpace,
                          loaded->nTopSpace, loaded->nBottomSpace, loaded->nRightSpace, loaded->bSBVisible}),
        (std::vector<int>{30, -LINE, 3, 2, 6, 5, 0}));
    ASSERT_NE(loaded->pScrollBar.Get(), nullptr);
    EXPECT_EQ(static_cast<IUIElement*>(loaded->pScrollBar.Get()), loaded->GetChild(1));
    // Loading makes a new bar; sharing the saved box's bar would let one box scroll the other.
    EXPECT_NE(loaded->GetChild(1), box->GetChild(1));
    EXPECT_EQ(loaded->GetStateText(0), Letters(100));

    // The fake layout keeps no font in a save.
    ASSERT_NE(Layout(loaded, 0), nullptr);
    // A font has to be in place before Reposition lays the text out, or the line height would be
    // -1 and the box would scroll nothing.
    Layout(loaded, 0)->pFont = new CNullGFXFont;
    loaded->Reposition(&SCREEN);
    // Reposition has returned the view to the top, so the wheel starts from 0 and not from the
    // saved 16. The default multiplier gives 4.375 x 4 = 17.5, cut to 17.
    EXPECT_TRUE(loaded->OnMouseWheel(&INSIDE_BOX, 0, 4));
    EXPECT_EQ(Drawn(loaded).offset, -17) << "the loaded bar reports to the loaded box";
}

// Chunk 3 may name an object of another class: the box then has no scroll
// bar, though the children come back.
TEST_F(UIScrollTextBoxTest, ASavedGameNamingAnotherClassAsTheBarGivesNone) {
    CTestTextBox* box = NewBox("", MisplacedScrollBarItem() + Item(CLASS_ID_UI_STATIC, 2, {10, 10}));
    // The static is an element of the wrong class and the texture is not an element at all; both
    // must be turned down.
    const struct {
        const char* name;
        IRefCount* object;
    } CASES[] = {
        {"a static", box->GetChild(2)},
        {"a texture", Texture("ui\\window")},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        const Bytes saved = SavedInChunkOne(
            [&](IStructureSaver* saver) {
                saver->StartChunk(CUIScrollTextBox::CHUNK_CONTAINER);
                // The qualified call writes the window and its children without the box's own
                // chunks, so the reference below is the one that loading finds.
                box->CMultipleWindow::Serialize(saver);
                saver->FinishChunk();
                saver->StartChunk(CUIScrollTextBox::CHUNK_SCROLL_BAR);
                saver->StoreObject(tested.object);
                saver->FinishChunk();
            },
            pFactory);
        CTestTextBox* loaded = Hold(new CTestTextBox);
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
        EXPECT_EQ(loaded->pScrollBar.Get(), nullptr);
        // Child 1 is a proper scroll bar and has been restored, yet the box does not adopt it:
        // after loading the stored reference counts, not a search by identifier.
        EXPECT_NE(loaded->GetChild(1), nullptr);
        loaded->Reposition(&SCREEN);
        // The long text would give a range to scroll if there were a bar, so the wheel's false
        // answer is due to having none.
        loaded->SetStateText(0, Letters(100).c_str());
        EXPECT_FALSE(loaded->OnMouseWheel(&INSIDE_BOX, 0, 4));
    }
}

TEST_F(UIScrollTextBoxTest, TheFactoryMakesTheBoxAndTheColourScrollIsOne) {
    COwnerPtr<IUIScrollTextBox> made = CreateCommonObject<IUIScrollTextBox>(CLASS_ID_UI_SCROLL_TEXT_BOX);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_SCROLL_TEXT_BOX);
    EXPECT_EQ(AsUIElement(made.Get()), static_cast<IUIElement*>(made.Get()));
    ReadTree(TextBoxFile("", MisplacedScrollBarItem()), [&](IDataTree* tree) { made->SerializeTree(tree); });
    made->Reposition(&SCREEN);
    made->SetStateText(0, Letters(41).c_str());
    // 16 is the end of the range for 41 letters. With three more the text still takes 5 lines, so
    // the range and the position at the bottom stay the same.
    BarOf(made)->SetPosition(LINE);
    made->AppendText(L"xyz");
    EXPECT_EQ(made->GetStateText(0), Letters(41) + L"xyz");
    EXPECT_EQ(BarOf(made)->GetPosition(), LINE);

    const COwnerPtr<IUIElement> colour = CreateUIElement(CLASS_ID_UI_COLOR_TEXT_SCROLL);
    // The colour scroll is created by its own class identifier but has to derive from the text
    // box.
    EXPECT_NE(dynamic_cast<CUIScrollTextBox*>(colour.Get()), nullptr);
}

}  // namespace
}  // namespace NScrollTest
