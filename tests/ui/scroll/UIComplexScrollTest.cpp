// The complex scroll: windows stacked in its panel with the gap after
// each, fitted to their text or kept as they are, the scroll range over the
// stack, the panel following the slider and the wheel, clearing the stack,
// what the control draws, and its screen-file and saved forms.
#include "ui/scroll/UIComplexScroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/scroll/ScrollTestSupport.h"
#include "ui/IUIComplexScroll.h"
#include "ui/window/ElementClasses.h"

namespace NScrollTest {
namespace {

// The using-declarations republish inherited members as public, so a test can compare the
// control's state directly and also change it, as the drawing test does with nVisibleFlag.
class CExposedComplexScroll : public CUIComplexScroll {
public:
    using CUIComplexScroll::bSBVisible;
    using CUIComplexScroll::nBottomSpace;
    using CUIComplexScroll::nContentHeight;
    using CUIComplexScroll::nLeftSpace;
    using CUIComplexScroll::nRightSpace;
    using CUIComplexScroll::nScrollBarWidth;
    using CUIComplexScroll::nScrollOffset;
    using CUIComplexScroll::nTopSpace;
    using CUIComplexScroll::nVisibleFlag;
    using CUIComplexScroll::nVSubSpace;
    using CUIComplexScroll::pPanel;
    using CUIComplexScroll::pScrollBar;
};

// A concrete control that tests create with new: the bridge joins the interface to the exposed
// control, and the two item methods are supplied here.
class CTestComplexScroll : public CTUIContainerBridge<IUIComplexScroll, CExposedComplexScroll> {
public:
    // The call names CUIComplexScroll because an unqualified AddItem would find this override
    // again and recurse without end; ClearItems does the same for the same reason.
    int AddItem(IUIElement* item, bool fitText) override { return CUIComplexScroll::AddItem(item, fitText); }
    void ClearItems() override { CUIComplexScroll::ClearItems(); }
};

constexpr int PANEL_ID = 5;
// Differs from the 160 of the content rectangle, so a placement check can tell the panel's own
// width from the width given to fitted items.
constexpr float PANEL_WIDTH = 150;
// In a parent at (100, 50), the control covers (110, 70) to (310, 170);
// margins 5 left, 19 right, 3 top and 9 bottom and the 16-wide scroll bar
// leave a content rectangle 160 x 88 (20 characters a line), with 4 points
// below each item.
constexpr CTRect<float> CONTROL_RECT = {110, 70, 310, 170};
// The right edge is 310 - 19 - 16 = 275 and the bottom edge 170 - 9 = 161. The 16 is the bar's own
// width, not the 30 that the screen file gives as ScrollBarWidth.
constexpr CTRect<float> CONTENT_RECT = {115, 73, 275, 161};
// Has to equal VSubSpace in ScrollFile, since the expected answers and item positions are computed
// from it.
constexpr int GAP = 4;
const CVec2 INSIDE_SCROLL = {150, 100};
// Left of the control's edge at 110 but still inside the parent, which starts at 100.
const CVec2 OUTSIDE_SCROLL = {105, 100};

// The position (50, 60) and the height 10 are there to be replaced: after an AddItem the panel is
// expected at (5, 3), the left and top margins, as high as the stack. Its width stays as written
// here.
std::string PanelItem(int classID = CLASS_ID_UI_DIALOG) {
    return Item(classID, PANEL_ID, {PANEL_WIDTH, 10}, "",
                Pair("WindowPos", {50, 60}) + "<States><item><AppearanceNormal/></item></States>");
}

// The margins differ from one another, so two swapped settings would show up in the comparisons.
// MouseWheelMul 2 makes a wheel delta of 3 move the slider by 6.
std::string ScrollFile(const std::string& children) {
    return R"(<base ElementID="9" LeftSpace="5" RightSpace="19" TopSpace="3" BottomSpace="9" ScrollBarWidth="30" )"
           R"(SBVisible="1" VSubSpace="4" MouseWheelMul="2">)" +
           Pair("WindowPos", {10, 20}) + Pair("WindowSize", {200, 100}) +
           "<States><item><AppearanceNormal/></item></States><Children>" + children + "</Children></base>";
}

// The order is width, left, right, top, bottom, visibility, gap; expected lists must follow it. It
// is not the order of the saved chunks, where the right margin comes after the bottom one.
std::vector<int> ScrollSettings(CTestComplexScroll* scroll) {
    return {scroll->nScrollBarWidth, scroll->nLeftSpace, scroll->nRightSpace, scroll->nTopSpace,
            scroll->nBottomSpace,    scroll->bSBVisible, scroll->nVSubSpace};
}

class UIComplexScrollTest : public CScrollFixture {
protected:
    // The parent sits away from the screen's origin so that local and screen coordinates differ: a
    // control at (10, 20) inside it lands at (110, 70).
    UIComplexScrollTest() {
        pParent = Hold(new CTestContainer);
        const CVec2 position = {100, 50};
        const CVec2 size = {400, 300};
        pParent->SetPlacement(&position, &size);
    }

    // Read from the screen file into the parent and placed on the screen.
    CTestComplexScroll* NewScroll(const std::string& children = MisplacedScrollBarItem() + PanelItem()) {
        // The control is handed to the parent instead of to Hold. Repositioning comes last,
        // because the screen rectangles that the tests compare depend on both the settings read
        // and the parent's place.
        auto* scroll = new CTestComplexScroll;
        ReadTree(ScrollFile(children), [&](IDataTree* tree) { scroll->SerializeTree(tree); });
        pParent->AddChild(scroll);
        pParent->Reposition(&SCREEN);
        return scroll;
    }
    // A static of the size given whose text is `letters` long, held by the
    // test.
    IUIElement* NewItem(int letters, const CVec2& size = {30, 40}) {
        // Holding the item keeps it usable after ClearItems has taken it out of the panel, and
        // also when AddItem refuses it for want of a panel.
        IUIElement* item = Hold(CreateUIElement(CLASS_ID_UI_STATIC));
        ReadTree("<base>" + Pair("WindowSize", size) + "<States><item/></States></base>",
                 [&](IDataTree* tree) { item->SerializeTree(tree); });
        // The text is set before the item reaches AddItem, which measures it when fitting; the
        // state it belongs to comes from the tree read just above.
        item->SetStateText(0, Letters(letters).c_str());
        return item;
    }
    static IUIContainer* Panel(IUIContainer* scroll) {
        // Gives null when there is no child 5 or when that child is not a container. It looks at
        // the children and not at pPanel, so the two can be compared.
        return dynamic_cast<IUIContainer*>(scroll->GetChild(PANEL_ID));
    }
    static int ItemCount(IUIContainer* panel) {
        auto* window = dynamic_cast<CMultipleWindow*>(panel);
        int count = 0;
        // Counts up to the first index without a child. A null panel, or one that is not a
        // CMultipleWindow, counts as 0.
        while (window != nullptr && window->GetChildByIndex(count) != nullptr)
            ++count;
        return count;
    }
    SSliderRange Range(IUIContainer* scroll) { return SliderRange(scroll, pFactory); }

    CTestContainer* pParent = nullptr;
};

TEST_F(UIComplexScrollTest, TheStackStartsAtTheTop) {
    // No screen file is read here: the zeros have to come from construction, as the first item of
    // a stack is expected at height 0.
    CTestComplexScroll* scroll = Hold(new CTestComplexScroll);
    EXPECT_EQ(scroll->nContentHeight, 0);
    EXPECT_EQ(scroll->nScrollOffset, 0);
}

// A fitted item takes the content rectangle's width and its text's height
// at that width; 41 letters take 3 lines of 20 but would take 2 of 22.
TEST_F(UIComplexScrollTest, ItemsStackWithTheGapAfterEachAndTheRangeCoversTheStack) {
    CTestComplexScroll* scroll = NewScroll();
    IUIContainer* panel = Panel(scroll);
    ASSERT_NE(panel, nullptr);
    // The answer is the stack's height with the last gap, which is where the next item starts; the
    // panel's height leaves that gap out. The second item starts at 52, is 16 high and ends at 68,
    // so the answer is 72. The range is what exceeds the 88 visible points, or 0.
    const struct {
        const char* name;
        int letters;
        bool fit;
        std::vector<float> placement;
        int answer;
        float panelHeight;
        int range;
    } ITEMS[] = {
        {"fitted, three lines", 41, true, {0, 0, 160, 3 * LINE}, 48 + GAP, 48, 0},
        {"fitted, one line", 20, true, {0, 52, 160, LINE}, 68 + GAP, 68, 0},
        {"as it is", 50, false, {0, 72, 30, 40}, 112 + GAP, 112, 112 - 88},
        {"fitted, four lines", 61, true, {0, 116, 160, 4 * LINE}, 180 + GAP, 180, 180 - 88},
    };
    for (const auto& tested : ITEMS) {
        SCOPED_TRACE(tested.name);
        // Moves the slider off the top so that the zero offset below is AddItem's doing. Before
        // the fourth item the range is 0 to 24, so 5 is then a real scroll position.
        BarOf(scroll)->SetPosition(5);
        IUIElement* item = NewItem(tested.letters);
        EXPECT_EQ(scroll->AddItem(item, tested.fit), tested.answer);
        EXPECT_EQ(Placement(item), tested.placement);
        EXPECT_EQ(item->GetParent(), panel);
        // The panel keeps its width of 150 although fitted items inside it are 160 wide.
        EXPECT_EQ(Placement(panel), (std::vector<float>{5, 3, PANEL_WIDTH, tested.panelHeight}));
        EXPECT_EQ(Values(Range(scroll)), (std::vector<int>{0, tested.range, 0, 1}));
        EXPECT_EQ(scroll->nScrollOffset, 0);
    }
    EXPECT_EQ(ItemCount(panel), 4);
}

// Three items make a stack 112 high in 88: the range is 0 to 24.
TEST_F(UIComplexScrollTest, ThePanelFollowsTheSliderAndIsClippedToTheContentRectangle) {
    CTestComplexScroll* scroll = NewScroll();
    IUIContainer* panel = Panel(scroll);
    IUIElement* first = NewItem(41);
    scroll->AddItem(first, true);
    scroll->AddItem(NewItem(20), true);
    scroll->AddItem(NewItem(50), false);
    ASSERT_EQ(Values(Range(scroll)), (std::vector<int>{0, 24, 0, 1}));
    // Unscrolled, the panel reaches from 73 to 73 + 112 = 185, which is 24 below the content
    // rectangle's bottom edge.
    EXPECT_EQ(ScreenEdges(panel), (std::vector<float>{115, 73, 265, 185}));
    CRecordingVisitor visitor;
    panel->Visit(&visitor);
    ASSERT_FALSE(visitor.vRects.empty());
    ASSERT_FALSE(visitor.vRects[0].rects.empty());
    // The bottom is cut from 185 to 161, while the right edge at 265 lies within the content
    // rectangle and stays.
    EXPECT_EQ(Corners(visitor.vRects[0].rects[0]), (std::vector<float>{115, 73, 265, 161}));

    // No message is sent by hand: moving the bar is enough for the control to take over the
    // negated position as its offset, and the panel's top becomes 3 - 10 = -7.
    BarOf(scroll)->SetPosition(10);
    EXPECT_EQ(scroll->nScrollOffset, -10);
    EXPECT_EQ(Placement(panel), (std::vector<float>{5, -7, PANEL_WIDTH, 112}));
    EXPECT_EQ(ScreenEdges(panel), (std::vector<float>{115, 63, 265, 175}));
    EXPECT_EQ(ScreenEdges(first), (std::vector<float>{115, 63, 275, 111})) << "the items move with it";

    // The wheel adds 2 x 3 = 6 to the slider's 10, so the panel's top becomes 3 - 16 = -13. A
    // point outside the control is answered with false and moves nothing.
    EXPECT_TRUE(scroll->OnMouseWheel(&INSIDE_SCROLL, 0, 3));
    EXPECT_EQ(BarOf(scroll)->GetPosition(), 16);
    EXPECT_EQ(Placement(panel)[1], -13);
    EXPECT_FALSE(scroll->OnMouseWheel(&OUTSIDE_SCROLL, 0, 3));
    EXPECT_EQ(BarOf(scroll)->GetPosition(), 16);

    // The new item starts at 116 and ends at 132, so the range grows to 132 - 88 = 44. Adding also
    // returns the view to the top, and the earlier items' screen rectangles follow without another
    // Reposition.
    EXPECT_EQ(scroll->AddItem(NewItem(20), true), 132 + GAP);
    EXPECT_EQ(Values(Range(scroll)), (std::vector<int>{0, 44, 0, 1}));
    EXPECT_EQ(Placement(panel)[1], 3);
    EXPECT_EQ(ScreenEdges(first), (std::vector<float>{115, 73, 275, 121}));
}

TEST_F(UIComplexScrollTest, ClearingStartsTheStackAgainWhileThePanelKeepsItsHeight) {
    CTestComplexScroll* scroll = NewScroll();
    IUIContainer* panel = Panel(scroll);
    scroll->AddItem(NewItem(41), true);
    scroll->AddItem(NewItem(20), true);
    scroll->AddItem(NewItem(50), false);
    BarOf(scroll)->SetPosition(10);

    scroll->ClearItems();
    EXPECT_EQ(ItemCount(panel), 0);
    // Clearing leaves the panel's height, the range and the slider as they were, so an empty panel
    // can still be scrolled until the next AddItem.
    EXPECT_EQ(Placement(panel), (std::vector<float>{5, -7, PANEL_WIDTH, 112}));
    EXPECT_EQ(Values(Range(scroll)), (std::vector<int>{0, 24, 10, 1}));

    IUIElement* item = NewItem(20);
    // The answer counts from 0 again, which shows that the stack's height was reset even though
    // the panel's was not. This call also shrinks the panel to 16 and brings the range and the
    // offset back to 0.
    EXPECT_EQ(scroll->AddItem(item, true), LINE + GAP);
    EXPECT_EQ(ItemCount(panel), 1);
    EXPECT_EQ(Placement(item), (std::vector<float>{0, 0, 160, LINE}));
    EXPECT_EQ(Placement(panel), (std::vector<float>{5, 3, PANEL_WIDTH, LINE}));
    EXPECT_EQ(Values(Range(scroll)), (std::vector<int>{0, 0, 0, 1}));
}

// The bar goes to the left top with its own width and the control's
// height; the content rectangle leaves it out only while it shows.
TEST_F(UIComplexScrollTest, RepositionPlacesTheBarAndTheContentRectangleFollows) {
    CTestComplexScroll* scroll = NewScroll();
    IUIScrollBar* bar = BarOf(scroll);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Placement(bar), (std::vector<float>{0, 0, 16, 100}));
    // The bar's placement has x = 0, yet on the screen it spans 294 to 310: it lies flush with the
    // control's right edge, 16 wide.
    EXPECT_EQ(ScreenEdges(bar), (std::vector<float>{294, 70, 310, 170}));
    EXPECT_EQ(Edges(scroll->GetContentRect()), Edges(CONTENT_RECT));
    bar->ShowWindow(0);
    // With the bar hidden the right edge is 310 - 19 = 291. The rectangle follows the bar's
    // visibility at once, with no Reposition in between.
    EXPECT_EQ(Edges(scroll->GetContentRect()), (std::vector<float>{115, 73, 291, 161}));
    bar->ShowWindow(1);

    // The null position leaves the control where it is. Its right edge moves to 350 and its bottom
    // to 190, which gives 350 - 19 - 16 = 315 and 190 - 9 = 181 for the content rectangle.
    const CVec2 size = {240, 120};
    scroll->SetPlacement(nullptr, &size);
    pParent->Reposition(&SCREEN);
    EXPECT_EQ(Placement(bar), (std::vector<float>{0, 0, 16, 120}));
    EXPECT_EQ(Edges(scroll->GetContentRect()), (std::vector<float>{115, 73, 315, 181}));
}

TEST_F(UIComplexScrollTest, VisitDrawsTheLookAndTheChildrenButNoTextOfItsOwn) {
    CTestComplexScroll* scroll = NewScroll();
    // Gives the control a text that could be drawn; the count of two texts below, one for each
    // marking child, proves that it is not.
    scroll->SetStateText(0, L"not drawn");
    // A marking child draws a text whose flags are its element identifier, which makes the drawing
    // order readable from the visitor.
    for (int id : {101, 102}) {
        auto* child = new CMarkingChild;
        child->SetElementID(id);
        scroll->AddChild(child);
    }
    COrderedVisitor visitor;
    scroll->Visit(&visitor);
    ASSERT_FALSE(visitor.vOrder.empty());
    EXPECT_EQ(visitor.vOrder.front(), "rects");
    ASSERT_FALSE(visitor.vRects[0].rects.empty());
    EXPECT_EQ(Corners(visitor.vRects[0].rects[0]), Edges(CONTROL_RECT));
    ASSERT_EQ(visitor.vTexts.size(), 2u);
    EXPECT_EQ(visitor.vTexts[0].flags, 101) << "the back child first";
    EXPECT_EQ(visitor.vTexts[1].flags, 102);

    scroll->nVisibleFlag = 0;
    // A fresh visitor is needed because the first one still holds its records. Hiding the control
    // silences the children too.
    COrderedVisitor hidden;
    scroll->Visit(&hidden);
    EXPECT_TRUE(hidden.vOrder.empty());
}

// Only a scroll bar is taken as child 1 and only a dialog as child 5; what
// needs a missing one does nothing.
TEST_F(UIComplexScrollTest, AScreenFileTakesTheBarAndThePanelOnlyOfTheirClasses) {
    // The last two columns say whether the control should adopt the object, not whether a child
    // with that identifier exists.
    const struct {
        const char* name;
        std::string children;
        bool bar;
        bool panel;
    } CASES[] = {
        {"both", MisplacedScrollBarItem() + PanelItem(), true, true},
        {"a static as the panel", MisplacedScrollBarItem() + PanelItem(CLASS_ID_UI_STATIC), true, false},
        {"a scroll bar as the panel", MisplacedScrollBarItem() + MisplacedScrollBarItem(PANEL_ID), true,
         false},
        {"a dialog as the bar", Item(CLASS_ID_UI_DIALOG, 1, {16, 100}) + PanelItem(), false, true},
        {"neither", "", false, false},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        CTestComplexScroll* scroll = NewScroll(tested.children);
        EXPECT_EQ(scroll->pScrollBar.Get(), tested.bar ? BarOf(scroll) : nullptr);
        EXPECT_EQ(scroll->pPanel.Get(), tested.panel ? Panel(scroll) : nullptr);

        IUIElement* item = NewItem(41);
        const int answer = scroll->AddItem(item, true);
        // Without a panel the item is left without a parent and AddItem answers 0.
        EXPECT_EQ(item->GetParent() != nullptr, tested.panel);
        if (!tested.panel) {
            EXPECT_EQ(answer, 0);
        }
        EXPECT_EQ(scroll->OnMouseWheel(&INSIDE_SCROLL, 0, 3), tested.bar);
        // The report counts as handled, with the answer 1, even when there is no bar to read a
        // position from.
        SUIMessage report = {UI_NOTIFY_POSITION_CHANGED, 1, 0};
        EXPECT_EQ(scroll->ProcessMessage(&report), 1);
        scroll->ClearItems();
        // 20 letters make one line whether the bar takes its 16 points or not (20 or 22 characters
        // fit), so one expected answer serves the cases with and without a bar.
        EXPECT_EQ(scroll->AddItem(NewItem(20), true), tested.panel ? LINE + GAP : 0);
    }
}

TEST_F(UIComplexScrollTest, ScreenFilesHoldTheSettings) {
    CTestComplexScroll* scroll = NewScroll();
    const std::vector<int> expected = {30, 5, 19, 3, 9, 1, GAP};
    EXPECT_EQ(ScrollSettings(scroll), expected);
    // The same method writes and reads, depending on the tree it is given. The second control
    // starts from its constructor's values, so what matches must have come through the written
    // text.
    const std::string written = WriteTree([&](IDataTree* tree) { scroll->SerializeTree(tree); });
    CTestComplexScroll* again = Hold(new CTestComplexScroll);
    ReadTree(written, [&](IDataTree* tree) { again->SerializeTree(tree); });
    EXPECT_EQ(ScrollSettings(again), expected);
    EXPECT_NE(again->pScrollBar.Get(), nullptr);
    EXPECT_NE(again->pPanel.Get(), nullptr);
}

// Three items, scrolled to 10. Chunk 4 comes twice: the scroll offset, and
// after the scroll bar the panel; chunk 10 holds no address.
TEST_F(UIComplexScrollTest, ASavedGameHoldsTheChunksInOrderAndComesBack) {
    CTestComplexScroll* scroll = NewScroll();
    scroll->AddItem(NewItem(41), true);
    scroll->AddItem(NewItem(20), true);
    scroll->AddItem(NewItem(50), false);
    BarOf(scroll)->SetPosition(10);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { scroll->Serialize(saver); }, pFactory);

    const std::vector<SChunk> chunks = SavedChunks(saved);
    // The assertion also guards the indexing below: the first chunk is the container, the next
    // nine are plain values, and the last two refer to the bar and the panel.
    ASSERT_EQ(ChunkIDs(chunks), (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3, 4}));
    EXPECT_FALSE(chunks[0].second.empty());
    // In chunk order: bar width, offset, left, top, bottom and right margin, visibility as a
    // single byte, chunk 10 and the gap.
    const Bytes fields[] = {Int32(30), Int32(-10), Int32(5), Int32(3),  Int32(9),
                            Int32(19), Bytes{1},   Int32(0), Int32(GAP)};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(chunks[i + 1].second, fields[i]) << "chunk " << chunks[i + 1].first;

    CTestComplexScroll* loaded = Hold(new CTestComplexScroll);
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
    EXPECT_EQ(ScrollSettings(loaded), ScrollSettings(scroll));
    EXPECT_EQ(loaded->nScrollOffset, -10);
    ASSERT_NE(loaded->pScrollBar.Get(), nullptr);
    EXPECT_EQ(loaded->pScrollBar.Get(), BarOf(loaded));
    ASSERT_NE(loaded->pPanel.Get(), nullptr);
    EXPECT_EQ(loaded->pPanel.Get(), Panel(loaded));
    // The loaded control must point to its own copy of the panel, not to the one it was saved
    // from.
    EXPECT_NE(Panel(loaded), Panel(scroll));
    EXPECT_EQ(ItemCount(Panel(loaded)), 3);

    BarOf(loaded)->SetPosition(20);
    EXPECT_EQ(Placement(Panel(loaded))[1], 3 - 20) << "the loaded bar reports to the loaded control";
}

// Chunks 3 and 4 may name objects of other classes: the control then has
// neither, though its children come back.
TEST_F(UIComplexScrollTest, ASavedGameNamingOtherClassesGivesNoBarAndNoPanel) {
    CTestComplexScroll* scroll = NewScroll();
    // One case swaps two objects that are both user interface elements, the other stores objects
    // that are not elements at all.
    const struct {
        const char* name;
        IRefCount* bar;
        IRefCount* panel;
    } CASES[] = {
        {"swapped", Panel(scroll), BarOf(scroll)},
        {"textures", Texture("ui\\window"), Texture("ui\\tiles")},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // Writes a reference in a chunk of its own, the form in which the bar and the panel are
        // stored.
        const auto reference = [](IStructureSaver* saver, uint8_t chunk, IRefCount* object) {
            saver->StartChunk(chunk);
            saver->StoreObject(object);
            saver->FinishChunk();
        };
        const Bytes saved = SavedInChunkOne(
            [&](IStructureSaver* saver) {
                saver->StartChunk(CUIComplexScroll::CHUNK_CONTAINER);
                // The qualified call saves just the window and its children; the control's own
                // Serialize would add its real references as well.
                scroll->CMultipleWindow::Serialize(saver);
                saver->FinishChunk();
                int32_t offset = -10;
                saver->DataChunk(CUIComplexScroll::CHUNK_SCROLL_OFFSET, &offset, sizeof(offset));
                reference(saver, CUIComplexScroll::CHUNK_SCROLL_BAR, tested.bar);
                reference(saver, CUIComplexScroll::CHUNK_PANEL, tested.panel);
            },
            pFactory);
        CTestComplexScroll* loaded = Hold(new CTestComplexScroll);
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
        // The offset and the panel share chunk number 4, so this also checks that the first one is
        // still read as the offset.
        EXPECT_EQ(loaded->nScrollOffset, -10);
        EXPECT_EQ(loaded->pScrollBar.Get(), nullptr);
        EXPECT_EQ(loaded->pPanel.Get(), nullptr);
        // Child 5 has been restored, but loading does not fall back on looking it up: the stored
        // reference alone decides.
        EXPECT_NE(Panel(loaded), nullptr);
        EXPECT_EQ(loaded->AddItem(NewItem(20), true), 0);
        // Without a parent the control covers (10, 20) to (210, 120), which still contains the
        // wheel's point, so the false answer comes from having no bar.
        loaded->Reposition(&SCREEN);
        EXPECT_FALSE(loaded->OnMouseWheel(&INSIDE_SCROLL, 0, 3));
    }
}

TEST_F(UIComplexScrollTest, TheFactoryMakesTheControl) {
    COwnerPtr<IUIComplexScroll> made = CreateCommonObject<IUIComplexScroll>(CLASS_ID_UI_COMPLEX_SCROLL);
    ASSERT_TRUE(made);
    EXPECT_EQ(GetCommonClassID(made), CLASS_ID_UI_COMPLEX_SCROLL);
    EXPECT_EQ(AsUIElement(made.Get()), static_cast<IUIElement*>(made.Get()));
    ReadTree(ScrollFile(MisplacedScrollBarItem() + PanelItem()),
             [&](IDataTree* tree) { made->SerializeTree(tree); });
    made->Reposition(&SCREEN);
    // From here on the control is used through its interface alone; the repeated 52 after clearing
    // shows that the stack began again at the top.
    EXPECT_EQ(made->AddItem(NewItem(41), true), 48 + GAP);
    made->ClearItems();
    EXPECT_EQ(ItemCount(Panel(made)), 0);
    EXPECT_EQ(made->AddItem(NewItem(41), true), 48 + GAP);
}

}  // namespace
}  // namespace NScrollTest
