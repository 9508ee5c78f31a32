// The wheel over a list or a shortcut bar, which share one handler: nothing
// happens outside the control or without a scroll bar child; otherwise the
// bar moves to its position plus "MouseWheelMul" x delta, the sum truncated
// toward zero.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/conformance/ConformanceFixture.h"

namespace {

// A control's screen file with more keys and these children in place of
// the standard scroll bar.
using FileMaker = std::string (*)(const std::string& keys, const std::string& children);

std::string ListFile(const std::string& keys, const std::string& children) {
    SListFile file;
    file.keys += keys;
    file.children = children + HeaderCellItem(10) + HeaderCellItem(11);
    return file.Text();
}

std::string ShortcutBarFile(const std::string& keys, const std::string& children) {
    SBarFile file;
    file.keys += keys;
    file.children = children;
    return file.Text();
}

struct SWheelControl {
    const char* name;
    int classID;
    FileMaker file;
};

const SWheelControl CONTROLS[] = {
    {"list", CLASS_ID_UI_LIST, ListFile},
    {"shortcut bar", CLASS_ID_UI_SHORTCUT_BAR, ShortcutBarFile},
};

std::string WheelMul(float mul) { return " MouseWheelMul=\"" + std::to_string(mul) + "\""; }

class ScrollBarWheelTest : public CConformanceFixture {};

TEST_F(ScrollBarWheelTest, TheBarMovesByTheMultipliedDeltaTruncatedAfterTheSum) {
    const struct {
        const char* name;
        float mul;
        int position;
        float delta;
        int expected;
    } CASES[] = {
        {"whole notches", 3, 10, 2, 16},
        {"a fractional move down", 2.5f, 0, 3, 7},
        {"a fractional move up", 2.5f, 0, -3, -7},
        // Truncating the move before adding it would give 3 and -3.
        {"up across a whole point", 2.5f, 10, -3, 2},
        {"down from below zero", 2.5f, -10, 3, -2},
        {"half a point up from zero", 1, 0, -0.5f, 0},
        {"a fraction of a notch", 0.5f, 5, 0.25f, 5},
    };
    for (const SWheelControl& control : CONTROLS) {
        for (const auto& tested : CASES) {
            SCOPED_TRACE(std::string(control.name) + ", " + tested.name);
            IUIElement* element =
                ReadElement(control.classID, control.file(WheelMul(tested.mul), ScrollBarItem()));
            ASSERT_NE(element, nullptr);
            IUIScrollBar* bar = ScrollBarChildOf(element);
            ASSERT_NE(bar, nullptr);
            SetScrollPosition(bar, tested.position);
            ASSERT_EQ(bar->GetPosition(), tested.position);
            EXPECT_TRUE(element->OnMouseWheel(&OVER_CONTROL, 0, tested.delta));
            EXPECT_EQ(bar->GetPosition(), tested.expected);
        }
    }
}

TEST_F(ScrollBarWheelTest, OutsideTheControlOrWithoutAScrollBarTheWheelIsNotTaken) {
    const std::string bar = ScrollBarItem();
    const struct {
        const char* name;
        std::string children;
        CVec2 point;
        bool hasBar;
    } CASES[] = {
        {"beside the control", bar, BESIDE_CONTROL, true},
        {"no scroll bar", "", OVER_CONTROL, false},
        // A screen file may put any window under the bar's identifier.
        {"child 1 is no scroll bar", WindowElement("item", CLASS_ID_UI_STATIC, 1, 16, 100), OVER_CONTROL,
         false},
    };
    for (const SWheelControl& control : CONTROLS) {
        for (const auto& tested : CASES) {
            SCOPED_TRACE(std::string(control.name) + ", " + tested.name);
            IUIElement* element = ReadElement(control.classID, control.file(WheelMul(3), tested.children));
            ASSERT_NE(element, nullptr);
            IUIScrollBar* scrollBar = ScrollBarChildOf(element);
            ASSERT_EQ(scrollBar != nullptr, tested.hasBar);
            if (scrollBar != nullptr)
                SetScrollPosition(scrollBar, 10);
            EXPECT_FALSE(element->OnMouseWheel(&tested.point, 0, 2));
            if (scrollBar != nullptr) {
                EXPECT_EQ(scrollBar->GetPosition(), 10);
            }
        }
    }
}

}  // namespace
