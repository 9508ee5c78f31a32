/*
 * Turns calls on IUIShortcutBar into calls on the CUIShortcutBar part of the same object, handing
 * arguments and results through unchanged. The wheel is the exception: its override drops the
 * button state and goes to TurnWheel instead of the window part's OnMouseWheel.
 */
#pragma once
// The shortcut bar's bridge: the container's slots, then the bar's
// fourteen; the wheel scrolls the bar through the scroll bar's handler.

#include "ui/IUIShortcutBar.h"
#include "ui/bridges/UIContainerBridge.h"
#include "ui/controls/shortcut/UIShortcutBar.h"

class CUIShortcutBarBridge : public CTUIContainerBridge<IUIShortcutBar, CUIShortcutBar> {
public:
    // Replaces the forwarding override inherited from CTUIBridge; TurnWheel's answer becomes the
    // slot's result.
    bool OnMouseWheel(const CVec2* point, int /*buttons*/, float delta) override {
        return TurnWheel(point, delta);
    }

    IUIElement* AddBar() override { return CUIShortcutBar::AddBar(); }
    IUIElement* AddItem() override { return CUIShortcutBar::AddItem(); }
    void AddItems(int count) override { CUIShortcutBar::AddItems(count); }
    IUIElement* AddTextItem(const wchar_t* text) override { return CUIShortcutBar::AddTextItem(text); }
    void UpdateLayout() override { CUIShortcutBar::UpdateLayout(); }
    // Nothing is returned, so the two pointers are the only way back for an answer.
    void GetSelection(int* bar, int* item) override { CUIShortcutBar::GetSelection(bar, item); }
    void SetSelection(int bar, int item) override { CUIShortcutBar::SetSelection(bar, item); }
    bool IsBarOpen(int bar) override { return CUIShortcutBar::IsBarOpen(bar); }
    // The bridge sends no message itself; notify only travels on to the bar.
    void SetBarOpen(int bar, bool open, bool notify) override {
        CUIShortcutBar::SetBarOpen(bar, open, notify);
    }
    IUIElement* GetBar(int bar) override { return CUIShortcutBar::GetBar(bar); }
    int GetNumBars() override { return CUIShortcutBar::GetNumBars(); }
    int GetNumItems(int bar) override { return CUIShortcutBar::GetNumItems(bar); }
    IUIElement* GetItem(int bar, int item) override { return CUIShortcutBar::GetItem(bar, item); }
    void RemoveAllBars() override { CUIShortcutBar::RemoveAllBars(); }
};
