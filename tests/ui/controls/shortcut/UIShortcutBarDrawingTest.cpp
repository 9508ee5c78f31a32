// The shortcut bar on screen: the highlight behind the selected item, cut
// at the content area's top and bottom, drawn between the bar's own look
// and its windows, and the windows cut to the content area.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/controls/shortcut/ShortcutBarFixture.h"

namespace {

// Draws shortcut bars into a recording visitor and checks the rectangles that come out, in the
// order in which they were drawn. Each test reads a bar whose frame and items have a visible look,
// fills it with the same two bars, then sets the scroll position or the selection before calling
// Visit. Highlight batches are told apart from the others by their texture, and expected
// coordinates follow from the content area, the scroll position and the item's place in the
// content.
constexpr float FULL = 1.0f;
constexpr const char* SHOWN_ITEM_FILE = "bars\\shown";

// One state whose normal look is one rectangle over the whole window.
std::string Look(int width, int height) {
    // The bar and items otherwise have no look of their own. Covering the whole window makes each
    // drawn rectangle equal to the window's edges, which the tests compare.
    return "<States><item><AppearanceNormal><SubRects><item><rect x1=\"0\" y1=\"0\" x2=\"" +
           std::to_string(width) + "\" y2=\"" + std::to_string(height) +
           "\"/></item></SubRects></AppearanceNormal></item></States>";
}

class UIShortcutBarDrawingTest : public CShortcutBarFixture {
protected:
    UIShortcutBarDrawingTest() {
        AddFile(SHOWN_ITEM_FILE, "<base><Element" + Attribute("ClassTypeID", CLASS_ID_UI_STATIC) +
                                     Attribute("ElementID", ITEM_ID) + Attribute("Background", 1) +
                                     "><WindowSize x=\"250\" y=\"20\"/>" + Look(250, 20) +
                                     "</Element></base>");
    }
    // The bar and its items with a look of their own. Bar 0 closed with two
    // items, bar 1 open with six: bar 1's items start at 60 + 24 x item in
    // the content, the range is 104.
    IUIShortcutBar* ReadFilledBar(SBarFile file = {}) {
        // The look is appended after the placement elements, inside the same screen file. Six
        // items of 24 from 60 on end at 204, which less the 100 points of the content area gives
        // the range of 104.
        file.place += Look(300, 110);
        file.files =
            std::string("<BarFile>") + BAR_FILE + "</BarFile><ItemFile>" + SHOWN_ITEM_FILE + "</ItemFile>";
        IUIShortcutBar* bar = ReadBar(file.Text());
        if (bar != nullptr)
            FillBars(bar, {{{20, 20}, false}, {{20, 20, 20, 20, 20, 20}, true}});
        return bar;
    }
    // The batches drawn with the selection's texture.
    std::vector<CRecordingVisitor::SRects> Highlights(const CRecordingVisitor& visitor) {
        std::vector<CRecordingVisitor::SRects> found;
        // Batches are matched by texture object, so the look file and the highlight must not share
        // a texture.
        IGFXTexture* selection = Texture("ui\\empty");
        std::copy_if(visitor.vRects.begin(), visitor.vRects.end(), std::back_inserter(found),
                     [&](const CRecordingVisitor::SRects& batch) { return batch.texture == selection; });
        return found;
    }
};

// Same order as the band values in the case table, so the two can be compared index by index.
std::vector<float> Vertical(const SDrawRect& rect) { return {rect.top, rect.v1, rect.bottom, rect.v2}; }

// The first tile is the band high, the second has no height at 10 down.
TEST_F(UIShortcutBarDrawingTest, TheHighlightIsCutAtTheContentAreasEdges) {
    struct SCase {
        const char* name;
        int position;
        int bar;
        int item;
        bool drawn;
        std::vector<float> band;  // top, v1, bottom, v2
        float flatTop;
    };
    // The band's top is 55 + place in the content - position. At position 70 item 0 runs from 45
    // to 69: 10 of its 24 points are cut, so top becomes 55 and v1 10/24. Item 1 at position 0
    // runs from 139 to 163 and loses 8 points at the bottom. In closed bar 0, item 1 is placed as
    // if the bar were open, at 54 in the content. At position 100 the band runs from 15 to 39, and
    // both edges land on 55 with v 40/24.
    const SCase cases[] = {
        {"inside the area", 0, 1, 0, true, {115, 0, 139, FULL}, 125},
        {"cut at the top", 70, 1, 0, true, {55, 10.0f / 24, 69, FULL}, 55},
        {"cut at the bottom", 0, 1, 1, true, {139, 0, 155, FULL - 8.0f / 24}, 149},
        {"a closed bar's items count", 0, 0, 1, true, {109, 0, 133, FULL}, 119},
        {"wholly above: no height left", 100, 1, 0, true, {55, 40.0f / 24, 55, 40.0f / 24}, 25},
        {"too far above", 102, 1, 0, false, {}, 0},
        {"below the area", 0, 1, 2, false, {}, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIShortcutBar* bar = ReadFilledBar();
        ASSERT_NE(bar, nullptr);
        // All positions in the table lie within the range of 104, so none is altered by the scroll
        // bar's limit.
        ScrollBarOf(bar)->SetPosition(tested.position);
        bar->SetSelection(tested.bar, tested.item);
        CRecordingVisitor visitor;
        bar->Visit(&visitor);
        const std::vector<CRecordingVisitor::SRects> found = Highlights(visitor);
        ASSERT_EQ(found.size(), tested.drawn ? 1u : 0u);
        // Nothing was recorded for the highlight, so there is no batch to look into.
        if (!tested.drawn)
            continue;
        EXPECT_EQ(found[0].mode, UI_VISITOR_QUADS);
        ASSERT_EQ(found[0].rects.size(), 2u);
        const SDrawRect& band = found[0].rects[0];
        const std::vector<float> vertical = Vertical(band);
        for (size_t i = 0; i < vertical.size(); ++i)
            EXPECT_FLOAT_EQ(vertical[i], tested.band[i]) << i;
        // The content area starts at x 110, and the tile reaches from 20 points left of it to 250
        // right of it, hence 90 to 360. Only the vertical edges are cut.
        EXPECT_EQ(band.left, 90) << "not cut on the left";
        EXPECT_EQ(band.right, 360);
        EXPECT_EQ(band.u1, 0);
        EXPECT_EQ(band.u2, FULL);
        const SDrawRect& flat = found[0].rects[1];
        // The flat tile lies 10 points below the band's uncut top. At position 100 that is 25,
        // well above the area, and it is still drawn there.
        EXPECT_EQ(Vertical(flat), (std::vector<float>{tested.flatTop, 0, tested.flatTop, FULL}))
            << "a tile of no height is never cut";
        for (const SDrawRect& rect : found[0].rects) {
            EXPECT_EQ(rect.diffuse, 0xFFFFFFFFu);
            EXPECT_EQ(rect.specular, 0xFF000000u);
            EXPECT_EQ(rect.z, 0);
        }
    }
}

TEST_F(UIShortcutBarDrawingTest, NoHighlightWithoutTextureTilesOrItem) {
    struct SCase {
        const char* name;
        std::string selection;
        int bar;
        int item;
    };
    // Bar 1 has items 0 to 5 and the control has bars 0 and 1, so item 6 and bar 2 are the first
    // indexes past the end.
    const SCase cases[] = {
        {"no texture",
         "<SelTileRects><item><rect x1=\"0\" y1=\"0\" x2=\"250\" y2=\"24\"/></item></SelTileRects>", 1, 0},
        {"no tiles", "<Selection_Texture>ui\\empty</Selection_Texture>", 1, 0},
        {"no item selected", SBarFile().selection, 1, -1},
        {"an item past the bar's last", SBarFile().selection, 1, 6},
        {"a bar past the last", SBarFile().selection, 2, 0},
    };
    IUIShortcutBar* plain = ReadFilledBar();
    ASSERT_NE(plain, nullptr);
    CRecordingVisitor unselected;
    // The same content without a selection gives the number of batches to expect; a highlight
    // would add one.
    plain->Visit(&unselected);
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SBarFile file;
        file.selection = tested.selection;
        IUIShortcutBar* bar = ReadFilledBar(file);
        ASSERT_NE(bar, nullptr);
        bar->SetSelection(tested.bar, tested.item);
        CRecordingVisitor visitor;
        bar->Visit(&visitor);
        EXPECT_EQ(visitor.vRects.size(), unselected.vRects.size());
    }
}

TEST_F(UIShortcutBarDrawingTest, TheHighlightLiesBetweenTheBarsLookAndItsWindows) {
    IUIShortcutBar* bar = ReadFilledBar();
    ASSERT_NE(bar, nullptr);
    bar->SetSelection(1, 0);
    CRecordingVisitor visitor;
    bar->Visit(&visitor);
    ASSERT_GT(visitor.vRects.size(), 2u);
    // Batches are recorded in drawing order, so index 0 is what lies furthest back, the frame, and
    // index 1 the highlight. More than two are required, which shows that windows follow on top.
    ASSERT_EQ(visitor.vRects[0].rects.size(), 1u);
    const SDrawRect& look = visitor.vRects[0].rects[0];
    EXPECT_EQ((std::vector<float>{look.left, look.top, look.right, look.bottom}),
              (std::vector<float>{100, 50, 400, 160}));
    EXPECT_EQ(visitor.vRects[1].texture, Texture("ui\\empty"));

    // The selection is still set, so an empty record shows that hiding the bar suppresses the
    // highlight too.
    bar->ShowWindow(0);
    CRecordingVisitor hidden;
    bar->Visit(&hidden);
    EXPECT_TRUE(hidden.vRects.empty());
}

// Bar 1's first item scrolled 10 points above the area: its window starts
// at y 47 and shows from 55.
TEST_F(UIShortcutBarDrawingTest, TheWindowsAreCutToTheContentArea) {
    IUIShortcutBar* bar = ReadFilledBar();
    ASSERT_NE(bar, nullptr);
    ScrollBarOf(bar)->SetPosition(70);
    // The uncut window is confirmed first: x 110 plus the indent of 6 gives 116, and the window
    // starts 2 points below its band's top at 45. The cut seen below therefore comes from drawing,
    // not from the layout.
    ASSERT_EQ(Edges(ScreenRect(bar->GetItem(1, 0))), (std::vector<float>{116, 47, 366, 67}));
    CRecordingVisitor visitor;
    bar->Visit(&visitor);
    int found = 0;
    for (const CRecordingVisitor::SRects& batch : visitor.vRects) {
        for (const SDrawRect& rect : batch.rects) {
            // The item is recognised by its left and bottom edges, which the cut at the top leaves
            // alone. The next item ends 24 points lower and does not match.
            if (rect.left == 116 && rect.bottom == 67) {
                ++found;
                EXPECT_EQ(rect.top, CONTENT_TOP);
            }
        }
    }
    // Without this count the test would pass even if no rectangle had matched.
    EXPECT_EQ(found, 1);
}

}  // namespace
