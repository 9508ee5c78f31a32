// Where a window sits in its parent, and what a new size does to it.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/window/ExposedWindow.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

// Checks how Reposition turns a position, a size and a flag into a screen rectangle, and what
// SetPlacement changes at once. The low hex digit of the flag anchors the window across its parent
// and the high digit down it. SetPlacement stores the values and fits single sub-rectangles and
// text widths to a new size, but the screen rectangle waits for the next Reposition. This constant
// fills the rectangle beforehand; no row computes -7, so finding it means that the edge was left
// alone.
constexpr float KEPT = -7;

struct SPlacementCase {
    int flag;
    CTRect<float> parent;
    CTRect<float> expected;
};

TEST(SimpleWindowPlacementTest, EachNibbleAnchorsItsAxis) {
    const CTRect<float> parent = {100, 50, 300, 250};
    const CTRect<float> negative = {-300, -250, -100, -50};
    // For 0x22 the left edge is 200 - 20.5 + 10 = 189.5, cut to 189, and the right edge 230.5 is
    // cut to 230. For 0x33 the position counts inward from the far edge: 300 - 10 - 41 = 249. In
    // the negative parent, -210.5 becomes -210, where rounding down would give -211.
    const SPlacementCase cases[] = {
        {0x11, parent, {110, 70, 151, 101}},
        {0x22, parent, {189, 154, 230, 185}},
        {0x33, parent, {249, 199, 290, 230}},
        {0x31, parent, {110, 199, 151, 230}},
        {0x13, parent, {249, 70, 290, 101}},
        // Centring truncates each edge toward zero on its own.
        {0x22, negative, {-210, -145, -169, -114}},
        // Any other nibble keeps that axis's edges.
        {0x00, parent, {KEPT, KEPT, KEPT, KEPT}},
        {0x41, parent, {110, KEPT, 151, KEPT}},
        {0xF2, parent, {189, KEPT, 230, KEPT}},
        {0x14, parent, {KEPT, 70, KEPT, 101}},
        {0x3F, parent, {KEPT, 199, KEPT, 230}},
    };
    for (const SPlacementCase& tested : cases) {
        SCOPED_TRACE(testing::Message() << "flag 0x" << std::hex << tested.flag << std::dec << " in parent ("
                                        << tested.parent.x1 << ", " << tested.parent.y1 << ")");
        CExposedWindow window;
        window.nPositionFlag = tested.flag;
        window.oWindowPos = {10, 20};
        window.oWindowSize = {41, 31};
        window.oScreenRect = {KEPT, KEPT, KEPT, KEPT};
        window.Reposition(&tested.parent);
        EXPECT_EQ(window.oScreenRect, tested.expected);
    }
}

using CSimpleWindowPlacementTest = CWindowFixture;

// This suite needs the fixture and the one above does not. Their names differ because gtest does
// not allow TEST and TEST_F in one suite.
TEST_F(CSimpleWindowPlacementTest, ANewSizeResetsSingleRectanglesAndTextWidths) {
    CExposedWindow window;
    window.vStates.resize(2);
    window.vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects = {{5, 5, 6, 6, 0.1f, 0.2f, 0.3f, 0.4f}};
    window.vStates[0].subStates[UI_APPEARANCE_PUSHED].subRects = {{1, 1, 2, 2, 0, 0, 1, 1},
                                                                  {3, 3, 4, 4, 0, 0, 1, 1}};
    window.vStates[1].subStates[UI_APPEARANCE_DISABLED].subRects = {{7, 7, 8, 8, 0, 0, 1, 1}};
    CRefPtr<CFixedWidthGFXText> text = new CFixedWidthGFXText;
    window.vStates[1].text = text.Get();
    window.oScreenRect = {1, 2, 3, 4};

    const CVec2 position = {30, 40};
    // A null size keeps the old one, so neither the sub-rectangles nor the text width may change
    // here.
    window.SetPlacement(&position, nullptr);
    EXPECT_FLOAT_EQ(window.oWindowPos.x, 30);
    EXPECT_FLOAT_EQ(window.oWindowSize.x, 0);
    ExpectSubRect(window.vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects[0],
                  {5, 5, 6, 6, 0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(text->nWidth, 0);

    const CVec2 size = {99.75f, 50};
    // A sub-rectangle that is alone in its look is stretched to (0, 0) to (99.75, 50) and keeps
    // its texture coordinates, in both states. The pushed look has two and keeps them as they are.
    // The text takes the width as a whole number, 99.
    window.SetPlacement(nullptr, &size);
    EXPECT_FLOAT_EQ(window.oWindowPos.y, 40);
    EXPECT_FLOAT_EQ(window.oWindowSize.x, 99.75f);
    ExpectSubRect(window.vStates[0].subStates[UI_APPEARANCE_NORMAL].subRects[0],
                  {0, 0, 99.75f, 50, 0.1f, 0.2f, 0.3f, 0.4f});
    ExpectSubRect(window.vStates[1].subStates[UI_APPEARANCE_DISABLED].subRects[0],
                  {0, 0, 99.75f, 50, 0, 0, 1, 1});
    ExpectSubRect(window.vStates[0].subStates[UI_APPEARANCE_PUSHED].subRects[1], {3, 3, 4, 4, 0, 0, 1, 1});
    EXPECT_EQ(text->nWidth, 99);
    EXPECT_EQ(window.oScreenRect, (CTRect<float>{1, 2, 3, 4})) << "placed at the next Reposition";

    CVec2 gotPosition = {};
    CVec2 gotSize = {};
    CTRect<float> gotRect = {};
    EXPECT_EQ(window.GetPlacement(&gotPosition, &gotSize, &gotRect), 0x11);
    EXPECT_FLOAT_EQ(gotSize.x, 99.75f);
    EXPECT_EQ(gotRect, (CTRect<float>{1, 2, 3, 4}));
    // Any of the outputs may be null; the position flag is returned either way.
    EXPECT_EQ(window.GetPlacement(nullptr, nullptr, nullptr), 0x11);
}

}  // namespace
