// The base slots where a control answers with its own operation rather than
// the base window's, called as the program calls them: through IUIElement
// of an object the common factory made. The base window would leave a
// scroll bar alone, draw nothing, refuse a release outside it and keep a
// text for itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/MemoryTextureGFX.h"
#include "tests/ui/conformance/ConformanceFixture.h"
#include "ui/IUIColorTextScroll.h"
#include "ui/IUIComplexScroll.h"
#include "ui/IUIMiniMap.h"
#include "ui/IUIScrollTextBox.h"
#include "ui/controls/UIMessageBox.h"
#include "ui/controls/objectives/UIObjectiveScreen.h"

namespace {

// Three points per notch.
const std::string WHEEL_KEYS = " MouseWheelMul=\"3\"";

// A scrolled container at (100, 50) to (400, 160) with the standard scroll
// bar and keys of its own.
std::string ScrollingFile(const std::string& keys) {
    return "<base" + Attribute("ElementID", 7) + keys +
           "><WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"300\" y=\"110\"/><Children>" + ScrollBarItem() +
           "</Children></base>";
}

// A whole-screen objectives screen whose objectives bar is the standard
// shortcut bar, turning three points per notch.
std::string ObjectivesScreenFile() {
    SBarFile bar;
    bar.keys += WHEEL_KEYS;
    const std::string barItem = "<item" + Attribute("ClassTypeID", CLASS_ID_UI_SHORTCUT_BAR) +
                                Attribute("ElementID", CUIObjectiveScreen::OBJECTIVES_BAR_ID) + bar.keys +
                                ">" + bar.place + "<Children>" + bar.children + "</Children>" + bar.files +
                                "</item>";
    return "<base" + Attribute("ElementID", 5) + "><WindowSize x=\"800\" y=\"600\"/><Children>" + barItem +
           "</Children></base>";
}

// A turn of the wheel and whether the control takes it.
struct SWheelTurn {
    const char* name;
    CVec2 point;
    float delta;
    bool taken;
};

class OwnVersionsTest : public CConformanceFixture {
protected:
    // Made by the factory and placed on the screen without a screen file.
    IUIElement* PlacedElement(int classID, const CVec2& position, const CVec2& size) {
        IUIElement* element = NewElement(classID);
        if (element != nullptr) {
            element->SetPlacement(&position, &size);
            element->Reposition(&SCREEN);
        }
        return element;
    }

    CRefPtr<CMemoryTextureGFX> pGFX = new CMemoryTextureGFX;
    CRegistrySlot oGFXSlot{SINGLETON_GFX, pGFX.Get()};
};

// The base container offers the wheel to a hovered child only, and there
// is none.
TEST_F(OwnVersionsTest, TheWheelOverAScrolledControlMovesItsScrollBar) {
    // The list and the shortcut bar share the scroll bar's handler, whose
    // table is ScrollBarWheelTest's.
    const struct {
        const char* name;
        int classID;
        std::string file;
    } CASES[] = {
        {"scroll text box", CLASS_ID_UI_SCROLL_TEXT_BOX, ScrollingFile(WHEEL_KEYS)},
        {"colour text scroller", CLASS_ID_UI_COLOR_TEXT_SCROLL, ScrollingFile(WHEEL_KEYS)},
        {"complex scroll", CLASS_ID_UI_COMPLEX_SCROLL, ScrollingFile(WHEEL_KEYS)},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        IUIElement* element = ReadElement(tested.classID, tested.file);
        ASSERT_NE(element, nullptr);
        IUIScrollBar* scrollBar = ScrollBarChildOf(element);
        ASSERT_NE(scrollBar, nullptr);
        SetScrollPosition(scrollBar, 10);
        EXPECT_TRUE(element->OnMouseWheel(&OVER_CONTROL, 0, 2));
        EXPECT_EQ(scrollBar->GetPosition(), 16);
    }
}

// Whatever the bar makes of a turn, the screen answers the same: the same
// move of its scroll bar and the same result, outside the bar too.
TEST_F(OwnVersionsTest, TheObjectivesScreenHandsTheWheelToItsBarUnchanged) {
    IUIElement* screen = ReadElement(CLASS_ID_UI_OBJECTIVE_SCREEN, ObjectivesScreenFile());
    ASSERT_NE(screen, nullptr);
    auto* container = dynamic_cast<IUIContainer*>(screen);
    ASSERT_NE(container, nullptr);
    IUIElement* bar = container->GetChild(CUIObjectiveScreen::OBJECTIVES_BAR_ID);
    ASSERT_NE(dynamic_cast<IUIShortcutBar*>(bar), nullptr);
    IUIScrollBar* scrollBar = ScrollBarChildOf(bar);
    ASSERT_NE(scrollBar, nullptr);
    const SWheelTurn CASES[] = {
        {"a notch down", OVER_CONTROL, 1, true},
        {"half a notch up", OVER_CONTROL, -0.5f, true},
        {"two and a half notches", OVER_CONTROL, 2.5f, true},
        {"beside the bar", BESIDE_CONTROL, 1, false},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        SetScrollPosition(scrollBar, 50);
        const bool screenAnswer = screen->OnMouseWheel(&tested.point, 0, tested.delta);
        const int screenPosition = scrollBar->GetPosition();
        SetScrollPosition(scrollBar, 50);
        EXPECT_EQ(screenAnswer, bar->OnMouseWheel(&tested.point, 0, tested.delta));
        EXPECT_EQ(screenPosition, scrollBar->GetPosition());
        EXPECT_EQ(screenAnswer, tested.taken);
    }
}

TEST_F(OwnVersionsTest, TheMiniMapDrawsItsLayersWithTheEngine) {
    IUIElement* element = PlacedElement(CLASS_ID_UI_MINI_MAP, {100, 50}, {128, 128});
    ASSERT_NE(element, nullptr);
    auto* map = dynamic_cast<IUIMiniMap*>(element);
    ASSERT_NE(map, nullptr);
    map->Init(16, 16, 2);
    pGFX->vPresets.clear();
    pGFX->vDraws.clear();
    element->Draw(pGFX);
    ASSERT_FALSE(pGFX->vPresets.empty());
    EXPECT_EQ(pGFX->vPresets[0], 21) << "the layers' render states";
    // Terrain, fog and overlay over the map's diamond.
    EXPECT_GE(pGFX->vDraws.size(), 3u);
}

// The base window takes a release only over itself.
TEST_F(OwnVersionsTest, TheSliderTakesEveryButtonRelease) {
    IUIElement* slider = PlacedElement(CLASS_ID_UI_SLIDER, {10, 10}, {100, 20});
    ASSERT_NE(slider, nullptr);
    for (const CVec2& point : {CVec2{50, 20}, CVec2{500, 500}}) {
        SCOPED_TRACE(point.x);
        EXPECT_TRUE(slider->OnButtonUp(&point, 0));
    }
}

TEST_F(OwnVersionsTest, TheMessageBoxsTextIsItsTextChilds) {
    const std::string file = "<base" + Attribute("ElementID", 40) +
                             "><WindowSize x=\"400\" y=\"200\"/><States><item/></States><Children>" +
                             WindowElement("item", CLASS_ID_UI_STATIC, CUIMessageBox::TEXT_ID, 50, 20) +
                             "</Children></base>";
    IUIElement* box = ReadElement(CLASS_ID_UI_MESSAGE_BOX, file);
    ASSERT_NE(box, nullptr);
    auto* container = dynamic_cast<IUIContainer*>(box);
    ASSERT_NE(container, nullptr);
    IUIElement* text = container->GetChild(CUIMessageBox::TEXT_ID);
    ASSERT_NE(text, nullptr);
    box->SetStateText(0, L"Retreat?");
    EXPECT_EQ(std::wstring(text->GetStateText(0)), L"Retreat?");
    const wchar_t* own = box->GetStateText(0);
    EXPECT_EQ(std::wstring(own != nullptr ? own : L""), L"") << "the box's own state keeps its text";
}

}  // namespace
