// A window under the pointer: its hit test with the appearance's mask, the
// looks and sounds of hovering and pressing, the state a completed click
// advances to, and its place among its parent's children.

#include <string>

#include "ui/window/InputCodes.h"
#include "ui/window/InterfaceSound.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SimpleWindow.h"
#include "ui/window/TexelMaps.h"

namespace {

// Blink flags: after every completed click; after one when there is one state.
constexpr int BLINK_EVERY_CLICK = 2;
constexpr int BLINK_SINGLE_STATE = 1;

// The texel under a point of the window along one axis: from the first
// texel of the mapped area across its span, clamped into the texture, so
// that the far edge hits the last texel.
int MaskTexel(float point, float nearEdge, float farEdge, float coord1, float coord2, int size) {
    const float first = std::trunc(static_cast<float>(size) * coord1 - TEXEL_CENTRE);
    const float span = std::trunc(static_cast<float>(size) * coord2 - TEXEL_CENTRE - first);
    const int texel = SaturatedInt(std::trunc(first + (point - nearEdge) / (farEdge - nearEdge) * span));
    return texel < 0 ? 0 : texel >= size ? size - 1 : texel;
}

}  // namespace

bool CSimpleWindow::IsInside(const CVec2* point) {
    if (point == nullptr || !(point->x >= oScreenRect.x1 && point->x <= oScreenRect.x2 &&
                              point->y >= oScreenRect.y1 && point->y <= oScreenRect.y2))
        return false;
    CUIWindowSubState* look = CurrentLook();
    if (look == nullptr || !look->mask || !look->texture || look->subRects.empty())
        return true;
    const std::optional<STexelSize> size = TexelSize(look->texture);
    const SMaskPixels* mask = look->mask->GetMaskData();
    // A mask emptied while the window held it shapes nothing: the
    // rectangle decides.
    if (!size || mask == nullptr || mask->bytes == nullptr || mask->width <= 0 || mask->height <= 0)
        return true;
    const SUISubRect& mapped = look->subRects.front();
    const int column = MaskTexel(point->x, oScreenRect.x1, oScreenRect.x2, mapped.u1, mapped.u2, size->width);
    const int row = MaskTexel(point->y, oScreenRect.y1, oScreenRect.y2, mapped.v1, mapped.v2, size->height);
    // The mask should have the texture's size; a texel beyond a smaller
    // mask is outside it.
    if (column >= mask->width || row >= mask->height)
        return false;
    return mask->bytes[static_cast<int64_t>(row) * mask->width + column] != 0;
}

bool CSimpleWindow::OnMouseMove(const CVec2* point, int buttons) {
    if (!bActiveFlag)
        return IsInside(point);
    if (buttons != 0) {
        if ((buttons & (LEFT_BUTTON | RIGHT_BUTTON)) == 0)
            return false;
        nAppearance = IsInside(point) ? UI_APPEARANCE_PUSHED : UI_APPEARANCE_NORMAL;
        return true;
    }
    if (!IsInside(point)) {
        nAppearance = UI_APPEARANCE_NORMAL;
        return false;
    }
    if (nAppearance != UI_APPEARANCE_NORMAL)
        return true;
    nAppearance = UI_APPEARANCE_HIGHLIGHTED;
    PlayInterfaceSound(sHighSound.c_str());
    return true;
}

bool CSimpleWindow::OnButtonDown(const CVec2* point, int /*buttons*/) {
    if (!bActiveFlag)
        return IsInside(point);
    if (!IsInside(point)) {
        nAppearance = UI_APPEARANCE_NORMAL;
        return false;
    }
    if (nAppearance != UI_APPEARANCE_PUSHED) {
        if (CWindowState* state = FindState(nCurrentState))
            PlayInterfaceSound(state->PushSound.c_str());
    }
    nAppearance = UI_APPEARANCE_PUSHED;
    Notify(UI_NOTIFY_PUSHED, nCurrentState);
    return true;
}

bool CSimpleWindow::OnButtonUp(const CVec2* point, int /*buttons*/) {
    if (!bActiveFlag)
        return false;
    if (!IsInside(point)) {
        nAppearance = UI_APPEARANCE_NORMAL;
        return false;
    }
    if (nAppearance != UI_APPEARANCE_PUSHED)
        return true;
    nAppearance = UI_APPEARANCE_HIGHLIGHTED;
    SetState(static_cast<int>((static_cast<size_t>(nCurrentState) + 1) % vStates.size()), true);
    if ((nBlink & BLINK_EVERY_CLICK) != 0 || ((nBlink & BLINK_SINGLE_STATE) != 0 && vStates.size() == 1))
        StartBlink(0, 0);
    return true;
}

void CSimpleWindow::SetState(int state, bool notify) {
    // A negative index counts as the unsigned number of its bits.
    const auto next = static_cast<int>(static_cast<unsigned>(state) % vStates.size());
    if (next == nCurrentState && vStates.size() > 1)
        return;
    if (CWindowState* leaving = FindState(nCurrentState);
        bActiveFlag && leaving != nullptr && !leaving->ClickSound.empty())
        PlayInterfaceSound(leaving->ClickSound.c_str());
    nCurrentState = next;
    if (bActiveFlag && notify)
        Notify(UI_NOTIFY_STATE_CHANGED, next);
}

void CSimpleWindow::ShowWindow(int visibleFlag) {
    IUIElement* self = GetElement();
    if (visibleFlag != VISIBLE_HIDDEN && pParent && self != nullptr) {
        switch (visibleFlag) {
            case 1:
            case 17:
            case 512:
                pParent->BringToFront(self);
                break;
            case 2:
            case VISIBLE_PARKED:
                pParent->SendToBack(self);
                break;
            default:
                break;
        }
    }
    nVisibleFlag = visibleFlag;
}
