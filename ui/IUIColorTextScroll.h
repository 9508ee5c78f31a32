#pragma once
// A scrolling log of coloured entries, such as chat lines: a header in one
// colour followed by a body in another, the newest at the bottom.

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_COLOR_TEXT_SCROLL = 0x1000111A;

class __attribute__((visibility("default"))) IUIColorTextScroll : public IUIContainer {
public:
    // Either text may be null; `colours` names a pair of the scroll's
    // "Colors".
    virtual void AddColorText(const wchar_t* first, const wchar_t* second, int colours) = 0;

protected:
    ~IUIColorTextScroll() = default;
};
