#include "ui/window/WindowDepth.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/StringFormat.h"
#include "ui/IUIComboBox.h"
#include "ui/IUIContainer.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/RefusalReport.h"

namespace {

struct STreeRead {
    int levels = 0;
    bool cut = false;
};

// Screen files are read on the main thread only, one window inside another.
STreeRead& TreeRead() {
    static STreeRead read;
    return read;
}

// The windows one level below `window`: a container's children and a combo
// box's items, which it owns whether or not they are children.
std::vector<IUIElement*> InnerWindows(IUIElement* window) {
    std::vector<IUIElement*> inner;
    if (auto* container = dynamic_cast<CMultipleWindow*>(window)) {
        for (int i = 0; IUIElement* child = container->GetChildByIndex(i); ++i)
            inner.push_back(child);
    }
    if (auto* box = dynamic_cast<IUIComboBox*>(window)) {
        for (int i = 0; IUIElement* item = box->GetItem(i); ++i)
            inner.push_back(item);
    }
    return inner;
}

// The levels of the tree from `top` down, `top` itself counting one: at most
// `limit` + 1, where the walk stops.
int Height(IUIElement* top, int limit) {
    std::vector<std::pair<IUIElement*, int>> waiting = {{top, 1}};
    std::unordered_set<IUIElement*> seen = {top};
    int height = 0;
    while (!waiting.empty() && height <= limit) {
        const auto [window, level] = waiting.back();
        waiting.pop_back();
        height = std::max(height, level);
        for (IUIElement* inner : InnerWindows(window)) {
            if (seen.insert(inner).second)
                waiting.emplace_back(inner, level + 1);
        }
    }
    return height;
}

// The window one level above `window`: its parent, else the combo box that
// holds it as an item.
IUIElement* Above(IUIElement* window) {
    if (IUIElement* parent = window->GetParent())
        return parent;
    auto* simple = dynamic_cast<CSimpleWindow*>(window);
    return simple != nullptr ? simple->GetItemHolder() : nullptr;
}

// The level of `window` below its root, up to `limit` + 1.
int Level(IUIElement* window, int limit) {
    int level = 0;
    for (IUIElement* at = window != nullptr ? Above(window) : nullptr; at != nullptr && level <= limit;
         at = Above(at))
        ++level;
    return level;
}

}  // namespace

CTreeReadLevel::CTreeReadLevel() : bTooDeep(++TreeRead().levels > MAX_WINDOW_DEPTH) {
    if (bTooDeep)
        TreeRead().cut = true;
}

CTreeReadLevel::~CTreeReadLevel() { --TreeRead().levels; }

bool TakeTreeCut() { return std::exchange(TreeRead().cut, false); }

bool FitsTreeDepth(IUIElement* container, IUIElement* child) {
    const int above = Level(container, MAX_WINDOW_DEPTH);
    if (above >= MAX_WINDOW_DEPTH)
        return false;
    return above + Height(child, MAX_WINDOW_DEPTH - above) <= MAX_WINDOW_DEPTH;
}

bool HangsBelowAnother(IUIElement* window, IUIElement* above) {
    auto* simple = dynamic_cast<CSimpleWindow*>(window);
    if (simple != nullptr && simple->GetCutBy() != nullptr)
        return true;
    IUIElement* at = Above(window);
    return at != nullptr && at != above;
}

bool IsOrHangsAbove(IUIElement* window, IUIElement* below) {
    IUIElement* at = below;
    for (int steps = 0; at != nullptr && steps <= MAX_WINDOW_DEPTH; at = Above(at), ++steps) {
        if (at == window)
            return true;
    }
    return at != nullptr;
}

void ReportSavedTreeCut() {
    ReportRefusal(FormatString("Saved windows nest deeper than %d levels - the deeper ones are left out",
                               MAX_WINDOW_DEPTH));
}
