/*
 * Places a window inside its parent's rectangle and gives the plain answers to input, messages and
 * queries that controls build on. SetPlacement only stores position and size; the screen rectangle
 * follows at the next Reposition. News travels upward through the parent, begun by Notify or
 * passed on by ProcessMessage. Texture, coordinates and look go to the first state alone, while
 * sizes, text widths and indents go to every state.
 */
#include "ui/window/SimpleWindow.h"

#include <cmath>

#include "gfx/IGFXTexture.h"
#include "ui/manipulators/UIWindowManipulator.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/WindowTreeRevision.h"

namespace {

// Nibbles of "PositionFlag": where the window sits in its parent.
constexpr int ANCHOR_MASK = 0xF;
constexpr int ANCHOR_NEAR = 1;
constexpr int ANCHOR_CENTRE = 2;
constexpr int ANCHOR_FAR = 3;
constexpr int ANCHOR_VERTICAL_SHIFT = 4;
// Centring takes half of the parent's span and half of the window's size.
constexpr float ANCHOR_CENTRE_SHARE = 0.5f;

// One axis of the placement: the near and far edges inside the parent's
// span from `parentNear` to `parentFar`; any other anchor keeps the edges.
void PlaceSpan(int anchor, float parentNear, float parentFar, float position, float size, float& nearEdge,
               float& farEdge) {
    switch (anchor) {
        case ANCHOR_NEAR:
            nearEdge = parentNear + position;
            farEdge = nearEdge + size;
            break;
        // Both edges are cut to whole numbers separately, so the span can differ from `size`: a
        // size of 100.5 centred in 0 to 800 with position 0 gives 349.75 and 450.25, hence 349 to
        // 450.
        case ANCHOR_CENTRE:
            nearEdge = std::trunc((parentFar - parentNear) * ANCHOR_CENTRE_SHARE + position + parentNear -
                                  size * ANCHOR_CENTRE_SHARE);
            farEdge =
                std::trunc(((parentFar - parentNear) + size) * ANCHOR_CENTRE_SHARE + position + parentNear);
            break;
        // The position counts inward from the far edge: with the parent ending at 800, position 10
        // and size 100 give 690 to 790.
        case ANCHOR_FAR:
            farEdge = parentFar - position;
            nearEdge = farEdge - size;
            break;
        default:
            break;
    }
}

}  // namespace

// Starts with one state, because the texture setters and GetTexture take the first state without
// asking whether there is one.
CSimpleWindow::CSimpleWindow() : vStates(1) {}

void CSimpleWindow::Reposition(const CTRect<float>* parent) {
    if (parent == nullptr)
        return;
    PlaceSpan(nPositionFlag & ANCHOR_MASK, parent->x1, parent->x2, oWindowPos.x, oWindowSize.x,
              oScreenRect.x1, oScreenRect.x2);
    // The low nibble anchors horizontally and the next one vertically, so 0x13 means far in x and
    // near in y.
    PlaceSpan((nPositionFlag >> ANCHOR_VERTICAL_SHIFT) & ANCHOR_MASK, parent->y1, parent->y2, oWindowPos.y,
              oWindowSize.y, oScreenRect.y1, oScreenRect.y2);
}

void CSimpleWindow::SetTexture(IGFXTexture* texture) {
    for (CUIWindowSubState& subState : vStates.front().subStates)
        subState.texture = texture;
}

IGFXTexture* CSimpleWindow::GetTexture() { return vStates.front().subStates[UI_APPEARANCE_NORMAL].texture; }

void CSimpleWindow::SetTextureCoords(const CTRect<float>* coords) {
    if (coords == nullptr)
        return;
    for (CUIWindowSubState& subState : vStates.front().subStates) {
        for (SUISubRect& rect : subState.subRects) {
            rect.u1 = coords->x1;
            rect.v1 = coords->y1;
            rect.u2 = coords->x2;
            rect.v2 = coords->y2;
        }
    }
}

void CSimpleWindow::SetPlacement(const CVec2* position, const CVec2* size) {
    if (position != nullptr)
        oWindowPos = *position;
    if (size == nullptr)
        return;
    oWindowSize = *size;
    for (CWindowState& state : vStates) {
        for (CUIWindowSubState& subState : state.subStates) {
            // Only a lone rectangle is stretched to the new size; an appearance made of several
            // tiles keeps its layout.
            if (subState.subRects.size() == 1) {
                SUISubRect& rect = subState.subRects.front();
                rect.x1 = 0;
                rect.y1 = 0;
                rect.x2 = size->x;
                rect.y2 = size->y;
            }
        }
        // The text wraps by its own width, which has to follow the window's.
        if (state.text)
            state.text->SetWidth(SaturatedInt(size->x));
    }
}

void CSimpleWindow::SetElementID(int id) {
    nElementID = id;
    CWindowTreeRevision::Advance();
}

void CSimpleWindow::SetBoundRect(const CTRect<float>* rect) {
    if (rect == nullptr)
        return;
    oBoundRect = *rect;
    bBoundFlag = true;
}

void CSimpleWindow::Draw(IGFX* /*gfx*/) {}

bool CSimpleWindow::OnMouseOver(const CVec2* point) { return bActiveFlag && IsInside(point); }

bool CSimpleWindow::OnRightButtonDown(const CVec2* point, int /*buttons*/) {
    // A press outside the window or on an inactive one is left unanswered, and the parent hears
    // nothing of it.
    if (!bActiveFlag || !IsInside(point))
        return false;
    Notify(UI_NOTIFY_RIGHT_PRESSED, nCurrentState);
    return true;
}

bool CSimpleWindow::OnRightButtonUp(const CVec2* point, int /*buttons*/) {
    return bActiveFlag && IsInside(point);
}

bool CSimpleWindow::OnMouseWheel(const CVec2* /*point*/, int /*buttons*/, float /*delta*/) { return false; }

bool CSimpleWindow::OnKey(int /*character*/, int /*key*/, bool /*down*/, int /*flags*/) { return false; }

bool CSimpleWindow::IsModal() { return false; }

int CSimpleWindow::GetElementID() { return nElementID; }

int CSimpleWindow::GetPlacement(CVec2* position, CVec2* size, CTRect<float>* screenRect) {
    if (position != nullptr)
        *position = oWindowPos;
    if (size != nullptr)
        *size = oWindowSize;
    if (screenRect != nullptr)
        *screenRect = oScreenRect;
    return nPositionFlag;
}

int CSimpleWindow::GetPositionFlag() { return nPositionFlag; }

void CSimpleWindow::SetParent(IUIContainer* parent) { pParent = parent; }

IUIContainer* CSimpleWindow::GetParent() { return pParent; }

void CSimpleWindow::SetFocus(bool focus) {
    // Only gaining focus is passed on; a call with false changes nothing here.
    if (focus && pParent)
        pParent->SetFocusedChild(GetElement());
}

bool CSimpleWindow::IsActive() { return bActiveFlag; }

int CSimpleWindow::GetCurrentState() { return nCurrentState; }

// A parked window counts as not visible here although it is still drawn, which also keeps Pick
// from finding it.
bool CSimpleWindow::IsVisible() { return nVisibleFlag != VISIBLE_HIDDEN && nVisibleFlag != VISIBLE_PARKED; }

int CSimpleWindow::GetVisibleFlag() { return nVisibleFlag; }

int CSimpleWindow::ProcessMessage(SUIMessage* message) {
    // Each parent that inherits this behaviour repeats the test, so a flagged message climbs until
    // one handles it or no parent is left, which gives 0.
    if (message == nullptr || (message->code & UI_MESSAGE_PASS_UP) == 0 || !pParent)
        return 0;
    return pParent->ProcessMessage(message);
}

IUIElement* CSimpleWindow::Pick(const CVec2* point, int /*depth*/) {
    return IsVisible() && IsInside(point) ? GetElement() : nullptr;
}

IManipulator* CSimpleWindow::GetManipulator() {
    // Built at the first request and kept for later ones. It is given this window's address, so it
    // belongs to this object alone.
    if (!pManipulator)
        pManipulator = new CUIWindowManipulator(this);
    return pManipulator;
}

void CSimpleWindow::Notify(int32_t code, int32_t param) {
    if (!pParent)
        return;
    // The message lives on the stack: a receiver that needs it after the call must copy it.
    SUIMessage message = {code, nElementID, param};
    pParent->ProcessMessage(&message);
}

// A cast across the whole object: this class does not derive from IUIElement, so it succeeds only
// when the enclosing object is one too.
IUIElement* CSimpleWindow::GetElement() { return dynamic_cast<IUIElement*>(this); }

void CSimpleWindow::SetLook(IGFXTexture* texture, const SUISubRect& rect) {
    if (vStates.empty())
        return;
    for (CUIWindowSubState& subState : vStates.front().subStates) {
        subState.texture = texture;
        // Replaces the whole list, so tiles set earlier are gone.
        subState.subRects = {rect};
    }
}

IGFXText* CSimpleWindow::GetTextLayout(int state) {
    CWindowState* found = FindState(state);
    return found != nullptr ? found->text.Get() : nullptr;
}

void CSimpleWindow::EnableTextIndent(bool indent) {
    for (CWindowState& state : vStates) {
        if (state.text)
            state.text->EnableIndent(indent);
    }
}

// Takes its size from the screen rectangle, so that must be worked out first. Subrectangles are
// relative to the window's corner: a screen span of 100 to 300 becomes 0 to 200. Every tile gets
// the full area, unlike in SetPlacement.
void CSimpleWindow::FitSubRectsToWindow() {
    for (CWindowState& state : vStates) {
        for (CUIWindowSubState& subState : state.subStates) {
            for (SUISubRect& rect : subState.subRects) {
                rect.x1 = 0;
                rect.y1 = 0;
                rect.x2 = oScreenRect.x2 - oScreenRect.x1;
                rect.y2 = oScreenRect.y2 - oScreenRect.y1;
            }
        }
    }
}
