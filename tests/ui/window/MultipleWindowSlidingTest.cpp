// An animated container slides in when shown and out when hidden.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/window/ContainerTestSupport.h"

namespace {

// Runs a container through its show and hide slides and checks its place, visible flag, messages
// and the result of Update at chosen times. A test sets the fake clock, calls ShowWindow, which
// starts the slide at that clock time, and then calls Update with later times. A slide takes 200
// ms and adds an offset between oMinPos and oMaxPos to the placed position. The recording parent
// collects the reordering and the end message that a slide causes. The clock has to be set before
// ShowWindow, because that call takes no time of its own.
constexpr int32_t SLIDE_ENDED = 0x20010010;

// A container of 100 x 50 at (10, 20) of its parent, sliding from 200
// points to the left of its place to its place, with one child that
// follows it.
class MultipleWindowSlidingTest : public CWindowFixture {
protected:
    MultipleWindowSlidingTest() {
        pContainer->nElementID = 5;
        pContainer->bAnimation = true;
        pContainer->oMinPos = {-200, 0};
        pContainer->oMaxPos = {0, 10};
        const CVec2 position = {10, 20};
        const CVec2 size = {100, 50};
        pContainer->SetPlacement(&position, &size);
        const CVec2 childSize = {30, 30};
        pChild->SetPlacement(nullptr, &childSize);
        pContainer->AddChild(pChild);
        pContainer->SetParent(pParent);
        pContainer->nVisibleFlag = 0;
        pContainer->Reposition(&SCREEN);
    }

    void At(unsigned now) { oManagers.pTimer->nRealTime = now; }
    // The clock and the argument get the same time, so a ShowWindow called after a step begins at
    // the moment of that step.
    bool Step(unsigned now) {
        At(now);
        return pContainer->Update(&now);
    }
    float Left() const { return pContainer->oScreenRect.x1; }
    float ChildLeft() {
        CTRect<float> placed = {};
        pChild->GetPlacement(nullptr, nullptr, &placed);
        return placed.x1;
    }

    static constexpr CTRect<float> SCREEN = {0, 0, 800, 600};
    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    COwnerPtr<CTestContainer> pContainer = new CTestContainer;
    CUIStaticBridge* pChild = new CUIStaticBridge;
};

TEST_F(MultipleWindowSlidingTest, AShowSlidesFromMinPosToMaxPosAndSaysWhenItEnds) {
    At(1000);
    pContainer->ShowWindow(1);
    EXPECT_EQ(pContainer->nVisibleFlag, 1) << "visible at once";
    ASSERT_EQ(pParent->vMoves.size(), 1u);
    EXPECT_TRUE(pParent->vMoves[0].toFront);

    // The progress is the elapsed time over 200 ms. At 1050 it is 0.25, so x is 10 - 200 + 50 and
    // y is 20 + 2.5, expected as 22 because the fraction is dropped. At 1199 y is 20 + 9.95,
    // expected as 29. The step that reaches the end still returns true; the one after it returns
    // false.
    const struct {
        unsigned now;
        bool moving;
        float left;
        float top;
    } STEPS[] = {{1000, true, 10 - 200, 20},
                 {1050, true, 10 - 150, 22},
                 {1199, true, 10 - 1, 29},
                 {1200, true, 10, 30},
                 {1300, false, 10, 30}};
    for (const auto& step : STEPS) {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(Step(step.now), step.moving);
        EXPECT_FLOAT_EQ(Left(), step.left);
        EXPECT_FLOAT_EQ(pContainer->oScreenRect.y1, step.top);
        EXPECT_FLOAT_EQ(pContainer->oScreenRect.x2 - Left(), 100) << "the size is kept";
        EXPECT_FLOAT_EQ(ChildLeft(), step.left) << "the child follows";
    }
    ASSERT_EQ(pParent->vMessages.size(), 1u);
    EXPECT_EQ(pParent->vMessages[0].code, SLIDE_ENDED);
    EXPECT_EQ(pParent->vMessages[0].param1, 5);
    EXPECT_EQ(pParent->vMessages[0].param2, 1);
    EXPECT_FALSE(pContainer->bAnimating);
}

TEST_F(MultipleWindowSlidingTest, AHideSlideEndsParkedAtMinPosOrHidden) {
    for (int pending : {CSimpleWindow::VISIBLE_PARKED, CSimpleWindow::VISIBLE_HIDDEN}) {
        SCOPED_TRACE(pending);
        pParent->vMessages.clear();
        // Both rounds run from 5000 to 5300, so the clock goes back between them. Flag, show start
        // and place are therefore put back to those of a window at rest before each hide.
        pContainer->nVisibleFlag = 1;
        pContainer->nShowStart = 0;
        pContainer->Reposition(&SCREEN);
        At(5000);
        pContainer->ShowWindow(pending);
        EXPECT_EQ(pContainer->nVisibleFlag, 1) << "visible until the slide ends";
        EXPECT_FALSE(pParent->vMoves.back().toFront) << "sent behind its siblings";
        EXPECT_TRUE(Step(5100));
        EXPECT_FLOAT_EQ(Left(), 10 - 100);
        EXPECT_TRUE(Step(5200)) << "the end is a step of its own";
        EXPECT_EQ(pContainer->nVisibleFlag, pending);
        ASSERT_EQ(pParent->vMessages.size(), 1u);
        EXPECT_EQ(pParent->vMessages[0].code, SLIDE_ENDED);
        EXPECT_EQ(pParent->vMessages[0].param2, pending);
        if (pending == CSimpleWindow::VISIBLE_PARKED) {
            EXPECT_FLOAT_EQ(Left(), 10 - 200) << "drawn at MinPos";
            EXPECT_FALSE(pContainer->IsVisible()) << "but taking no input";
        }
        EXPECT_FALSE(Step(5300));
    }
}

TEST_F(MultipleWindowSlidingTest, AShowDuringAHideTurnsBackFromWhereTheWindowIs) {
    At(10000);
    pContainer->nVisibleFlag = 1;
    pContainer->ShowWindow(0);
    EXPECT_TRUE(Step(10050));
    EXPECT_FLOAT_EQ(Left(), 10 - 50);
    pContainer->ShowWindow(1);
    // This is 20100 - 200 - 10000 = 9900. At 10050 the show then counts as 150 ms old, and -200 +
    // 150 is the same -50 that the hide had reached after 50 ms.
    EXPECT_EQ(pContainer->nShowStart, 2u * 10050 - 200 - 10000) << "the mirrored start";
    EXPECT_EQ(pContainer->nHideStart, 0u);
    EXPECT_TRUE(Step(10050));
    EXPECT_FLOAT_EQ(Left(), 10 - 50) << "no jump";
}

TEST_F(MultipleWindowSlidingTest, SlideTimesWrapAsUnsignedMilliseconds) {
    At(100);
    pContainer->nHideStart = 4294967246u;  // 150 ms before, across the wrap
    pContainer->ShowWindow(1);
    // The hide start is -50 modulo 2^32, so the result is 200 - 200 + 50 = 50. At time 100 the
    // show is 50 ms old, which gives the offset -200 + 50.
    EXPECT_EQ(pContainer->nShowStart, 2u * 100 - 200 - 4294967246u);
    EXPECT_TRUE(Step(100));
    EXPECT_FLOAT_EQ(Left(), 10 - 150);
}

TEST_F(MultipleWindowSlidingTest, PlacingAnAnimatedWindowAddsTheOffsetOfItsVisibleState) {
    // Of these flags, 16 alone places the window at oMinPos. oBasePos holds the place without the
    // offset, so placing again does not add one offset to another.
    const struct {
        int visible;
        float left;
    } CASES[] = {{1, 10}, {2, 10}, {17, 10}, {16, 10 - 200}, {0, 10}, {512, 10}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.visible);
        pContainer->nVisibleFlag = test.visible;
        pContainer->Reposition(&SCREEN);
        EXPECT_FLOAT_EQ(Left(), test.left);
        EXPECT_FLOAT_EQ(pContainer->oBasePos.x, 10);
        EXPECT_FLOAT_EQ(ChildLeft(), test.left);
    }
}

TEST_F(MultipleWindowSlidingTest, WithoutAnimationTheWindowShowsAtOnceAndItsChildrenStep) {
    pContainer->bAnimation = false;
    auto* recording = new CRecordingChild;
    recording->SetID(7);
    pContainer->AddChild(recording);
    // Cleared after AddChild, so the comparison below sees just the calls made by showing and
    // updating.
    ChildCalls().clear();
    At(1000);
    pContainer->ShowWindow(1);
    EXPECT_EQ(pContainer->nVisibleFlag, 1);
    EXPECT_FALSE(pContainer->bAnimating);
    const unsigned later = 2000;
    EXPECT_FALSE(pContainer->Update(&later));
    EXPECT_EQ(ChildCalls(), (std::vector<std::string>{"7.Update"}));
    pContainer->ShowWindow(0);
    EXPECT_EQ(pContainer->nVisibleFlag, 0);
}

}  // namespace
