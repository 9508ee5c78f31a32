#pragma once
// The list's row records. A row owns one cell window per column, which are
// also the list's children; the header pairs each column's header cell with
// the column's sorter. Both are saved games' objects in their own right:
// the module that fills a list may keep and store them.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "ui/IUIListRow.h"
#include "ui/IUIListSorter.h"

class IStructureSaver;

class SUIListRow : public CTRefCount<IUIListRow> {
public:
    static constexpr uint8_t CHUNK_CELLS = 1;
    static constexpr uint8_t CHUNK_USER_DATA = 2;

    int Serialize(IStructureSaver* saver) override;
    int GetCellCount() override { return static_cast<int>(vCells.size()); }
    IUIElement* GetCell(int column) override;
    void SetUserData(int data) override { nUserData = data; }
    int GetUserData() override { return nUserData; }

    // Index = column; null where the column's template could not be made.
    std::vector<COwnerPtr<IUIElement>> vCells;
    int32_t nUserData = 0;

protected:
    void ClearContents() override;
};

struct SUIListHeaderEntry {
    CRefPtr<IUIElement> pCell;
    CRefPtr<IUIListSorter> pSorter;
};

class SUIListHeader : public CTRefCount<IUIListRow> {
public:
    static constexpr uint8_t CHUNK_ENTRIES = 1;
    static constexpr uint8_t CHUNK_USER_DATA = 2;
    // Inside the entries' chunk, one per column; inside that, the cell and
    // the sorter as object references.
    static constexpr uint8_t CHUNK_ENTRY = 1;
    static constexpr uint8_t CHUNK_ENTRY_CELL = 1;
    static constexpr uint8_t CHUNK_ENTRY_SORTER = 2;

    int Serialize(IStructureSaver* saver) override;
    int GetCellCount() override { return static_cast<int>(vEntries.size()); }
    IUIElement* GetCell(int column) override;
    void SetUserData(int data) override { nUserData = data; }
    int GetUserData() override { return nUserData; }

    // The entries alone, in the current chunk: the list stores them inside
    // its own form.
    void SerializeEntries(IStructureSaver* saver);
    // Null out of range.
    SUIListHeaderEntry* GetEntry(int column);

    std::vector<SUIListHeaderEntry> vEntries;
    int32_t nUserData = 0;

protected:
    void ClearContents() override;
};
