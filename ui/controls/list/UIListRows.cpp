// The row records' own saved forms, which the list also uses inside its
// own: a row's cells and a header's entries keep their column places, a
// cell that cannot be taken as a window staying an empty place.

#include "ui/controls/list/UIListRows.h"

#include <initializer_list>
#include <unordered_set>

#include "base/ChunkArrays.h"
#include "base/SavedReference.h"
#include "ui/IUIListControl.h"
#include "ui/controls/list/UIList.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

namespace {

template <class List>
auto* AtColumn(List& list, int column) {
    return column >= 0 && static_cast<size_t>(column) < list.size() ? &list[static_cast<size_t>(column)]
                                                                    : nullptr;
}

}  // namespace

int SUIListRow::GetCellCount() { return static_cast<int>(oNamedCells ? oNamedCells->size() : vCells.size()); }

IUIElement* SUIListRow::GetCell(int column) {
    if (oNamedCells) {
        CRefPtr<IUIElement>* named = AtColumn(*oNamedCells, column);
        return named != nullptr ? named->Get() : nullptr;
    }
    COwnerPtr<IUIElement>* cell = AtColumn(vCells, column);
    return cell != nullptr ? cell->Get() : nullptr;
}

int SUIListRow::Serialize(IStructureSaver* saver) {
    const auto exchange = [](IStructureSaver* each, auto& cell) {
        SerializeElementReference(each, cell);
        return true;
    };
    if (saver->IsReading())
        SerializeListChunk(saver, CHUNK_CELLS, oNamedCells.emplace(), exchange);
    else if (oNamedCells)
        SerializeListChunk(saver, CHUNK_CELLS, *oNamedCells, exchange);
    else
        SerializeListChunk(saver, CHUNK_CELLS, vCells, exchange);
    SerializeField(saver, CHUNK_USER_DATA, nUserData);
    // A row its list took already is checked now; one read before its list
    // waits for the list to take it.
    if (saver->IsReading()) {
        if (auto* list = dynamic_cast<CUIList*>(pList))
            list->TakeReadRow(*this);
    }
    return 0;
}

void SUIListRow::ClearContents() {
    // Let go after the row is empty: a cell that goes may call back.
    const std::vector<COwnerPtr<IUIElement>> cells = std::move(vCells);
    vCells.clear();
    oNamedCells.reset();
    pList = nullptr;
    nUserData = 0;
}

CUIListRowLinks& CUIListRowLinks::operator=(CUIListRowLinks&& /*other*/) noexcept {
    Unlink();
    return *this;
}

void CUIListRowLinks::Unlink() const {
    for (const auto& row : *vListRows)
        row->pList = nullptr;
}

IUIElement* SUIListHeader::GetCell(int column) {
    SUIListHeaderEntry* entry = GetEntry(column);
    return entry != nullptr ? entry->pCell.Get() : nullptr;
}

SUIListHeaderEntry* SUIListHeader::GetEntry(int column) { return AtColumn(vEntries, column); }

void SUIListHeader::SerializeEntries(IStructureSaver* saver) {
    const auto exchange = [](IStructureSaver* in, SUIListHeaderEntry& entry) {
        if (in->StartChunk(CHUNK_ENTRY_CELL)) {
            SerializeElementReference(in, entry.pCell);
            in->FinishChunk();
        }
        SerializeSharedReference(in, CHUNK_ENTRY_SORTER, entry.pSorter,
                                 {CLASS_ID_UI_LIST_TEXT_SORTER, CLASS_ID_UI_LIST_NUMBER_SORTER,
                                  CLASS_ID_UI_LIST_USER_DATA_SORTER});
        return true;
    };
    if (saver->IsReading()) {
        // A cell sits in the first entry that names it; the entries that
        // name it again stay empty. Each entry holds its cell, and a save
        // naming one window thousands of times would overflow its count.
        std::unordered_set<const IUIElement*> named;
        ReadChunkList(saver, vEntries, [&](IStructureSaver* in, SUIListHeaderEntry& entry) {
            exchange(in, entry);
            if (entry.pCell && !named.insert(entry.pCell.Get()).second)
                entry.pCell = nullptr;
            return true;
        });
    } else {
        WriteChunkList(saver, vEntries, exchange);
    }
}

int SUIListHeader::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_ENTRIES)) {
        SerializeEntries(saver);
        saver->FinishChunk();
    }
    SerializeField(saver, CHUNK_USER_DATA, nUserData);
    return 0;
}

void SUIListHeader::ClearContents() {
    const std::vector<SUIListHeaderEntry> entries = std::move(vEntries);
    vEntries.clear();
    nUserData = 0;
}
