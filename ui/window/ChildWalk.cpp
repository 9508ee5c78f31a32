#include "ui/window/ChildWalk.h"

void CChildWalks::KeepLists() {
    for (CChildWalk* walk = pInnermost; walk != nullptr; walk = walk->pOuter)
        walk->Keep();
}

CChildWalk::CChildWalk(CChildWalks& walks, const std::vector<COwnerPtr<IUIElement>>& children)
    : oWalks(walks), pOuter(walks.pInnermost), vChildren(&children) {
    walks.pInnermost = this;
}

// Walks end in the reverse order of their start, so this one is the
// innermost.
CChildWalk::~CChildWalk() { oWalks.pInnermost = pOuter; }

void CChildWalk::Keep() {
    if (vChildren == nullptr)
        return;
    vKept.assign(vChildren->begin(), vChildren->end());
    vChildren = nullptr;
}
