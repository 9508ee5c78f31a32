// The mini-map under the mouse: which points are on it, the camera moved by
// a press or a drag, the cursor kept on the map until release, and the world
// point posted after a right click.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/ui/controls/minimap/MiniMapTestSupport.h"
#include "ui/window/InputCodes.h"

namespace {

// Checks how the mini-map answers the mouse. Most points are given in map units, and ScreenOver
// turns them into the screen points the handlers take. What the handlers did is read from the
// fixture's recorders: cursor rectangles, camera places and posted messages. The recorders are
// shared by all cases of a test, so a loop that reads them clears them before each gesture. An
// active map and an inactive one answer differently, so both are tried. Sides makes a vector of a
// RECT so that two can be compared in one expectation.
std::vector<LONG> Sides(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

class UIMiniMapInputTest : public CMiniMapFixture {};

// The accepted points near the corners lie a fraction of a map unit within them, and the refused
// ones half a unit or more outside, so a slightly shifted border fails here.
TEST_F(UIMiniMapInputTest, PointsOnTheDiamondBordersIncludedAreInside) {
    struct SCase {
        CVec2 screen;
        bool inside;
    };
    const SCase cases[] = {
        {ScreenOver(32, 32), true},
        {ScreenOver(0.01f, 0.01f), true},
        {ScreenOver(63.9f, 63.9f), true},
        {ScreenOver(-0.5f, 10), false},
        {ScreenOver(10, 64.5f), false},
        {ScreenOver(64.5f, 0), false},
        // The control's corner lies beside the diamond.
        {{LEFT, TOP}, false},
        {{LEFT + 1, TOP + 1}, false},
    };
    CTestMiniMap* map = NewActiveMap(64, 64);
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.screen.x << ", " << test.screen.y);
        EXPECT_EQ(map->IsInside(&test.screen), test.inside);
    }
    // The same point passes on the active map above, so only the missing activation can refuse it
    // here.
    const CVec2 centre = ScreenOver(32, 32);
    EXPECT_FALSE(NewMiniMap()->IsInside(&centre));
}

TEST_F(UIMiniMapInputTest, ARightClickOnTheMapPostsItsWorldPointPacked) {
    struct SCase {
        CVec2 map;
        bool posted;
        // The top bit is set, y is shifted by 15 and x fills the low bits. An even y leaves bit 15
        // clear, so the two do not mix. For (0.25, 0.25) both world values are about 11.3, which
        // gives x 11 and y 10.
        int param;
    };
    // World x 452.5 and y 905.1: x whole, y rounded down to an even number.
    const SCase cases[] = {
        {{10, 20}, true, static_cast<int>(0x80000000u | 904u << 15 | 452u)},
        {{0.25f, 0.25f}, true, static_cast<int>(0x80000000u | 10u << 15 | 11u)},
        {{-1, 20}, false, 0},
        {{20, 65}, false, 0},
    };
    CTestMiniMap* map = NewActiveMap(64, 64);
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.map.x << ", " << test.map.y);
        pInput->vPosted.clear();
        const CVec2 screen = ScreenOver(test.map.x, test.map.y);
        EXPECT_EQ(map->OnRightButtonUp(&screen, RIGHT_BUTTON), test.posted);
        if (test.posted)
            EXPECT_EQ(pInput->vPosted, (std::vector<std::pair<int, int>>{{0x100024, test.param}}));
        else
            EXPECT_TRUE(pInput->vPosted.empty());
    }
}

TEST_F(UIMiniMapInputTest, APressOrADragMovesTheCameraUnlessTheGameIsLockedAndKeepsTheCursorOnTheMap) {
    enum EGesture { PRESS, DRAG, MOVE_WITHOUT_BUTTON };
    struct SCase {
        EGesture gesture;
        // Reasons up to 99 still let the camera move, and 100 and above hold it; the cursor is
        // confined in either case.
        int pauseReason;
        bool confined;
        bool moved;
    };
    const SCase cases[] = {
        {PRESS, 0, true, true},
        {PRESS, 99, true, true},
        {PRESS, 100, true, false},
        {PRESS, 250, true, false},
        {DRAG, 0, true, true},
        {DRAG, 100, true, false},
        {MOVE_WITHOUT_BUTTON, 0, false, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.gesture << " paused " << test.pauseReason);
        CTestMiniMap* map = NewActiveMap(64, 64);
        // S is taken again at each press.
        map->nSize = 0;
        pCursor->vRects.clear();
        pCamera->vSet.clear();
        oManagers.pTimer->nPauseReason = test.pauseReason;
        const CVec2 point = ScreenOver(10, 20);
        const bool taken = test.gesture == PRESS
                               ? map->OnButtonDown(&point, LEFT_BUTTON)
                               : map->OnMouseMove(&point, test.gesture == DRAG ? LEFT_BUTTON : 0);
        // Even a move without a button is reported as taken, though it leaves cursor and camera
        // alone.
        EXPECT_TRUE(taken);
        if (test.confined) {
            ASSERT_EQ(pCursor->vRects.size(), 1u);
            // The control's square of 256 points from its corner at (100, 50). With nSize zeroed
            // above, the gesture has to work out the size itself.
            EXPECT_EQ(Sides(pCursor->vRects[0]), (std::vector<LONG>{100, 50, 356, 306}));
        } else {
            EXPECT_TRUE(pCursor->vRects.empty());
        }
        if (test.moved) {
            ASSERT_EQ(pCamera->vSet.size(), 1u);
            EXPECT_NEAR(pCamera->vSet[0].x, 10 * fMapCellSize, 1e-3);
            EXPECT_NEAR(pCamera->vSet[0].y, 20 * fMapCellSize, 1e-3);
            // The rest of the camera's place stays.
            EXPECT_EQ(pCamera->vSet[0].z, 3.0f);
        } else {
            EXPECT_TRUE(pCamera->vSet.empty());
        }
        // Without the press's pressed look or message.
        EXPECT_EQ(map->GetAppearance(), UI_APPEARANCE_NORMAL);
    }
}

TEST_F(UIMiniMapInputTest, AReleaseFreesTheCursorToTheWholeScreen) {
    // A screen that does not start at the origin shows that the freed rectangle holds its width
    // and height, 810 - 10 by 620 - 20, counted from 0.
    pGFX->oScreen = {10, 20, 810, 620};
    CTestMiniMap* map = NewActiveMap(64, 64);
    const CVec2 point = ScreenOver(10, 20);
    EXPECT_TRUE(map->OnButtonUp(&point, LEFT_BUTTON));
    ASSERT_EQ(pCursor->vRects.size(), 1u);
    EXPECT_EQ(Sides(pCursor->vRects[0]), (std::vector<LONG>{0, 0, 800, 600}));
}

TEST_F(UIMiniMapInputTest, AnInactiveMapTakesEveryButtonAndDoesNothing) {
    CTestMiniMap* map = NewMiniMap();
    const CVec2 point = ScreenOver(10, 20);
    EXPECT_TRUE(map->OnButtonDown(&point, LEFT_BUTTON));
    EXPECT_TRUE(map->OnMouseMove(&point, LEFT_BUTTON));
    EXPECT_TRUE(map->OnButtonUp(&point, LEFT_BUTTON));
    // True here, while an active map returns false for a right click beside the diamond.
    EXPECT_TRUE(map->OnRightButtonUp(&point, RIGHT_BUTTON));
    EXPECT_TRUE(pCursor->vRects.empty());
    EXPECT_TRUE(pCamera->vSet.empty());
    EXPECT_TRUE(pInput->vPosted.empty());
}

}  // namespace
