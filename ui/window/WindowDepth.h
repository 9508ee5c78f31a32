#pragma once
// How deep windows may nest. Screen files and saved games come with mods and
// downloaded maps, and every walk down a window tree (reading it, placing,
// drawing, finding a child, letting go) takes a level of the stack for each
// level of the tree: a tree deeper than any screen needs is refused before
// it is walked. The root window is level 0.

class IUIElement;

constexpr int MAX_WINDOW_DEPTH = 256;

// One level of a screen file's window tree under reading, for as long as it
// lives. A level past MAX_WINDOW_DEPTH is too deep: it reads no windows, and
// the read is marked as cut.
class CTreeReadLevel {
public:
    CTreeReadLevel();
    ~CTreeReadLevel();
    CTreeReadLevel(const CTreeReadLevel&) = delete;
    CTreeReadLevel& operator=(const CTreeReadLevel&) = delete;

    bool IsTooDeep() const { return bTooDeep; }

private:
    bool bTooDeep;
};

// Whether a screen file's tree was cut for its depth since the last call;
// the mark is cleared.
bool TakeTreeCut();

// A saved game's window taken into a container's list: whether the tree
// stays within MAX_WINDOW_DEPTH with `child` below `container`. Neither side
// is walked further than that, nor any window twice. The windows above are
// found through each one's parent or, for a combo box's item that is no
// child, the box that holds it.
bool FitsTreeDepth(IUIElement* container, IUIElement* child);

// Whether `window` already hangs below a window other than `above`, as its
// child or as a combo box's item: a saved game's window keeps one way up,
// so that the depth check sees every level above it.
// A window cut off a saved game's tree is refused as well, wherever the read
// names it again.
bool HangsBelowAnother(IUIElement* window, IUIElement* above);

// Whether `window` is `below` or one of the windows above it, found by
// climbing from `below` (at most MAX_WINDOW_DEPTH + 1 steps): a saved game's
// window taken below `below` would then hold itself. The climb costs no more
// for a window with a large tree below it, named however often. Where the
// climb finds no top within that, the answer is yes: the tree is past the
// limit already and takes no more.
bool IsOrHangsAbove(IUIElement* window, IUIElement* below);

// Says that a saved game's windows were cut for their depth.
void ReportSavedTreeCut();
