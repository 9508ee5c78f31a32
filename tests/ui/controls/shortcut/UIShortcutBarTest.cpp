// The shortcut bar: filling it from its description files, the content's
// layout and scroll range, clicks on headers and items with their reports,
// the margins that take clicks, the wheel, and what it does without a
// scroll bar, without bars and with indices out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/controls/shortcut/ShortcutBarFixture.h"
#include "ui/window/ElementClasses.h"

namespace {

// Item indices start at 0, so -1 is free to stand for the header in a case's `item` field;
// Window() turns it into a GetBar call.
constexpr int HEADER = -1;

// The windows' own text layouts, state by state: a window keeps its
// states to itself.
class CWindowTexts : public CSimpleWindow {
public:
    // Gives one entry for each state, in state order. A state whose text is not a
    // CFixedWidthGFXText gives a null entry rather than being skipped, so the index still tells
    // the state and a caller has to check each pointer.
    static std::vector<CFixedWidthGFXText*> Of(IUIElement* element) {
        std::vector<CFixedWidthGFXText*> texts;
        auto* window = dynamic_cast<CSimpleWindow*>(element);
        // Null or another kind of window gives an empty list, which a caller notices by its size.
        if (window == nullptr)
            return texts;
        // The member pointer is named through the derived class, which is what lets it reach a
        // protected member, yet its type belongs to CSimpleWindow. It can therefore be applied to
        // a window that is not a CWindowTexts, with no cast to a type the object does not have.
        for (CWindowState& state : window->*(&CWindowTexts::vStates))
            texts.push_back(dynamic_cast<CFixedWidthGFXText*>(state.text.Get()));
        return texts;
    }
};

// Holds the helpers that only these tests share; reading, filling and measuring a bar come from
// the fixture. Each test builds its bar from a description text, changes that text first where a
// setting matters, and then compares placements, selection and reports.
class UIShortcutBarTest : public CShortcutBarFixture {
protected:
    static bool Click(IUIShortcutBar* bar, const CVec2& point) {
        return bar->OnButtonDown(&point, LEFT_BUTTON);
    }
    // A header for item HEADER, else an item.
    static IUIElement* Window(IUIShortcutBar* bar, int index, int item) {
        return item == HEADER ? bar->GetBar(index) : bar->GetItem(index, item);
    }
    // How many children carry the element identifier.
    static int ChildrenWithID(IUIShortcutBar* bar, int id) {
        // The children are walked by index until a null one, as no count is asked for. Should the
        // cast fail, the loop does not run and the result is 0, the same as for no match.
        auto* container = dynamic_cast<CMultipleWindow*>(static_cast<IUIElement*>(bar));
        int count = 0;
        for (int i = 0; container != nullptr && container->GetChildByIndex(i) != nullptr; ++i)
            count += container->GetChildByIndex(i)->GetElementID() == id ? 1 : 0;
        return count;
    }
};

TEST_F(UIShortcutBarTest, TheFactoryMakesAnEmptyBarThatScreenFilesMayName) {
    IUIShortcutBar* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetCommonClassID(bar), CLASS_ID_UI_SHORTCUT_BAR);
    EXPECT_EQ(AsUIElement(bar), static_cast<IUIElement*>(bar));
    EXPECT_EQ(bar->GetNumBars(), 0);
    // -1 in both places means that neither a bar nor an item is selected.
    EXPECT_EQ(Selection(bar), (std::vector<int>{-1, -1}));
    // The same class is made a second time through the function that gives plain windows, which
    // must accept the shortcut bar's class as one.
    const COwnerPtr<IUIElement> child = CreateUIElement(CLASS_ID_UI_SHORTCUT_BAR);
    EXPECT_TRUE(child);
}

// Bars of 30 with 2 above and below each item: an open bar's items of 20
// and 16 take 24 and 20, a closed bar's item nothing.
TEST_F(UIShortcutBarTest, TheContentStacksHeadersAndTheItemsOfOpenBars) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 16}, true}, {{20}, false}});
    // The area starts 5 below the bar's top and the header keeps 2 free above and below, so it
    // sits at 5 + 2 = 7 and is 30 - 4 = 26 high.
    EXPECT_EQ(Placement(bar->GetBar(0)), (std::vector<float>{10, 7, 250, 26}));
    EXPECT_EQ(Placement(bar->GetItem(0, 0)), (std::vector<float>{16, 37, 250, 20}));
    // The first item's row starts after the header, at 30, and takes 24, so the second item stands
    // at 5 + 30 + 24 + 2 = 61.
    EXPECT_EQ(Placement(bar->GetItem(0, 1)), (std::vector<float>{16, 61, 250, 16}));
    EXPECT_EQ(Placement(bar->GetBar(1)), (std::vector<float>{10, 5 + 2 + 74, 250, 26}));
    // The same header on the screen: the bar stands at (100, 50), so x runs from 110 to 360 and y
    // from 50 + 81 = 131 to 157.
    EXPECT_EQ(Edges(ScreenRect(bar->GetBar(1))), (std::vector<float>{110, 131, 360, 157}));
    for (IUIElement* shown : {bar->GetBar(0), bar->GetItem(0, 0), bar->GetItem(0, 1), bar->GetBar(1)})
        EXPECT_TRUE(shown->IsVisible());
    // A closed bar still owns its items and GetItem still finds them; they are hidden, not
    // removed.
    EXPECT_FALSE(bar->GetItem(1, 0)->IsVisible());
    // Content of 30 + 24 + 20 for the open bar and 30 for the closed one makes 104, in an area 100
    // high.
    EXPECT_EQ(ScrollMax(bar), 104 - 100);
}

// With "SBVisible" off the scroll bar shows only while the content is
// taller than the area; on, it stays as it is.
TEST_F(UIShortcutBarTest, TheScrollRangeIsWhatTheAreaCannotShow) {
    struct SCase {
        const char* name;
        int sbVisible;
        std::vector<SBarContent> bars;
        int max;
        bool shown;
    };
    // The second case meets the limit exactly: 30 + 24 + 24 + 22 = 100, which needs no scrolling
    // and so hides the scroll bar. In the third, two closed bars take 60, and the range is 0
    // rather than negative.
    const SCase cases[] = {
        {"taller than the area", 0, {{{20, 16}, true}, {{20}, false}}, 4, true},
        {"as high as the area", 0, {{{20, 20, 18}, true}}, 0, false},
        {"lower than the area", 0, {{{20}, false}, {{20}, false}}, 0, false},
        {"a scroll bar that always shows", 1, {{{20}, false}}, 0, true},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        SBarFile file;
        file.keys += Attribute("SBVisible", tested.sbVisible);
        IUIShortcutBar* bar = ReadBar(file.Text());
        ASSERT_NE(bar, nullptr);
        FillBars(bar, tested.bars);
        EXPECT_EQ(ScrollMax(bar), tested.max);
        EXPECT_EQ(ScrollBarOf(bar)->IsVisible(), tested.shown);
    }
}

TEST_F(UIShortcutBarTest, ClosingTheBarThatOverflowedTakesTheScrollBackToTheTop) {
    SBarFile file;
    file.keys += Attribute("SBVisible", 0);
    IUIShortcutBar* bar = ReadBar(file.Text());
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 16}, true}, {{20}, false}});
    IUIScrollBar* scrollBar = ScrollBarOf(bar);
    scrollBar->SetPosition(-5);
    EXPECT_EQ(scrollBar->GetPosition(), 0) << "the file's minimum of -10 gives way to 0";
    // The end of the range, 104 - 100 = 4, moves the second header up from 81 to 77.
    scrollBar->SetPosition(4);
    EXPECT_EQ(Placement(bar->GetBar(1)), (std::vector<float>{10, 77, 250, 26}));
    // Closed, the two bars take 60 of the 100, so the range shrinks to 0 and the position has to
    // follow it down from 4. The second header then lies right below the first, at 5 + 30 + 2 =
    // 37.
    bar->SetBarOpen(0, false, false);
    EXPECT_EQ(ScrollMax(bar), 0);
    EXPECT_EQ(scrollBar->GetPosition(), 0);
    EXPECT_FALSE(scrollBar->IsVisible());
    EXPECT_EQ(Placement(bar->GetBar(1)), (std::vector<float>{10, 37, 250, 26}));
    EXPECT_TRUE(BarReports().empty()) << "no report without notify";
    // Leaving out the report does not leave out the look: the closed bar's header is back in state
    // 0.
    EXPECT_EQ(bar->GetBar(0)->GetCurrentState(), 0);
}

// Four bars of 30; opening one with a report selects it and brings it into
// view, its header first when it does not fit. The view starts at 10.
TEST_F(UIShortcutBarTest, OpeningABarBringsItIntoView) {
    struct SCase {
        const char* name;
        int opened;
        int items;
        int position;
    };
    // Bar 3 starts at 90 in the content. With two items it is 30 + 48 = 78 high, so aligning its
    // end with the area's gives 168 - 100 = 68. With four it is 30 + 96 = 126, more than the
    // area's 100, so its start is used instead. Bar 0 leaves the position at 10.
    const SCase cases[] = {
        {"a bar already in view", 0, 2, 10},
        {"a short bar: its end at the bottom", 3, 2, 90 + 30 + 48 - 100},
        {"a long bar: its header at the top", 3, 4, 90},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIShortcutBar* bar = ReadBar();
        ASSERT_NE(bar, nullptr);
        // Only the bar to be opened gets items, and every bar starts closed, so the bars above it
        // take exactly 30 each.
        std::vector<SBarContent> bars(4, {{}, false});
        bars[static_cast<size_t>(tested.opened)].items.assign(static_cast<size_t>(tested.items), 20);
        FillBars(bar, bars);
        // Four closed bars are 120 high, so the range is 20 and a position of 10 is kept as given.
        ScrollBarOf(bar)->SetPosition(10);
        bar->SetBarOpen(tested.opened, true, true);
        EXPECT_EQ(ScrollBarOf(bar)->GetPosition(), tested.position);
        EXPECT_EQ(Placement(bar->GetBar(tested.opened))[1], 7.0f + 30 * tested.opened - tested.position);
        // Opening with a report also selects the first item, which is active here.
        EXPECT_EQ(Selection(bar), (std::vector<int>{tested.opened, 0}));
    }
}

// One open bar of six items; the scroll bar's report moves them. A header
// shows while more than its lower space is in the area, an item while any
// of it is, both while their upper space is.
TEST_F(UIShortcutBarTest, TheScrollBarsReportsMoveAndHideTheWindows) {
    // `y` is compared only where the window is shown; the 0 in the other cases is never read.
    struct SCase {
        int position;
        int item;
        bool shown;
        float y;
    };
    // The cases come in pairs around a limit. The header's row ends at 30: at 28 two points of it
    // are left in the area and it shows, at 29 one is left and it hides. Item 3's row starts at 30
    // + 3 * 24 = 102: at 3 one point of it is in the area, at 4 two are, and it shows.
    const SCase cases[] = {
        {28, HEADER, true, 7 - 28},
        {29, HEADER, false, 0},
        {52, 0, true, 37 - 52},
        {53, 0, false, 0},
        {3, 3, false, 0},
        {4, 3, true, 5 + 2 + 102 - 4},
        {74, 5, true, 5 + 2 + 150 - 74},
    };
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 20, 20, 20, 20, 20}, true}});
    ASSERT_EQ(ScrollMax(bar), 30 + 6 * 24 - 100);
    for (const SCase& tested : cases) {
        SCOPED_TRACE(std::to_string(tested.position) + ", " + std::to_string(tested.item));
        // Moving the scroll bar is enough to place and hide the windows; no UpdateLayout call
        // follows.
        ScrollBarOf(bar)->SetPosition(tested.position);
        IUIElement* window = Window(bar, 0, tested.item);
        EXPECT_EQ(window->IsVisible(), tested.shown);
        if (tested.shown) {
            EXPECT_EQ(Placement(window)[1], tested.y);
        }
    }
}

// Bar 0 open with an active and an inactive item, bar 1 closed with an
// active one; item (1, 0) selected. Header 0 shows from y 57 to 83, items
// (0, 0) and (0, 1) from 87 and 111, header 1 from 131.
TEST_F(UIShortcutBarTest, ClicksOpenAndCloseBarsAndSelectActiveItems) {
    constexpr int OPEN = UI_NOTIFY_SHORTCUT_BAR_OPEN;
    constexpr int SELECTION = UI_NOTIFY_SHORTCUT_SELECTION;
    struct SCase {
        const char* name;
        CVec2 point;
        std::vector<bool> open;
        std::vector<int> selection;
        std::vector<std::vector<int>> reports;
    };
    // The last number of both reports is the bar's index, not the item's: selecting item 0 of bar
    // 1 reports 1. Opening or closing reports the bar first and the selection second, and closing
    // selects the bar with no item. A click on an inactive item, or one point above the header at
    // y 56, changes and reports nothing.
    const SCase cases[] = {
        {"a header closes its open bar",
         {150, 70},
         {false, false},
         {0, -1},
         {{OPEN, BAR_ID, 0}, {SELECTION, BAR_ID, 0}}},
        {"a header opens its bar with its active first item",
         {150, 140},
         {true, true},
         {1, 0},
         {{OPEN, BAR_ID, 1}, {SELECTION, BAR_ID, 1}}},
        {"an active item", {150, 100}, {true, false}, {0, 0}, {{SELECTION, BAR_ID, 0}}},
        {"an inactive item", {150, 120}, {true, false}, {1, 0}, {}},
        {"a header's band outside the header", {150, 56}, {true, false}, {1, 0}, {}},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIShortcutBar* bar = ReadBar();
        ASSERT_NE(bar, nullptr);
        FillBars(bar, {{{20, 16}, true}, {{20}, false}});
        bar->GetItem(0, 1)->SetActive(false);
        bar->SetSelection(1, 0);
        // Drops what the setup may have reported, so that the comparison below sees the click's
        // reports alone.
        BarReports();
        Click(bar, tested.point);
        EXPECT_EQ(OpenFlags(bar), tested.open);
        EXPECT_EQ(Selection(bar), tested.selection);
        EXPECT_EQ(BarReports(), tested.reports);
        // A header shows state 1 while its bar is open and state 0 while it is closed, whichever
        // bar is selected.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(bar->GetBar(i)->GetCurrentState(), tested.open[static_cast<size_t>(i)] ? 1 : 0) << i;
    }
}

TEST_F(UIShortcutBarTest, OpeningABarWhoseFirstItemIsInactiveSelectsNoItem) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20}, false}, {{}, false}});
    bar->GetItem(0, 0)->SetActive(false);
    // The bar becomes the selected one even though its first item cannot be; the item part is then
    // -1 rather than the next active item or the old one.
    bar->SetBarOpen(0, true, true);
    EXPECT_EQ(Selection(bar), (std::vector<int>{0, -1}));
    bar->SetBarOpen(1, true, true);
    EXPECT_EQ(Selection(bar), (std::vector<int>{1, -1})) << "a bar without items";
    bar->SetBarOpen(0, false, false);
    EXPECT_EQ(Selection(bar), (std::vector<int>{1, -1})) << "without notify";
}

TEST_F(UIShortcutBarTest, MinusOneLeavesAPartOfTheSelection) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20}, true}, {{20}, false}});
    bar->SetSelection(1, 0);
    // Bar 1 has a single item, yet 3 is kept as given: SetSelection does not check the index
    // against the items. Code that uses the selection has to allow for one that names no item.
    bar->SetSelection(-1, 3);
    EXPECT_EQ(Selection(bar), (std::vector<int>{1, 3}));
    bar->SetSelection(0, -1);
    EXPECT_EQ(Selection(bar), (std::vector<int>{0, 3}));
    int item = -2;
    // Either output may be null when only the other part is wanted.
    bar->GetSelection(nullptr, &item);
    EXPECT_EQ(item, 3);
    EXPECT_TRUE(BarReports().empty());
    EXPECT_FALSE(bar->IsBarOpen(1)) << "selecting opens nothing";
}

// A window in front of everything that notes the clicks reaching it.
TEST_F(UIShortcutBarTest, TheMarginsTakeClicksThatReachNoChild) {
    // The number also begins each call the watcher records, as in "77.OnButtonUp" below.
    constexpr int WATCHER_ID = 77;
    struct SCase {
        const char* name;
        CVec2 point;
        bool reaches;
    };
    // The bar covers x from 100 to 400 and y from 50 to 160, and its content area starts at x 110
    // and covers y from 55 to 155. So 105 is left of the area, 54 above it and 156 below it,
    // though the last header reaches down to 157 and would otherwise be hit.
    const SCase cases[] = {
        {"nearer the left edge than LeftSpace", {105, 100}, false},
        {"above the content area", {150, 54}, false},
        {"below it, on the last header", {150, 156}, false},
        {"right of it, before the scroll bar", {378, 100}, false},
        {"inside it", {370, 100}, true},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IUIShortcutBar* bar = ReadBar();
        ASSERT_NE(bar, nullptr);
        FillBars(bar, {{{20, 16}, true}, {{20}, false}});
        auto* watcher = new CRecordingChild;
        watcher->SetID(WATCHER_ID);
        bar->AddChild(watcher);
        // The watcher covers the whole bar, so a click that it misses was stopped by the bar and
        // did not merely fall beside the child.
        watcher->Place({100, 50, 400, 160});
        // Adding and placing the watcher may have been recorded too; only calls made by the click
        // count.
        ChildCalls().clear();
        // The bar answers true in the margins as well, so such a click does not go on to whatever
        // lies behind the bar.
        EXPECT_TRUE(Click(bar, tested.point));
        EXPECT_TRUE(bar->OnButtonUp(&tested.point, LEFT_BUTTON));
        const std::vector<std::string>& calls = ChildCalls();
        if (tested.reaches) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), "77.OnButtonUp"), calls.end());
        } else {
            EXPECT_TRUE(calls.empty());
        }
        // Holds for the point on the last header too: the margin is decided before the header
        // could open its bar.
        EXPECT_EQ(OpenFlags(bar), (std::vector<bool>{true, false}));
    }
}

// Without the bar's care the release would step the header to its next
// state, which shows the bar closed.
TEST_F(UIShortcutBarTest, ReleasingOnTheSelectedBarsHeaderKeepsItHighlighted) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20}, false}, {{20}, false}});
    IUIElement* header = bar->GetBar(0);
    const CVec2 point = {150, 70};
    ASSERT_TRUE(Click(bar, point));
    // The press has already opened the bar, so the header is in state 1 before the release that is
    // being tested.
    ASSERT_EQ(header->GetCurrentState(), 1);
    EXPECT_TRUE(bar->OnButtonUp(&point, LEFT_BUTTON));
    EXPECT_EQ(header->GetCurrentState(), 1);
    EXPECT_TRUE(bar->IsBarOpen(0));
    auto* window = dynamic_cast<CSimpleWindow*>(header);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetAppearance(), UI_APPEARANCE_HIGHLIGHTED);
}

// One open bar of six items (range 74), the view at 30: "MouseWheelMul"
// 22.5 per notch, cut toward zero.
TEST_F(UIShortcutBarTest, TheWheelOverTheBarScrollsIt) {
    struct SCase {
        const char* name;
        CVec2 point;
        float delta;
        bool handled;
        int position;
    };
    // The new position is cut, not the step: a notch up gives 30 - 22.5 = 7.5 and so 7, where a
    // step cut to 22 would give 8. A tenth gives 32.25 and so 32. Four notches would reach 120 and
    // stop at the range's end, 74.
    const SCase cases[] = {
        {"a notch down", {200, 100}, 1, true, 52},    {"a notch up", {200, 100}, -1, true, 7},
        {"a tenth", {200, 100}, 0.1f, true, 32},      {"past the end", {200, 100}, 4, true, 74},
        {"outside the bar", {50, 100}, 1, false, 30},
    };
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 20, 20, 20, 20, 20}, true}});
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // Each case starts from 30 again, as the bar is shared by all of them.
        ScrollBarOf(bar)->SetPosition(30);
        EXPECT_EQ(bar->OnMouseWheel(&tested.point, 0, tested.delta), tested.handled);
        EXPECT_EQ(ScrollBarOf(bar)->GetPosition(), tested.position);
        // The third item's row starts at 30 + 2 * 24 = 78 in the content.
        EXPECT_EQ(Placement(bar->GetItem(0, 2))[1], 5 + 2 + 78 - tested.position) << "the items followed";
    }
}

TEST_F(UIShortcutBarTest, WithoutAScrollBarTheContentStaysAtTheTop) {
    SBarFile file;
    // The scroll bar is the description's child element, so a bar read without children has none;
    // the lookup of identifier 1 below confirms it.
    file.children.clear();
    IUIShortcutBar* bar = ReadBar(file.Text());
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 16}, true}, {{20}, false}});
    EXPECT_EQ(bar->GetChild(1), nullptr);
    // The content is 104 high and overflows the area, yet it is laid out as at position 0: 5 + 74
    // + 2 = 81.
    EXPECT_EQ(Placement(bar->GetBar(1)), (std::vector<float>{10, 81, 250, 26}));
    const CVec2 point = {200, 100};
    // With nothing to scroll, the wheel is left unhandled even over the bar.
    EXPECT_FALSE(bar->OnMouseWheel(&point, 0, 1));
    EXPECT_TRUE(Click(bar, {150, 140}));
    EXPECT_EQ(OpenFlags(bar), (std::vector<bool>{true, true}));
    CRecordingVisitor visitor;
    bar->SetSelection(1, 0);
    bar->Visit(&visitor);
    EXPECT_FALSE(visitor.vRects.empty());
    bar->RemoveAllBars();
    EXPECT_EQ(bar->GetNumBars(), 0);
    EXPECT_EQ(ChildrenWithID(bar, HEADER_ID), 0);
}

TEST_F(UIShortcutBarTest, ItemsNeedABarFirst) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->AddItem(), nullptr);
    EXPECT_EQ(bar->AddTextItem(L"text"), nullptr);
    bar->AddItems(3);
    bar->UpdateLayout();
    // A refused item must not stay behind as a child that no bar lists.
    EXPECT_EQ(ChildrenWithID(bar, ITEM_ID), 0);
    EXPECT_EQ(ChildrenWithID(bar, TEXT_ID), 0);
    ASSERT_NE(bar->AddBar(), nullptr);
    EXPECT_NE(bar->AddItem(), nullptr);
    EXPECT_EQ(bar->GetNumItems(0), 1);
}

TEST_F(UIShortcutBarTest, IndicesOutOfRangeFindNothingAndChangeNothing) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20}, false}});
    // With one bar holding one item, 1 is the first index past the end for both, and -1 is the
    // value that elsewhere means "none".
    for (int index : {-1, 1, 1 << 30}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(bar->IsBarOpen(index));
        EXPECT_EQ(bar->GetBar(index), nullptr);
        EXPECT_EQ(bar->GetNumItems(index), 0);
        EXPECT_EQ(bar->GetItem(index, 0), nullptr);
        EXPECT_EQ(bar->GetItem(0, index), nullptr);
        // Asked to open with a report, which for a real bar would change the selection and notify;
        // here neither may happen.
        bar->SetBarOpen(index, true, true);
    }
    EXPECT_EQ(OpenFlags(bar), (std::vector<bool>{false}));
    EXPECT_EQ(Selection(bar), (std::vector<int>{-1, -1}));
    EXPECT_TRUE(BarReports().empty());
}

TEST_F(UIShortcutBarTest, RemovingAllBarsKeepsOnlyTheScrollBar) {
    IUIShortcutBar* bar = ReadBar();
    ASSERT_NE(bar, nullptr);
    FillBars(bar, {{{20, 16}, true}, {{20}, false}});
    IUIScrollBar* scrollBar = ScrollBarOf(bar);
    bar->SetSelection(1, 0);
    bar->RemoveAllBars();
    EXPECT_EQ(bar->GetNumBars(), 0);
    EXPECT_EQ(Selection(bar), (std::vector<int>{-1, -1}));
    EXPECT_EQ(ChildrenWithID(bar, HEADER_ID), 0);
    EXPECT_EQ(ChildrenWithID(bar, ITEM_ID), 0);
    // The scroll bar is a child like the headers and items, so removal has to pick out the bars'
    // windows instead of clearing all children.
    EXPECT_EQ(bar->GetChild(1), static_cast<IUIElement*>(scrollBar));
    FillBars(bar, {{{20}, true}});
    // The new content starts at the top again, at 5 + 30 + 2 = 37, with no room kept for the
    // removed bars.
    EXPECT_EQ(Placement(bar->GetItem(0, 0)), (std::vector<float>{16, 37, 250, 20}));
}

// 242 points leave 30 characters a line; lines are 16 high. The text
// file's own "RedLine" is off.
TEST_F(UIShortcutBarTest, ATextItemIsAsHighAsItsLines) {
    struct SCase {
        size_t characters;
        int redLine;
        float height;
    };
    // The height is the number of lines begun times 16: 31 characters need a second line and give
    // 32, 75 need three and give 48. An empty text has no line and is 0 high.
    const SCase cases[] = {{0, 0, 0}, {30, 0, 16}, {31, 1, 32}, {75, 1, 48}};
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.characters);
        SBarFile file;
        file.keys += Attribute("RedLine", tested.redLine);
        IUIShortcutBar* bar = ReadBar(file.Text());
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->AddBar(), nullptr);
        const std::wstring text(tested.characters, L'x');
        IUIElement* item = bar->AddTextItem(text.c_str());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(bar->GetItem(0, 0), item);
        EXPECT_EQ(item->GetElementID(), TEXT_ID);
        EXPECT_EQ(std::wstring(item->GetStateText(0)), text);
        CVec2 size = {};
        item->GetPlacement(nullptr, &size, nullptr);
        EXPECT_EQ(size.x, static_cast<float>(TEXT_WIDTH));
        EXPECT_EQ(size.y, tested.height);
        const std::vector<CFixedWidthGFXText*> texts = CWindowTexts::Of(item);
        // The window has two states, each with a text layout of its own, so the width and the
        // indent must be set in both or the item would change its shape with its state.
        ASSERT_EQ(texts.size(), 2u);
        for (CFixedWidthGFXText* each : texts) {
            ASSERT_NE(each, nullptr);
            EXPECT_EQ(each->nWidth, TEXT_WIDTH);
            // The indent follows the bar's "RedLine", not the value in the text file.
            EXPECT_EQ(each->bIndent, tested.redLine != 0);
        }
    }
}

// Copies of the item file's window, never the window read from the file.
TEST_F(UIShortcutBarTest, AddItemsAppendsCopiesOfOneItem) {
    AddFile("bars\\button", TemplateFile(WindowElement("Element", CLASS_ID_UI_BUTTON, ITEM_ID, 250, 20)));
    struct SCase {
        const char* itemFile;
        int count;
        int added;
    };
    // A count of zero or less adds nothing. Neither does a missing item file, nor one that
    // describes a button: AddItems makes no copies of that class.
    const SCase cases[] = {
        {ITEM_FILE, 3, 3},      {ITEM_FILE, 0, 0},    {ITEM_FILE, -2, 0},
        {"bars\\button", 3, 0}, {"bars\\none", 3, 0},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(std::string(tested.itemFile) + " x " + std::to_string(tested.count));
        SBarFile file;
        file.files =
            std::string("<BarFile>") + BAR_FILE + "</BarFile><ItemFile>" + tested.itemFile + "</ItemFile>";
        IUIShortcutBar* bar = ReadBar(file.Text());
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->AddBar(), nullptr);
        bar->AddItems(tested.count);
        ASSERT_EQ(bar->GetNumItems(0), tested.added);
        // As many children as items: the window read from the file has not become a child beside
        // its copies.
        EXPECT_EQ(ChildrenWithID(bar, ITEM_ID), tested.added);
        for (int i = 0; i < tested.added; ++i) {
            IUIElement* item = bar->GetItem(0, i);
            EXPECT_EQ(GetCommonClassID(item), CLASS_ID_UI_STATIC);
            EXPECT_EQ(item->GetParent(), static_cast<IUIContainer*>(bar));
            // No layout has run since the items were added, so they still have the placement given
            // in the item file.
            EXPECT_EQ(Placement(item), (std::vector<float>{0, 0, 250, 20}));
            // Compared pair by pair, as one window listed three times would pass every other check
            // on an item.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(item, bar->GetItem(0, j));
        }
    }
}

}  // namespace
