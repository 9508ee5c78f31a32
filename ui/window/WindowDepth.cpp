#include "ui/window/WindowDepth.h"

#include <utility>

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

}  // namespace

CTreeReadLevel::CTreeReadLevel() : bTooDeep(++TreeRead().levels > MAX_WINDOW_DEPTH) {
    if (bTooDeep)
        TreeRead().cut = true;
}

CTreeReadLevel::~CTreeReadLevel() { --TreeRead().levels; }

bool TakeTreeCut() { return std::exchange(TreeRead().cut, false); }
