#pragma once
// Windows a saved game put below a window past MAX_WINDOW_DEPTH: out of the
// tree, held only so that they go with it (each holds the windows below it,
// which hold it back as their parent). A cut part may hold the part cut
// below it in turn, so a saved game nested far past the limit leaves a
// chain of cut parts as long as it is deep; letting each go inside the one
// above would take stack for every level of the save. Cut windows are let
// go one after another instead: while one goes, the cut windows it lets go
// wait, and the outermost letting go takes them in turn. No walk is then
// deeper than one part, which the limit bounds.
// Each cut window bears its cutter's mark for as long as the list holds it,
// so a later naming of it is refused in one step; the list takes its marks
// off whenever it lets its windows go.

#include <vector>

#include "base/RefCount.h"

class IUIElement;

class CCutWindows {
public:
    CCutWindows() = default;
    CCutWindows(const CCutWindows&) = delete;
    CCutWindows& operator=(const CCutWindows&) = delete;
    // Lets this list's windows go, then takes the other's with their marks.
    CCutWindows& operator=(CCutWindows&& other) noexcept;
    ~CCutWindows();

    // Holds `window`, marked as cut by `cutter`.
    void Add(IUIElement* window, IUIElement* cutter);
    bool IsEmpty() const { return vWindows.empty(); }
    void Clear();

private:
    std::vector<COwnerPtr<IUIElement>> vWindows;
    // The window the list's marks name, once it has marked any.
    IUIElement* pCutter = nullptr;
};
