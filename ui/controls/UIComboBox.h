#pragma once
// The drop-down chooser. Closed, the box is its face: its own state 0 shows
// the chosen item's text. A click on the face opens it: the screen rectangle
// grows downwards and the items, laid out below the face at "ItemLeftSpace"
// and "VSubSpace" apart, are shown. A click on an item chooses it, shows its
// text on the face and tells the parent (UI_NOTIFY_COMBO_BOX_CHOSEN); the
// list stays open until the face is clicked or a click misses the box.
//
// The items are owned, in display order. An item added by AddItem is also a
// child, so the container draws it and routes clicks to it; an item read
// from a screen file is only listed: laid out, shown and hidden, but neither
// drawn nor hit. ClearItems lets the children and the items go.

#include <cstdint>
#include <vector>

#include "ui/controls/ComboItems.h"
#include "ui/window/CutWindows.h"
#include "ui/window/MultipleWindow.h"

class CUIComboBox : public CMultipleWindow {
public:
    // Chunks of the saved form; the open state is not saved.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 2;
    static constexpr uint8_t CHUNK_ITEM_LEFT_SPACE = 3;
    static constexpr uint8_t CHUNK_ITEMS = 4;
    static constexpr uint8_t CHUNK_SELECTED_ITEM = 5;
    // Inside CHUNK_ITEMS, one per item in list order.
    static constexpr uint8_t CHUNK_ITEM = 1;

    static constexpr int NO_ITEM = -1;

    CUIComboBox() = default;
    CUIComboBox& operator=(CUIComboBox&&) = default;

    // The container's keys, "VSubSpace", "ItemLeftSpace", then "Items", each
    // made by its class identifier; reading replaces the list, and leaves
    // out an entry that cannot be made as a window.
    int SerializeTree(IDataTree* tree) override;
    // Chunk 1 the container, then the settings, the items as object
    // references and the selection.
    int Serialize(IStructureSaver* saver) override;
    ~CUIComboBox() override = default;
    // Stacks the items below the face, hidden, then places the box and its
    // children as the container does.
    void Reposition(const CTRect<float>* parent) override;
    // Opens on a click the container takes, chooses the item under the
    // point while open, and closes on the face or on a click the container
    // does not take.
    bool OnButtonDown(const CVec2* point, int buttons) override;

    // Null is ignored.
    void AddItem(IUIElement* item);
    int GetSelectedItem() const { return nSelectedItem; }
    void SelectItem(int index);
    int GetItemCount() const { return static_cast<int>(oItems.All().size()); }
    // Null out of range; the box keeps its reference.
    IUIElement* GetItem(int index);
    void ClearItems();

protected:
    int nVSubSpace = 2;
    int nItemLeftSpace = 0;
    CComboItems oItems;
    // Windows a saved game listed as items past MAX_WINDOW_DEPTH.
    CCutWindows oCutItems;
    bool bOpen = false;
    // The face's screen rectangle, kept while the box is open.
    CTRect<float> oClosedRect = {};
    int nSelectedItem = NO_ITEM;

private:
    // Shows or hides the items and grows or restores the screen rectangle.
    void Open(bool show);
    // The item's state-0 text on the face.
    void ShowItemText(IUIElement* item);
    // The items at the time of the call, held for its length: an item
    // called may reach back into the box.
    std::vector<CRefPtr<IUIElement>> ItemsNow() const;
    // The height an item takes in the open list: its own and a gap above
    // and below.
    int64_t ItemSpan(IUIElement* item) const;
    void ReadItems(IDataTree* tree);
    void WriteItems(IDataTree* tree);
    void ReadItems(IStructureSaver* saver);
    void WriteItems(IStructureSaver* saver);
    // Whether the window is this box or holds it, as a child or an item,
    // somewhere below: listing it would make the box its own item.
    bool IsHeldBy(IUIElement* window);
    // Whether an item read from a saved game is kept: the windows stay a
    // tree, each below one window, no deeper than MAX_WINDOW_DEPTH (an item
    // that would make it deeper is cut, and held with the cut items).
    bool IsNewItem(IUIElement* item);
};
