// An animated container slides from "MinPos" to "MaxPos" (offsets from its
// plain placement) when shown and back when hidden, in "AnimTime" ms of real
// time. Times are unsigned milliseconds and wrap as such; a show begun during
// a hide (or the reverse) starts from the mirrored point, so the window turns
// back from where it is.

#include "base/KavioBinding.h"
#include "outside/input/IInput.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/RealTime.h"
#include "ui/window/SaturatedInt.h"

namespace {

// Showing a container that holds this element tells the input module so.
constexpr int SHOWN_NOTICE_ELEMENT = 31415;
constexpr int SHOWN_NOTICE = 31417;
// Showing flags that make the parent modal and release it.
constexpr int SHOW_MODAL = 512;
constexpr int END_MODAL = 768;
// The end of a slide, to the parent: {code, ElementID, visible flag}.
constexpr int32_t UI_NOTIFY_SLIDE_ENDED = 0x20010010;

// The part of `distance` covered after `elapsed` of `length` ms, truncated.
float Covered(unsigned elapsed, int distance, unsigned length) {
    return static_cast<float>(static_cast<int64_t>(elapsed) * distance / static_cast<int64_t>(length));
}

}  // namespace

void CMultipleWindow::ShowWindow(int visibleFlag) {
    if (visibleFlag != VISIBLE_HIDDEN && GetChild(SHOWN_NOTICE_ELEMENT) != nullptr) {
        if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
            input->PostMessage(SHOWN_NOTICE, 0);
    }
    if (!bAnimation) {
        CSimpleWindow::ShowWindow(visibleFlag);
    } else if (visibleFlag != VISIBLE_HIDDEN && visibleFlag != VISIBLE_PARKED) {
        const unsigned now = RealTime();
        nPendingVisible = visibleFlag;
        nShowStart = now - nHideStart < nAnimTime ? 2 * now - nAnimTime - nHideStart : now;
        nHideStart = 0;
        bAnimating = true;
        CSimpleWindow::ShowWindow(visibleFlag);
    } else {
        const unsigned now = RealTime();
        nPendingVisible = visibleFlag;
        nHideStart = now - nShowStart < nAnimTime ? 2 * now - nShowStart - nAnimTime : now;
        nShowStart = 0;
        bAnimating = true;
        if (IUIContainer* parent = GetParent())
            parent->SendToBack(GetElement());
    }
    if (visibleFlag == SHOW_MODAL || visibleFlag == END_MODAL) {
        if (IUIContainer* parent = GetParent())
            parent->SetModal(visibleFlag == SHOW_MODAL);
    }
}

bool CMultipleWindow::Update(const unsigned* time) {
    if (bPassCut)
        ContinueMessages();
    if (!bAnimation || time == nullptr) {
        for (const auto& child : ChildrenNow())
            child->Update(time);
        return false;
    }
    const unsigned now = *time;
    const int dx = SaturatedInt(oMaxPos.x - oMinPos.x);
    const int dy = SaturatedInt(oMaxPos.y - oMinPos.y);
    if (now - nShowStart < nAnimTime) {
        const unsigned elapsed = now - nShowStart;
        MoveTo(Covered(elapsed, dx, nAnimTime) + oBasePos.x + oMinPos.x,
               Covered(elapsed, dy, nAnimTime) + oBasePos.y + oMinPos.y);
        return true;
    }
    if (bAnimating && nShowStart != 0) {
        bAnimating = false;
        nShowStart = 0;
        MoveTo(oBasePos.x + oMaxPos.x, oBasePos.y + oMaxPos.y);
    } else if (now - nHideStart < nAnimTime) {
        const unsigned elapsed = now - nHideStart;
        MoveTo(oBasePos.x + oMaxPos.x - Covered(elapsed, dx, nAnimTime),
               oBasePos.y + oMaxPos.y - Covered(elapsed, dy, nAnimTime));
        return true;
    } else if (!bAnimating || nHideStart == 0) {
        for (const auto& child : ChildrenNow())
            child->Update(time);
        return false;
    } else {
        bAnimating = false;
        nHideStart = 0;
        if (nPendingVisible == VISIBLE_PARKED) {
            nVisibleFlag = VISIBLE_PARKED;
            MoveTo(oBasePos.x + oMinPos.x, oBasePos.y + oMinPos.y);
        } else {
            CSimpleWindow::ShowWindow(VISIBLE_HIDDEN);
        }
    }
    if (IUIContainer* parent = GetParent()) {
        SUIMessage ended = {UI_NOTIFY_SLIDE_ENDED, nElementID, nVisibleFlag};
        CRefPtr<IUIContainer>(parent)->ProcessMessage(&ended);
    }
    return true;
}

void CMultipleWindow::Reposition(const CTRect<float>* parent) {
    if (parent == nullptr)
        return;
    CSimpleWindow::Reposition(parent);
    oBasePos = {oScreenRect.x1, oScreenRect.y1};
    if (bAnimation) {
        switch (nVisibleFlag) {
            case VISIBLE_SHOWN:
            case VISIBLE_SHOWN_BEHIND:
            case VISIBLE_SHOWN_ON_TOP:
                MoveTo(oBasePos.x + oMaxPos.x, oBasePos.y + oMaxPos.y);
                return;
            case VISIBLE_PARKED:
                MoveTo(oBasePos.x + oMinPos.x, oBasePos.y + oMinPos.y);
                return;
            default:
                break;
        }
    }
    PlaceChildren();
}

void CMultipleWindow::PlaceChildren() {
    // Placing a window can tell a script of a scroll range, and the script
    // can change this list: the walk sees the list as it was all the same.
    // The script can drop this window's last owner too: held, the window is
    // only emptied, and goes once its walk is done.
    const CRefPtr<IUIElement> held = GetElement();
    CChildWalk walk(oChildWalks, vChildren);
    for (size_t i = 0; i < walk.Size(); ++i)
        walk.At(i)->Reposition(&oScreenRect);
}

void CMultipleWindow::MoveTo(float x1, float y1) {
    const float width = oScreenRect.x2 - oScreenRect.x1;
    const float height = oScreenRect.y2 - oScreenRect.y1;
    oScreenRect = {x1, y1, x1 + width, y1 + height};
    PlaceChildren();
}
