#pragma once
// The screens' drawing visitor over the graphics engine. A screen hands it to
// its windows' Visit: the quads and texts they give are drawn at once, in
// the order given, as the engine draws its own rectangles and texts: the
// same vertex, the text preset, specular on only while a quad carries a
// specular colour, and the other states as the screen left them. The quads
// turn anticlockwise on the screen, so the program's culling of clockwise
// faces keeps them. The windows that draw directly are kept, each by one
// reference, until the screen calls DrawLateElements after the pass.

#include <vector>

#include "base/RefCount.h"
#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUIElement.h"

class CUIDrawingVisitor final : public IUIVisitor {
public:
    // Holds the engine by one reference.
    explicit CUIDrawingVisitor(IGFX* gfx);

    // Nothing is drawn when the engine refuses its temporary buffers.
    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override;
    // The rectangle's edges are truncated to whole pixels; a colour of 0
    // leaves the text in its own.
    void DrawText(IGFXText* text, const CTRect<float>* rect, int verticalOffset, DWORD colour,
                  int flags) override;
    void DrawLater(IUIElement* element) override;

    // Calls Draw of each element kept, in the order they came, and lets them go.
    void DrawLateElements();

private:
    void DrawQuads(const SDrawRect* rects, int count);

    CRefPtr<IGFX> pGFX;
    std::vector<CRefPtr<IUIElement>> vLateElements;
};
