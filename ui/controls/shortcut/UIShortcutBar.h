#pragma once
// The shortcut bar: a column of bars, each a header window with its item
// windows under it while the bar is open. Headers and items come from the
// description files the screen file names and are children of the control,
// which places them from the top of its content area down, shifted up by
// its scroll bar (child 1), clips them to that area and hides those
// scrolled away. Clicks open and close bars and select items; the parent
// hears of both. The selected item is drawn over a textured highlight.
//
// The bars hold their headers by ordinary references and their items by
// owning ones; the child list holds both. A bar or item read from a saved
// game that is not a child of the control is dropped, so that the layout
// and the clicks never reach a window outside it.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/RefCount.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIShortcutBar.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/UISubRect.h"

class IGFXTexture;

class CUIShortcutBar : public CMultipleWindow {
public:
    // Chunks of the saved form; 6 is not used.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_BOTTOM_SPACE = 2;
    static constexpr uint8_t CHUNK_LEFT_SPACE = 3;
    static constexpr uint8_t CHUNK_TOP_SPACE = 4;
    static constexpr uint8_t CHUNK_BAR_HEIGHT = 5;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 7;
    static constexpr uint8_t CHUNK_ITEM_LEFT_SPACE = 8;
    static constexpr uint8_t CHUNK_SB_VISIBLE = 9;
    static constexpr uint8_t CHUNK_SB_WIDTH = 10;
    static constexpr uint8_t CHUNK_SELECTION_TEXTURE = 11;
    static constexpr uint8_t CHUNK_SELECTION_TILES = 12;
    static constexpr uint8_t CHUNK_SCROLL_BAR = 13;
    static constexpr uint8_t CHUNK_SELECTED_BAR = 14;
    static constexpr uint8_t CHUNK_SELECTED_ITEM = 15;
    static constexpr uint8_t CHUNK_BARS = 16;
    static constexpr uint8_t CHUNK_BAR_FILE = 17;
    static constexpr uint8_t CHUNK_ITEM_FILE = 18;
    static constexpr uint8_t CHUNK_TEXT_FILE = 19;
    static constexpr uint8_t CHUNK_RIGHT_SPACE = 20;

    static constexpr int SCROLL_BAR_ID = 1;
    // No bar or no item.
    static constexpr int NONE = -1;

    struct SBar {
        static constexpr uint8_t CHUNK_HEADER = 1;
        static constexpr uint8_t CHUNK_ITEMS = 2;
        static constexpr uint8_t CHUNK_OPEN = 3;
        // Inside CHUNK_ITEMS, one per item in order.
        static constexpr uint8_t CHUNK_ITEM = 1;

        SBar() = default;
        SBar(const SBar&) = default;
        SBar(SBar&&) = default;
        SBar& operator=(const SBar&) = default;
        SBar& operator=(SBar&&) = default;
        virtual ~SBar() = default;

        // The header and the items as object references, then the open flag.
        virtual int Serialize(IStructureSaver* saver);
        // The same, reading only the header that keepHeader(window) and the
        // items that keepItem(window) accept; the others are never held.
        int SerializeKept(IStructureSaver* saver, const std::function<bool(IUIElement*)>& keepHeader,
                          const std::function<bool(IUIElement*)>& keepItem);

        CRefPtr<IUIElement> pHeader;
        std::vector<COwnerPtr<IUIElement>> vItems;
        bool bOpen = false;
    };

    CUIShortcutBar();
    CUIShortcutBar& operator=(CUIShortcutBar&&) = default;

    // The container's keys, then the bar's; reading also takes the scroll
    // bar and its width and reads the selection's texture and tiles, which
    // are never written.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIShortcutBar() override = default;
    // The scroll bar as high as the control, then the control and all its
    // children.
    void Reposition(const CTRect<float>* parent) override;
    // The window, the selected item's highlight in one batch, the children.
    void Visit(IUIVisitor* visitor) override;
    // Outside the content area the click is taken and goes nowhere; on a
    // header it opens or closes the bar, on an active item it selects it.
    bool OnButtonDown(const CVec2* point, int buttons) override;
    // The selected bar's header keeps its highlighted look instead of
    // stepping to its next state.
    bool OnButtonUp(const CVec2* point, int buttons) override;
    // The scroll bar's reports move the headers and items.
    int ProcessMessage(SUIMessage* message) override;

    // The wheel over the control moves the scroll bar by "MouseWheelMul"
    // per notch; false elsewhere or without a scroll bar.
    bool TurnWheel(const CVec2* point, float delta);

    // The operations of IUIShortcutBar, as it describes them.
    IUIElement* AddBar();
    IUIElement* AddItem();
    void AddItems(int count);
    IUIElement* AddTextItem(const wchar_t* text);
    void UpdateLayout();
    void GetSelection(int* bar, int* item) const;
    void SetSelection(int bar, int item);
    bool IsBarOpen(int bar) const;
    void SetBarOpen(int bar, bool open, bool notify);
    IUIElement* GetBar(int bar) const;
    int GetNumBars() const { return static_cast<int>(vBars.size()); }
    int GetNumItems(int bar) const;
    IUIElement* GetItem(int bar, int item) const;
    void RemoveAllBars();

protected:
    COwnerPtr<IUIScrollBar> pScrollBar;
    int nLeftSpace = 10;
    // The scroll bar's width is taken off as well.
    int nRightSpace = 10;
    int nTopSpace = 5;
    int nBottomSpace = 5;
    int nBarHeight = 30;
    // Above and below every item.
    int nVSubSpace = 2;
    // The items' indent beyond the headers'.
    int nItemLeftSpace = 0;
    // False: the scroll bar shows only while the content is taller than
    // the content area.
    bool bSBVisible = true;
    int nSBWidth = 30;
    std::vector<SBar> vBars;
    int nSelectedBar = NONE;
    // Index into the selected bar's items.
    int nSelectedItem = NONE;
    // Relative to the highlight's top-left corner.
    std::vector<SUISubRect> vSelectionTiles;
    CRefPtr<IGFXTexture> pSelectionTexture;
    // Description files, without ".xml".
    std::string sBarFile;
    std::string sItemFile;
    std::string sTextFile;

private:
    // A header (item NONE) or an item of the content: the top of its band
    // below the content area's top, its window's height (BarHeight for a
    // header) and where the next band starts. An item of a closed bar
    // takes no band.
    struct SContentRow {
        int bar;
        int item;
        IUIElement* window;
        bool open;
        double top;
        double height;
        double next;
    };

    // Calls onRow(row) for every header and item, top to bottom, the first
    // band starting at `start`, until onRow answers false. Answers where
    // the band after the last one would start.
    template <class OnRow>
    double WalkContent(double start, OnRow onRow) const;
    double ItemHeight(IUIElement* item) const;
    // The height of the area between the top and bottom margins.
    double ContentHeight() const;
    int ScrollPosition() const;
    bool IsBar(int bar) const { return bar >= 0 && bar < GetNumBars(); }

    // The three steps of UpdateLayout; the last also runs on the scroll
    // bar's reports.
    void TakeScrollBarWidth();
    void UpdateScrollRange();
    void Arrange();

    // Appends the item to the last bar and adds it as a child; null when
    // there is no item or no bar.
    IUIElement* AppendItem(IUIElement* item);
    // As wide as the content area allows and as high as its text's lines.
    void FitToText(IUIElement* item, const wchar_t* text);

    bool IsOverScrollBar(const CVec2* point) const;
    // Left of the content area, right of it (before the scroll bar), above
    // or below it.
    bool IsOutsideContent(const CVec2& point) const;

    // The highlight's tiles behind the selected item, cut to the content
    // area, in one batch.
    void DrawSelection(IUIVisitor* visitor);

    // After a saved game: headers and items that are not among `children`
    // go (those the bar held before, should the save not name any).
    void DropForeignWindows(const std::unordered_set<const IUIElement*>& children);
};

template <class OnRow>
double CUIShortcutBar::WalkContent(double start, OnRow onRow) const {
    // Held for the walk: a window told to move or click may change the bars.
    const std::vector<SBar> bars = vBars;
    double y = start;
    for (size_t i = 0; i < bars.size(); ++i) {
        const SBar& bar = bars[i];
        const auto index = static_cast<int>(i);
        SContentRow row = {index,         NONE, bar.pHeader, bar.bOpen, y, static_cast<double>(nBarHeight),
                           y + nBarHeight};
        if (!onRow(row))
            return row.next;
        y = row.next;
        for (size_t j = 0; j < bar.vItems.size(); ++j) {
            IUIElement* item = bar.vItems[j];
            const double height = ItemHeight(item);
            // Each band ends on a whole point, as the windows are placed.
            const double next = bar.bOpen ? std::trunc(y + 2.0 * nVSubSpace + height) : y;
            row = {index, static_cast<int>(j), item, bar.bOpen, y, height, next};
            if (!onRow(row))
                return next;
            y = next;
        }
    }
    return y;
}
