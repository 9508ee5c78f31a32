#include "ui/controls/indicators/UIStatusBar.h"

#include <bit>
#include <span>

#include "base/KavioBinding.h"
#include "kavio/IConsoleBuffer.h"
#include "ui/IUIEditBox.h"
#include "ui/IUINumberIndicator.h"
#include "ui/IUISlider.h"

namespace {

// The children that stand for the values of each property, value by value.
constexpr int PROPERTY_0_CHILDREN[] = {30, 31, 32, 33};
constexpr int PROPERTY_1_CHILDREN[] = {40, 41, 42};

std::span<const int> PropertyChildren(int propType) {
    return propType == 0 ? std::span<const int>(PROPERTY_0_CHILDREN)
                         : std::span<const int>(PROPERTY_1_CHILDREN);
}

constexpr wchar_t VALUE_OUT_OF_RANGE[] =
    L"Error in CUIStatusBar::SetUnitProperty(): nPropValue < idVectors[nPropType].size()";

}  // namespace

void CUIStatusBar::SetChildText(int id, const wchar_t* text) {
    const CRefPtr<IUIElement> child = GetChild(id);
    if (child)
        child->SetStateText(child->GetCurrentState(), text);
}

void CUIStatusBar::SetChildValue(int id, uint32_t value) {
    // The child is held: a slider tells its parent of the change, and a
    // window script may then take the child out of the tree.
    const CRefPtr<IUIElement> child = GetChild(id);
    // Only these windows take one 32-bit value in the first operation of
    // their own; in any other the bits would be read as a pointer or a
    // count of arguments.
    if (auto* indicator = dynamic_cast<IUINumberIndicator*>(child.Get()))
        indicator->SetValue(std::bit_cast<float>(value));
    else if (auto* slider = dynamic_cast<IUISlider*>(child.Get()))
        slider->SetMin(static_cast<int>(value));
    else if (auto* box = dynamic_cast<IUIEditBox*>(child.Get()))
        box->SetCursor(static_cast<int>(value));
}

void CUIStatusBar::SetUnitProperty(int propType, int propValue, const wchar_t* text) {
    if (propType < 0 || propType >= PROPERTY_TYPES)
        return;
    const std::span<const int> children = PropertyChildren(propType);
    int shown = NO_VALUE;
    if (propValue != NO_VALUE) {
        if (static_cast<unsigned>(propValue) >= children.size()) {
            if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
                buffer->WriteW(ERROR_CHANNEL, VALUE_OUT_OF_RANGE, ERROR_COLOR, false);
            return;
        }
        shown = children[static_cast<size_t>(propValue)];
    }
    const int before = vShownProperty[static_cast<size_t>(propType)];
    if (shown != before) {
        if (before != NO_VALUE) {
            if (const CRefPtr<IUIElement> child = GetChild(before))
                child->ShowWindow(VISIBLE_HIDDEN);
        }
        if (shown != NO_VALUE) {
            if (const CRefPtr<IUIElement> child = GetChild(shown))
                child->ShowWindow(VISIBLE_SHOWN);
        }
        // Recorded also without such a child, so that a call with the same
        // value only sets the tooltip.
        vShownProperty[static_cast<size_t>(propType)] = shown;
    }
    if (text == nullptr)
        return;
    const CRefPtr<IUIElement> child = GetChild(shown);
    if (auto* window = dynamic_cast<CSimpleWindow*>(child.Get()))
        window->SetStateToolTip(0, text);
}

void CUIStatusBar::SetButtonsMask(unsigned mask) {
    if (mask == nButtonsMask)
        return;
    CVec2 place = oButtonsOrigin;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const CRefPtr<IUIElement> button = GetChild(FIRST_BUTTON_ID + i);
        if (!button)
            continue;
        if (((mask >> i) & 1u) == 0) {
            button->ShowWindow(VISIBLE_HIDDEN);
            continue;
        }
        button->ShowWindow(VISIBLE_SHOWN);
        button->SetPlacement(&place, nullptr);
        // Hidden buttons take no room: the shown ones are packed.
        place.x += BUTTON_SPACING;
    }
    nButtonsMask = mask;
    RepositionInParent();
}

void CUIStatusBar::RepositionInParent() {
    IUIContainer* parent = GetParent();
    if (parent == nullptr)
        return;
    CTRect<float> rect = {};
    parent->GetPlacement(nullptr, nullptr, &rect);
    Reposition(&rect);
}
