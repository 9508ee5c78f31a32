// The list in screen files and saved games. A screen file gives the
// settings, the columns and the selection's look; the header cells and the
// scroll bar are children found by their element identifiers and the row
// height is measured on the cell templates. A saved game holds everything,
// the rows and the header as object references to the same windows as the
// children.

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "base/ChunkArrays.h"
#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/controls/list/UIList.h"
#include "ui/controls/list/UIListSorters.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SavedFields.h"
#include "ui/window/SelectionLook.h"
#include "ui/window/TexelMaps.h"
#include "ui/window/TileRects.h"

namespace {

SUIListRow* AsListRow(IRefCount* object) {
    return GetCommonClassID(object) == CLASS_ID_UI_LIST_ROW ? static_cast<SUIListRow*>(object) : nullptr;
}

}  // namespace

int SColumnProperties::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Width", width);
    SerializeChunk(tree, "FileName", fileName);
    SerializeChunk(tree, "Sorter", sorter);
    return 0;
}

int SColumnProperties::Serialize(IStructureSaver* saver) {
    SerializeField(saver, CHUNK_WIDTH, width);
    SerializeStringChunk(saver, CHUNK_FILE_NAME, fileName);
    SerializeField(saver, CHUNK_SORTER, sorter);
    return 0;
}

int CUIList::SerializeTree(IDataTree* tree) {
    CMultipleWindow::SerializeTree(tree);
    SerializeChunk(tree, "LeftSpace", nLeftSpace);
    SerializeChunk(tree, "TopSpace", nTopSpace);
    SerializeChunk(tree, "HSubSpace", nHSubSpace);
    SerializeChunk(tree, "VSubSpace", nVSubSpace);
    SerializeChunk(tree, "LeftSB", bLeftSB);
    SerializeChunk(tree, "SBVisible", bSBVisible);
    SerializeChunk(tree, "SBWidth", nSBWidth);
    SerializeChunk(tree, "HeaderSize", nHeaderSize);
    SerializeColumns(tree);
    SerializeChunk(tree, "HeaderTopSpace", nHeaderTopSpace);
    if (tree->IsReading()) {
        ReadSelectionLook(tree, pSelectionTexture, vSelectionTiles);
        ConnectAfterReading();
    }
    return 0;
}

void CUIList::SerializeColumns(IDataTree* tree) {
    if (!tree->StartContainerChunk("ColumnProps"))
        return;
    if (tree->IsReading())
        vColumns.assign(static_cast<size_t>(std::max(tree->CountContainerElements("ColumnProps"), 0)), {});
    for (size_t i = 0; i < vColumns.size(); ++i) {
        if (tree->StartContainerElement(static_cast<int>(i)))
            vColumns[i].SerializeTree(tree);
    }
    tree->FinishContainerChunk();
}

void CUIList::ConnectAfterReading() {
    FindHeaderCells();
    FindScrollBar();
    MeasureRows();
    CreateSorters();
}

void CUIList::FindHeaderCells() {
    pHeader->vEntries.assign(vColumns.size(), {});
    for (size_t j = 0; j < vColumns.size(); ++j)
        pHeader->vEntries[j].pCell = GetChild(FIRST_HEADER_CELL_ID + static_cast<int>(j));
}

void CUIList::FindScrollBar() { pScrollBar = AsScrollBar(GetChild(SCROLL_BAR_ID)); }

void CUIList::MeasureRows() {
    float tallest = 0;
    for (const SColumnProperties& column : vColumns) {
        const COwnerPtr<IUIElement> cell = CreateCell(column);
        if (!cell)
            continue;
        CVec2 size = {};
        cell->GetPlacement(nullptr, &size, nullptr);
        tallest = std::max(tallest, size.y);
        RemoveChild(cell);
    }
    nRowHeight = SaturatedInt(static_cast<double>(tallest) + 2.0 * nVSubSpace);
    if (!pScrollBar)
        return;
    CVec2 size = {};
    pScrollBar->GetPlacement(nullptr, &size, nullptr);
    nSBWidth = SaturatedInt(size.x);
    pScrollBar->SetMin(0);
}

int CUIList::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_CONTAINER)) {
        CMultipleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    if (saver->IsReading()) {
        mSavedChildren = ChildSet();
        mPlacedCells.clear();
    }
    SerializeField(saver, CHUNK_LEFT_SPACE, nLeftSpace);
    SerializeField(saver, CHUNK_TOP_SPACE, nTopSpace);
    SerializeField(saver, CHUNK_ROW_HEIGHT, nRowHeight);
    SerializeField(saver, CHUNK_H_SUB_SPACE, nHSubSpace);
    SerializeField(saver, CHUNK_V_SUB_SPACE, nVSubSpace);
    SerializeField(saver, CHUNK_LEFT_SB, bLeftSB);
    SerializeField(saver, CHUNK_SB_VISIBLE, bSBVisible);
    SerializeField(saver, CHUNK_SB_WIDTH, nSBWidth);
    SerializeSelectionLook(saver, CHUNK_SELECTION_TEXTURE, CHUNK_SELECTION_TILES, pSelectionTexture,
                           vSelectionTiles);
    SerializeField(saver, CHUNK_HEADER_SIZE, nHeaderSize);
    SerializeHeader(saver);
    SerializeRows(saver);
    SerializeListChunk(saver, CHUNK_COLUMNS, vColumns);
    SerializeField(saver, CHUNK_SELECTED_ROW, nSelectedRow);
    SerializeField(saver, CHUNK_SORT_COLUMN, nSortColumn);
    SerializeField(saver, CHUNK_ASCENDING, bAscending);
    SerializeField(saver, CHUNK_HEADER_TOP_SPACE, nHeaderTopSpace);
    SerializeChildChunk(saver, CHUNK_SCROLL_BAR, pScrollBar, AsScrollBar);
    if (saver->IsReading()) {
        CreateSorters();
        DropForeignCells();
        CheckSavedIndices();
        if (nRowsToRead == 0)
            ForgetSavedChildren();
    }
    return 0;
}

void CUIList::SerializeHeader(IStructureSaver* saver) {
    if (!saver->StartChunk(CHUNK_HEADER))
        return;
    pHeader->SerializeEntries(saver);
    saver->FinishChunk();
}

void CUIList::SerializeRows(IStructureSaver* saver) {
    if (!saver->StartChunk(CHUNK_ROWS))
        return;
    if (saver->IsReading()) {
        // A row named again in the chunk is never held a second time: a row
        // owned from thousands of places would overflow its count.
        std::unordered_set<const SUIListRow*> named;
        std::vector<COwnerPtr<SUIListRow>> rows;
        ReadChunkList(saver, rows, [&named](IStructureSaver* in, COwnerPtr<SUIListRow>& row) {
            SUIListRow* read = AsListRow(in->LoadObject());
            if (read != nullptr && named.insert(read).second)
                row = read;
            return true;
        });
        oRowLinks.Unlink();
        // A row belongs to one list, once: one another list took is left
        // out.
        std::vector<COwnerPtr<SUIListRow>> taken;
        for (COwnerPtr<SUIListRow>& row : rows) {
            if (row && !row->pList) {
                row->pList = GetContainer();
                taken.push_back(std::move(row));
            }
        }
        // The rows held before and those left out go once the list is in
        // order: a row that goes may let go of cells that call back.
        vRows.swap(taken);
        nRowsToRead = 0;
        for (const auto& row : vRows) {
            if (row->oNamedCells)
                KeepNamedCells(*row);
            else
                ++nRowsToRead;
        }
    } else {
        WriteChunkList(saver, vRows, [](IStructureSaver* out, COwnerPtr<SUIListRow>& row) {
            out->StoreObject(row);
            return true;
        });
    }
    saver->FinishChunk();
}

void CUIList::TakeReadRow(SUIListRow& row) {
    KeepNamedCells(row);
    if (nRowsToRead > 0 && --nRowsToRead == 0)
        ForgetSavedChildren();
}

void CUIList::ForgetSavedChildren() {
    mSavedChildren = {};
    mPlacedCells = {};
}

void CUIList::KeepNamedCells(SUIListRow& row) {
    if (!row.oNamedCells)
        return;
    const std::vector<CRefPtr<IUIElement>> named = std::move(*row.oNamedCells);
    row.oNamedCells.reset();
    std::vector<COwnerPtr<IUIElement>> kept(named.size());
    // A cell sits in one place of one row, the first a save names it in;
    // the places that name it again stay empty.
    for (size_t i = 0; i < named.size(); ++i) {
        IUIElement* cell = named[i].Get();
        if (mSavedChildren.contains(cell) && mPlacedCells.insert(cell).second)
            kept[i] = cell;
    }
    // The cells the row held go once it is in order: a cell that goes may
    // call back.
    const std::vector<COwnerPtr<IUIElement>> dropped = std::exchange(row.vCells, std::move(kept));
}

void CUIList::DropForeignCells() {
    // A row another list kept its cells for may hold that list's children.
    for (const auto& row : vRows) {
        for (auto& cell : row->vCells) {
            if (cell && !mSavedChildren.contains(cell.Get()))
                cell = nullptr;
        }
    }
    for (SUIListHeaderEntry& entry : pHeader->vEntries) {
        if (entry.pCell && !mSavedChildren.contains(entry.pCell.Get()))
            entry.pCell = nullptr;
    }
}

void CUIList::CheckSavedIndices() {
    if (nSelectedRow < NO_ROW || nSelectedRow >= GetRowCount())
        nSelectedRow = NO_ROW;
    if (nSortColumn < NO_COLUMN || nSortColumn >= pHeader->GetCellCount())
        nSortColumn = NO_COLUMN;
}
