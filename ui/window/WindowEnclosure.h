#pragma once
// Whether one window lies below another. Saved games and screen files are
// outside data: a damaged one can make a window its own ancestor, and the
// lists that take windows from them ask this first, so that no walk down the
// tree goes on without end.

#include <unordered_set>

#include "ui/IUIElement.h"
#include "ui/window/MultipleWindow.h"

// Whether `inner` is `outer` or lies below it through the containers'
// children and whatever else more(window, below) names below a window
// (below(element) walks on from there); each window is walked once.
template <class More>
bool Encloses(IUIElement* outer, IUIElement* inner, std::unordered_set<IUIElement*>& seen, More more) {
    if (outer == inner)
        return true;
    if (!seen.insert(outer).second)
        return false;
    auto* container = dynamic_cast<CMultipleWindow*>(outer);
    if (container == nullptr)
        return false;
    const auto below = [&](IUIElement* element) { return Encloses(element, inner, seen, more); };
    for (int i = 0; IUIElement* child = container->GetChildByIndex(i); ++i) {
        if (below(child))
            return true;
    }
    return more(outer, below);
}

// Through the containers' children alone.
inline bool Encloses(IUIElement* outer, IUIElement* inner) {
    std::unordered_set<IUIElement*> seen;
    return Encloses(outer, inner, seen, [](IUIElement*, const auto&) { return false; });
}
