// The credits scroller: the scroll's steps against the times it is given,
// the notice once the text has passed, starting and stopping by showing
// and hiding, and what it draws.
#include "ui/controls/timed/UICreditsScroller.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/ui/controls/timed/TimedTestSupport.h"
#include "ui/IUICreditsScroller.h"
#include "ui/bridges/CreditsScrollerBridge.h"

namespace {

// Drives a credits scroller with times the tests choose and checks its offset, its posts to the
// input module and the texts it hands a visitor. Showing takes the start from the fake timer's
// real time, while an update gets its time as an argument, so a test sets the two separately. The
// text's height is found during Visit, so a test about the end of the scroll has to visit before
// it updates. The input recorder is shared by all the cases of one test.
constexpr DWORD CREDITS_TEXT_COLOR = 0x12345678;

// A laid-out text of the lines and line height the test gives.
class CMeasuredText : public CFixedWidthGFXText {
public:
    int GetLineCount() override { return nLines; }
    int GetLineHeight() override { return nLineHeight; }

    // Lines times line height is the text's height: 30 lines of 20 make 600. Both stay open to
    // change after the scroller has measured the text.
    int nLines = 0;
    int nLineHeight = 20;
};

// Opens the window's states, so that a test can put a look and its own text object into state 0.
class CTestScroller : public CUICreditsScrollerBridge {
public:
    using CUICreditsScroller::vStates;
};

class UICreditsScrollerTest : public CTimedFixture {
protected:
    // Runs once the members below exist, so a test body starts with no posts recorded.
    UICreditsScrollerTest() { pInput->vPosted.clear(); }

    // At (50, 40), 300.5 wide, with a background look; its text is
    // `lines` lines of 20 points, or none for -1.
    CTestScroller* NewScroller(int lines) {
        // The colour is the decimal form of CREDITS_TEXT_COLOR. The half point of width shows
        // where the scroller cuts to whole points and where it does not.
        CTestScroller* scroller = Read(
            new CTestScroller,
            R"(<base TextColor="305419896"><WindowPos x="50" y="40"/><WindowSize x="300.5" y="200"/></base>)");
        // The look is there to be left out: without it, a visitor that got no rectangles would
        // prove nothing.
        GiveLook(scroller, nullptr);
        if (lines < 0) {
            scroller->vStates[0].text = nullptr;
            return scroller;
        }
        // Replaces the text of the scroller made before, so pText belongs to the latest one only.
        pText = new CMeasuredText;
        pText->nLines = lines;
        // Set so that a test can see the measuring clear it.
        pText->bIndent = true;
        pText->SetText(oManagers.pTexts->AddText("credits", L"Credits"));
        scroller->vStates[0].text = pText.Get();
        return scroller;
    }
    // The timer must be set before ShowWindow, because a scroll that starts here counts from the
    // timer's real time.
    void ShowAt(IUIElement* scroller, unsigned realTime, int flag = 1) {
        pTimer->nRealTime = realTime;
        scroller->ShowWindow(flag);
    }
    static int32_t Offset(IUIElement* scroller) {
        return dynamic_cast<CUICreditsScroller*>(scroller)->GetOffset();
    }
    // Hands the time straight to the scroller; the timer keeps the time of the last showing.
    static void UpdateAt(IUIElement* scroller, unsigned time) { scroller->Update(&time); }

    CRefPtr<CMeasuredText> pText;
    CRefPtr<CRecordingInput> pInput = new CRecordingInput;
    // Declared after pInput because it registers that object, and so destroyed before it.
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
};

TEST_F(UICreditsScrollerTest, TheFactoryMakesItAsAWindow) {
    const COwnerPtr<IUIElement> made = CreateUIElement(CLASS_ID_UI_CREDITS_SCROLLER);
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<IUICreditsScroller*>(made.Get()), nullptr);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_CREDITS_SCROLLER);
    // The starting offset is in place before any showing.
    EXPECT_EQ(Offset(made), -511);
}

// Shown at a real time, the text rises 2 points for every whole 40 ms of
// the times that follow; what a call leaves of a step counts at the next.
TEST_F(UICreditsScrollerTest, TheTextRisesTwoPointsForEveryWholeFortyMilliseconds) {
    struct SStep {
        int after;
        int32_t offset;
    };
    const struct {
        const char* name;
        unsigned shown;
        std::vector<SStep> steps;
    } cases[] = {
        {"39, 40 and 1000", 5000, {{39, -511}, {40, -509}, {1000, -461}}},
        {"30 then 50", 5000, {{30, -511}, {50, -509}}},
        {"every 20", 5000, {{20, -511}, {40, -509}, {60, -509}, {80, -507}}},
        {"once at 1000", 5000, {{1000, -461}}},
        {"a time before the showing", 5000, {{-100, -511}, {40, -509}}},
        {"across 2^32 ms", 0xFFFFFFF0u, {{40, -509}, {80, -507}}},
    };
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestScroller* scroller = NewScroller(30);
        ShowAt(scroller, tested.shown);
        for (const SStep& step : tested.steps) {
            // The sum is unsigned and may wrap. With -100 and a showing at 5000 it gives 4900;
            // with 40 and 0xFFFFFFF0 it gives 24, which still has to count as 40 ms later.
            UpdateAt(scroller, tested.shown + static_cast<unsigned>(step.after));
            // At 1000 ms, 25 steps of 2 lift -511 to -461. After 30 and then 50 only one step is
            // due, with 10 ms left over. A time before the showing must not move the count back:
            // from 4900 to 5040 would be three steps, not the one expected.
            EXPECT_EQ(Offset(scroller), step.offset) << step.after;
        }
    }
}

// 600 points of text: the offset takes odd values only, so the first
// notice comes at 601, after 556 steps; every later step sends another.
TEST_F(UICreditsScrollerTest, OnceTheTextHasPassedEveryStepTellsTheInputModule) {
    CTestScroller* scroller = NewScroller(30);
    CRecordingVisitor visitor;
    // Measures the text before the scroll starts; without this the height would stay 0 and no
    // notice would come.
    static_cast<IUIElement*>(scroller)->Visit(&visitor);
    ASSERT_EQ(scroller->GetTextHeight(), 600);
    // The 300.5 points of the window reach the text as a whole number.
    EXPECT_EQ(pText->nWidth, 300);
    EXPECT_FALSE(pText->bIndent);

    const unsigned shown = 20000;
    ShowAt(scroller, shown);
    int firstStep = 0;
    // One step per update: -511 + 2 * 556 = 601, the first odd value above 600. Steps 556 to 560
    // then send the five notices expected below.
    for (int step = 1; step <= 560; ++step) {
        UpdateAt(scroller, shown + static_cast<unsigned>(step) * 40);
        if (firstStep == 0 && !pInput->vPosted.empty()) {
            firstStep = step;
            EXPECT_EQ(Offset(scroller), 601);
        }
    }
    EXPECT_EQ(firstStep, 556);
    EXPECT_EQ(pInput->vPosted, (std::vector<std::pair<int, int>>(5, {UI_CREDITS_PASSED, 0})));
}

// A text never measured, missing or empty never ends.
TEST_F(UICreditsScrollerTest, WithoutAMeasuredTextTheScrollNeverEnds) {
    const struct {
        const char* name;
        int lines;
        bool visited;
    } cases[] = {{"not visited", 30, false}, {"no text object", -1, true}, {"an empty text", 0, true}};
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.name);
        CTestScroller* scroller = NewScroller(tested.lines);
        CRecordingVisitor visitor;
        if (tested.visited)
            static_cast<IUIElement*>(scroller)->Visit(&visitor);
        EXPECT_EQ(scroller->GetTextHeight(), 0);
        ShowAt(scroller, 0);
        // 2000 steps of 2 from -511 end at 3489, far beyond the 601 at which a measured text of
        // 600 points sends its first notice.
        for (unsigned time = 40; time <= 80000; time += 40)
            UpdateAt(scroller, time);
        EXPECT_EQ(Offset(scroller), 3489);
        EXPECT_TRUE(pInput->vPosted.empty());
    }
}

TEST_F(UICreditsScrollerTest, HidingStopsTheTextAndShowingStartsItAgain) {
    CTestScroller* scroller = NewScroller(30);
    UpdateAt(scroller, 4000);
    EXPECT_EQ(Offset(scroller), -511) << "nothing moves before the showing";
    ShowAt(scroller, 5000);
    UpdateAt(scroller, 6000);
    ASSERT_EQ(Offset(scroller), -461);

    // The count is not restarted at 6500. From 6000 to 7000 there are 25 steps, -461 to -411; a
    // fresh count from 6500 would give only 12.
    ShowAt(scroller, 6500, 2);
    UpdateAt(scroller, 7000);
    EXPECT_EQ(Offset(scroller), -411) << "showing it again while it runs goes on";

    ShowAt(scroller, 7000, 0);
    EXPECT_FALSE(scroller->IsRunning());
    UpdateAt(scroller, 9000);
    EXPECT_EQ(Offset(scroller), -411);

    const struct {
        int flag;
        unsigned shown;
    } showings[] = {{1, 10000}, {16, 20000}};
    for (const auto& showing : showings) {
        SCOPED_TRACE(showing.flag);
        // Showing after a hide puts the offset back at once, before any update, and counts from
        // the new real time.
        ShowAt(scroller, showing.shown, showing.flag);
        EXPECT_TRUE(scroller->IsRunning());
        EXPECT_EQ(Offset(scroller), -511);
        UpdateAt(scroller, showing.shown + 40);
        EXPECT_EQ(Offset(scroller), -509);
        // Hidden again so that the next showing is a start and not the continuation of a running
        // scroll.
        ShowAt(scroller, showing.shown + 40, 0);
    }
}

// The text and its shadow 2 points to the right, each moved up by the
// offset; never the window's own rectangles; nothing while hidden.
TEST_F(UICreditsScrollerTest, TheTextIsDrawnOverItsShadow) {
    const struct {
        int visibleFlag;
        bool drawn;
    } cases[] = {{1, true}, {2, true}, {16, true}, {0, false}};
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.visibleFlag);
        CTestScroller* scroller = NewScroller(30);
        ShowAt(scroller, 5000);
        UpdateAt(scroller, 6000);
        // For the flags other than 0 the scroll is already running, so this leaves the offset at
        // the -461 reached by 6000.
        scroller->ShowWindow(tested.visibleFlag);
        CRecordingVisitor visitor;
        static_cast<IUIElement*>(scroller)->Visit(&visitor);
        EXPECT_TRUE(visitor.vRects.empty());
        EXPECT_TRUE(visitor.vLater.empty());
        if (!tested.drawn) {
            EXPECT_TRUE(visitor.vTexts.empty());
            continue;
        }
        ASSERT_EQ(visitor.vTexts.size(), 2u);
        const CRecordingVisitor::SText& shadow = visitor.vTexts[0];
        const CRecordingVisitor::SText& text = visitor.vTexts[1];
        EXPECT_EQ(shadow.text, pText.Get());
        EXPECT_EQ(text.text, pText.Get());
        EXPECT_EQ((std::vector<float>{shadow.rect.x1, shadow.rect.y1, shadow.rect.x2, shadow.rect.y2}),
                  (std::vector<float>{52, 40, 352.5f, 240}));
        EXPECT_EQ((std::vector<float>{text.rect.x1, text.rect.y1, text.rect.x2, text.rect.y2}),
                  (std::vector<float>{50, 40, 350.5f, 240}));
        // A visitor gets the offset with its sign turned, 461 for -461. The shadow's is 2 more,
        // besides its rectangle lying 2 points to the right.
        EXPECT_EQ(shadow.offset, 463);
        EXPECT_EQ(text.offset, 461);
        EXPECT_EQ(shadow.colour, 0xFF000000u);
        EXPECT_EQ(text.colour, CREDITS_TEXT_COLOR);
        EXPECT_EQ(shadow.flags, 4);
        EXPECT_EQ(text.flags, 4);
    }
}

// The text is measured at the first Visit that finds it and kept.
TEST_F(UICreditsScrollerTest, TheTextIsMeasuredOnce) {
    CTestScroller* scroller = NewScroller(30);
    CRecordingVisitor visitor;
    static_cast<IUIElement*>(scroller)->Visit(&visitor);
    ASSERT_EQ(scroller->GetTextHeight(), 600);
    // Values a second measuring would pick up: the height would become 200 and the width 300
    // again.
    pText->nLines = 10;
    pText->nWidth = 1;
    static_cast<IUIElement*>(scroller)->Visit(&visitor);
    EXPECT_EQ(scroller->GetTextHeight(), 600);
    EXPECT_EQ(pText->nWidth, 1);
}

}  // namespace
