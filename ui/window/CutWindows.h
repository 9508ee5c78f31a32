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

#include <vector>

#include "base/RefCount.h"

class IUIElement;

class CCutWindows {
public:
    CCutWindows() = default;
    CCutWindows(const CCutWindows&) = delete;
    CCutWindows& operator=(const CCutWindows&) = delete;
    // Lets this list's windows go, then takes the other's.
    CCutWindows& operator=(CCutWindows&& other) noexcept;
    ~CCutWindows();

    void Add(IUIElement* window);
    void Clear();

private:
    std::vector<COwnerPtr<IUIElement>> vWindows;
};
