#pragma once
// Whether one window lies below another. Saved games and screen files are
// outside data: a damaged one can make a window its own ancestor, and the
// lists that take windows from them ask this first, so that no walk down the
// tree goes on without end.

#include <unordered_set>

#include "ui/IUIComboBox.h"
#include "ui/IUIElement.h"
#include "ui/window/MultipleWindow.h"

// Whether `inner` is `outer` or lies below it: among a container's children
// or a combo box's items, which it owns whether or not they are children.
// Each window is walked once.
inline bool Encloses(IUIElement* outer, IUIElement* inner, std::unordered_set<IUIElement*>& seen) {
    if (outer == inner)
        return true;
    if (!seen.insert(outer).second)
        return false;
    if (auto* container = dynamic_cast<CMultipleWindow*>(outer)) {
        for (int i = 0; IUIElement* child = container->GetChildByIndex(i); ++i) {
            if (Encloses(child, inner, seen))
                return true;
        }
    }
    if (auto* box = dynamic_cast<IUIComboBox*>(outer)) {
        for (int i = 0; IUIElement* item = box->GetItem(i); ++i) {
            if (Encloses(item, inner, seen))
                return true;
        }
    }
    return false;
}

inline bool Encloses(IUIElement* outer, IUIElement* inner) {
    std::unordered_set<IUIElement*> seen;
    return Encloses(outer, inner, seen);
}
