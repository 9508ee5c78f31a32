// The row records' own saved forms, which the list also uses inside its
// own: a row's cells and a header's entries keep their column places, a
// cell that cannot be taken as a window staying an empty place.

#include "ui/controls/list/UIListRows.h"

#include <initializer_list>

#include "base/ChunkArrays.h"
#include "base/SavedReference.h"
#include "ui/IUIListControl.h"
#include "ui/window/ElementLists.h"
#include "ui/window/SavedFields.h"

namespace {

template <class List>
auto* AtColumn(List& list, int column) {
    return column >= 0 && static_cast<size_t>(column) < list.size() ? &list[static_cast<size_t>(column)]
                                                                    : nullptr;
}

}  // namespace

IUIElement* SUIListRow::GetCell(int column) {
    COwnerPtr<IUIElement>* cell = AtColumn(vCells, column);
    return cell != nullptr ? cell->Get() : nullptr;
}

int SUIListRow::Serialize(IStructureSaver* saver) {
    SerializeListChunk(saver, CHUNK_CELLS, vCells, [](IStructureSaver* in, COwnerPtr<IUIElement>& cell) {
        SerializeElementReference(in, cell);
        return true;
    });
    SerializeField(saver, CHUNK_USER_DATA, nUserData);
    return 0;
}

void SUIListRow::ClearContents() {
    // Let go after the row is empty: a cell that goes may call back.
    const std::vector<COwnerPtr<IUIElement>> cells = std::move(vCells);
    vCells.clear();
    nUserData = 0;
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
    if (saver->IsReading())
        ReadChunkList(saver, vEntries, exchange);
    else
        WriteChunkList(saver, vEntries, exchange);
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
