#pragma once
// A walk over a container's children, front first, that sees the list as it
// was when the walk began, as a walk over a held copy would, without making
// the copy unless the list changes under it. The container tells its walks
// (CChildWalks) before it changes its list in any way; only then does each
// walk still running copy the list and hold every window of it, so that a
// window taken out of the list while the walk is in it, or before the walk
// reaches it, is still there to be walked.

#include <cstddef>
#include <vector>

#include "base/RefCount.h"
#include "ui/IUIElement.h"

class CChildWalk;

// The walks running over one container's list, the innermost first.
class CChildWalks {
public:
    CChildWalks() = default;
    // A new window walks nothing yet.
    CChildWalks(CChildWalks&& /*other*/) noexcept {}
    // The window is being replaced whole (emptied): the walks still running
    // keep the list they walk before it goes, and stay this window's. The
    // list must come after this object among the window's members, so that
    // it is replaced after.
    CChildWalks& operator=(CChildWalks&& /*other*/) noexcept {
        KeepLists();
        return *this;
    }
    ~CChildWalks() = default;

    // To be called before the list changes.
    void KeepLists();

private:
    friend class CChildWalk;
    CChildWalk* pInnermost = nullptr;
};

class CChildWalk {
public:
    CChildWalk(CChildWalks& walks, const std::vector<COwnerPtr<IUIElement>>& children);
    ~CChildWalk();
    CChildWalk(const CChildWalk&) = delete;
    CChildWalk& operator=(const CChildWalk&) = delete;

    size_t Size() const { return vChildren != nullptr ? vChildren->size() : vKept.size(); }
    IUIElement* At(size_t index) const {
        return vChildren != nullptr ? (*vChildren)[index].Get() : vKept[index].Get();
    }

private:
    friend class CChildWalks;
    // Copies the list and holds its windows, once.
    void Keep();

    CChildWalks& oWalks;
    CChildWalk* pOuter;
    // The container's list until kept; null after.
    const std::vector<COwnerPtr<IUIElement>>* vChildren;
    std::vector<CRefPtr<IUIElement>> vKept;
};
