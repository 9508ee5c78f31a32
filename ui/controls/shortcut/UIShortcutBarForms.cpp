// The bar in screen files and saved games. A screen file gives the
// settings, the description files' names and the selection's look, and
// holds the scroll bar among the children. A saved game holds everything,
// the bars as object references to the same windows as the children.

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ChunkArrays.h"
#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/shortcut/UIShortcutBar.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"
#include "ui/window/SelectionLook.h"
#include "ui/window/TexelMaps.h"
#include "ui/window/TileRects.h"

int CUIShortcutBar::SBar::Serialize(IStructureSaver* saver) {
    const auto all = [](IUIElement*) { return true; };
    return SerializeKept(saver, all, all);
}

int CUIShortcutBar::SBar::SerializeKept(IStructureSaver* saver,
                                        const std::function<bool(IUIElement*)>& keepHeader,
                                        const std::function<bool(IUIElement*)>& keepItem) {
    SerializeElementChunk(saver, CHUNK_HEADER, pHeader,
                          [&](IUIElement* window) { return keepHeader(window) ? window : nullptr; });
    if (saver->StartChunk(CHUNK_ITEMS)) {
        if (saver->IsReading()) {
            vItems.clear();
            ReadElementReferences(saver, CHUNK_ITEM, [&](IUIElement* item) {
                if (keepItem(item))
                    vItems.emplace_back(item);
            });
        } else {
            WriteElementReferences(saver, CHUNK_ITEM, vItems);
        }
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_OPEN, bOpen);
    return 0;
}

int CUIShortcutBar::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "RightSpace", nRightSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "BottomSpace", nBottomSpace);
    SerializeChunk(tree, "BarHeight", nBarHeight);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    SerializeChunk(tree, "ItemLeftSpace", nItemLeftSpace);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    SerializeChunk(tree, "BarFile", sBarFile);
    SerializeChunk(tree, "ItemFile", sItemFile);
    SerializeChunk(tree, "TextFile", sTextFile);
    if (tree->IsReading()) {
        pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID));
        TakeScrollBarWidth();
        ReadSelectionLook(tree, pSelectionTexture, vSelectionTiles);
    }
    return 0;
}

int CUIShortcutBar::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    // Read headers and items are checked against the children in one step
    // each: a save may list many of both.
    const std::unordered_set<const IUIElement*> children =
        saver->IsReading() ? ChildSet() : std::unordered_set<const IUIElement*>();
    SerializeField(saver, CHUNK_BOTTOM_SPACE, nBottomSpace);
    SerializeField(saver, CHUNK_LEFT_SPACE, nLeftSpace);
    SerializeField(saver, CHUNK_TOP_SPACE, nTopSpace);
    SerializeField(saver, CHUNK_BAR_HEIGHT, nBarHeight);
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeField(saver, CHUNK_ITEM_LEFT_SPACE, nItemLeftSpace);
    SerializeField(saver, CHUNK_SB_VISIBLE, bSBVisible);
    SerializeField(saver, CHUNK_SB_WIDTH, nSBWidth);
    SerializeSelectionLook(saver, CHUNK_SELECTION_TEXTURE, CHUNK_SELECTION_TILES, pSelectionTexture,
                           vSelectionTiles);
    SerializeChildChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    SerializeField(saver, CHUNK_SELECTED_BAR, nSelectedBar);
    SerializeField(saver, CHUNK_SELECTED_ITEM, nSelectedItem);
    // As the scroll bar: headers and items that are no children are never
    // held (a bar naming its own ancestor would empty it, and itself with it).
    // A child heads one bar and is an item of one bar, once, the first the
    // save names it in: a window held from thousands of places would
    // overflow its count.
    std::unordered_set<const IUIElement*> headers;
    std::unordered_set<const IUIElement*> items;
    const auto keptOnceIn = [&children](std::unordered_set<const IUIElement*>& kept) {
        return [&children, &kept](IUIElement* window) {
            return children.contains(window) && kept.insert(window).second;
        };
    };
    SerializeListChunk(saver, CHUNK_BARS, vBars, [&](IStructureSaver* each, SBar& bar) {
        bar.SerializeKept(each, keptOnceIn(headers), keptOnceIn(items));
        return true;
    });
    SerializeStringChunk(saver, CHUNK_BAR_FILE, sBarFile);
    SerializeStringChunk(saver, CHUNK_ITEM_FILE, sItemFile);
    SerializeStringChunk(saver, CHUNK_TEXT_FILE, sTextFile);
    SerializeField(saver, CHUNK_RIGHT_SPACE, nRightSpace);
    if (saver->IsReading())
        DropForeignWindows(children);
    return 0;
}

void CUIShortcutBar::DropForeignWindows(const std::unordered_set<const IUIElement*>& children) {
    // Let go only once the bars are in order: a window whose last owner goes
    // is emptied and may empty this bar in turn.
    std::vector<COwnerPtr<IUIElement>> dropped;
    for (SBar& bar : vBars) {
        if (bar.pHeader && !children.contains(bar.pHeader.Get()))
            bar.pHeader = nullptr;
        for (COwnerPtr<IUIElement>& item : bar.vItems) {
            if (item && !children.contains(item.Get()))
                dropped.push_back(std::move(item));
        }
        std::erase_if(bar.vItems, [](const COwnerPtr<IUIElement>& item) { return !item; });
    }
}
