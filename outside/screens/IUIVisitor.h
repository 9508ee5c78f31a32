#pragma once
// The drawing visitor that the screens module hands to the interface's
// windows: each window gives it, in drawing order, the textured rectangles
// and texts of what it shows, and the windows that draw directly ask to be
// drawn later in the same frame.

#include "base/Rect.h"
#include "gfx/IGFX.h"

class IGFXText;
class IGFXTexture;
class IUIElement;

// The mode in which windows hand over their textured rectangles.
constexpr int UI_VISITOR_QUADS = 3;

class IUIVisitor {
public:
    // Draws the rectangles in the order given, with the texture (none when null).
    virtual void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) = 0;
    // Draws the laid-out text inside the rectangle, `verticalOffset` points
    // down, in the colour; `flags` are the window's alignment flags.
    virtual void DrawText(IGFXText* text, const CTRect<float>* rect, int verticalOffset, DWORD colour,
                          int flags) = 0;
    // Calls the element's Draw later in the frame, in the direct drawing pass.
    virtual void DrawLater(IUIElement* element) = 0;

protected:
    ~IUIVisitor() = default;
};
