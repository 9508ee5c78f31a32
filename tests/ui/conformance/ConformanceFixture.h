#pragma once
// Controls as the program holds them: made by the common factory from a
// class identifier, known only as IUIElement, read from screen-file text,
// reporting to a recording parent and placed on the screen. The shortcut
// bar's fixture supplies the description files that lists and bars read.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/controls/shortcut/ShortcutBarFixture.h"
#include "ui/window/ElementClasses.h"

// Where the wheel and the clicks land inside every standard control of these
// tests, all of which cover (100, 50) to (400, 160) or more.
constexpr CVec2 OVER_CONTROL = {200, 100};
constexpr CVec2 BESIDE_CONTROL = {50, 100};

// The scroll bar of a control (its child 1); null when it has none or that
// child is something else.
inline IUIScrollBar* ScrollBarChildOf(IUIElement* control) {
    auto* container = dynamic_cast<IUIContainer*>(control);
    return container != nullptr ? dynamic_cast<IUIScrollBar*>(container->GetChild(1)) : nullptr;
}

// Opens the slider to [-100, 100] and sets `position`, so that a move shows
// whole and in either direction whatever range the control's content gave
// the bar.
inline void SetScrollPosition(IUIScrollBar* bar, int position) {
    bar->SetMin(-100);
    bar->SetMax(100);
    bar->SetPosition(position);
}

class CConformanceFixture : public CShortcutBarFixture {
protected:
    // Made by the common factory and held by the test; null when the
    // factory makes no window of that class.
    IUIElement* NewElement(int classID) {
        IUIElement* element = CreateUIElement(classID);
        if (element != nullptr)
            vHeld.emplace_back(element);
        return element;
    }
    // Read from the screen-file text, reporting to `pParent`, placed on the
    // screen.
    IUIElement* ReadElement(int classID, const std::string& file) {
        IUIElement* element = NewElement(classID);
        if (element != nullptr) {
            ReadTree(file, [&](IDataTree* tree) { element->SerializeTree(tree); });
            element->SetParent(pParent);
            element->Reposition(&SCREEN);
        }
        return element;
    }
};
