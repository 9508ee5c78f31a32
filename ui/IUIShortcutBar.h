#pragma once
// A scrollable column of collapsible bars. Each bar is a header window and
// the item windows under it, all made from the description files that the
// screen file names ("BarFile", "ItemFile", "TextFile") and all children of
// the control. A click on a header opens or closes its bar; a click on an
// active item selects it, and a highlight is drawn behind the selected item.
// The parent hears of both. The caller fills the control (items always go to
// the last bar) and then calls UpdateLayout once.

#include <cstdint>

#include "ui/IUIContainer.h"

constexpr int CLASS_ID_UI_SHORTCUT_BAR = 0x10001116;

// To the parent: {code, the control's element identifier, parameter}.
// The selected bar, after a click selected an item or a bar was opened or
// closed with notification.
constexpr int32_t UI_NOTIFY_SHORTCUT_SELECTION = 0x20010003;
// The bar's new open flag (0 or 1), sent before the selection report.
constexpr int32_t UI_NOTIFY_SHORTCUT_BAR_OPEN = 0x20010004;

class __attribute__((visibility("default"))) IUIShortcutBar : public IUIContainer {
public:
    // A new closed bar whose header comes from "BarFile"; answers the header
    // (the control keeps the references), null when the file gives none.
    virtual IUIElement* AddBar() = 0;
    // An item from "ItemFile" appended to the last bar; null when the file
    // gives none or there is no bar yet.
    virtual IUIElement* AddItem() = 0;
    // `count` copies of the item of "ItemFile" appended to the last bar;
    // nothing when the file gives none, there is no bar yet or the item's
    // class does not copy itself.
    virtual void AddItems(int count) = 0;
    // An element from "TextFile" holding the text, as high as its lines,
    // appended to the last bar; null as AddItem.
    virtual IUIElement* AddTextItem(const wchar_t* text) = 0;
    // The scroll bar's width and range (keeping the selected bar in view)
    // and the places of the headers and items.
    virtual void UpdateLayout() = 0;
    // Each pointer may be null; -1 for none.
    virtual void GetSelection(int* bar, int* item) = 0;
    // -1 leaves that value as it is; no report, no layout.
    virtual void SetSelection(int bar, int item) = 0;
    // False out of range.
    virtual bool IsBarOpen(int bar) = 0;
    // Lays the control out again; with `notify` the bar also becomes the
    // selected one, with its first item when opened and that item is
    // active, and the parent hears of the bar and then of the selection.
    // Nothing out of range.
    virtual void SetBarOpen(int bar, bool open, bool notify) = 0;
    // The bar's header; null out of range.
    virtual IUIElement* GetBar(int bar) = 0;
    virtual int GetNumBars() = 0;
    // 0 out of range.
    virtual int GetNumItems(int bar) = 0;
    // Null when either index is out of range.
    virtual IUIElement* GetItem(int bar, int item) = 0;
    // Every bar goes; the scroll bar stays the only child; no selection.
    virtual void RemoveAllBars() = 0;

protected:
    ~IUIShortcutBar() = default;
};
