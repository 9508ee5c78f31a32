#pragma once
// The list's row records. A row owns one cell window per column, which are
// also the list's children; the header pairs each column's header cell with
// the column's sorter. Both are saved games' objects in their own right:
// the module that fills a list may keep and store them.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/RefCount.h"
#include "ui/IUIContainer.h"
#include "ui/IUIListRow.h"
#include "ui/IUIListSorter.h"

class IStructureSaver;

class SUIListRow : public CTRefCount<IUIListRow> {
public:
    static constexpr uint8_t CHUNK_CELLS = 1;
    static constexpr uint8_t CHUNK_USER_DATA = 2;

    int Serialize(IStructureSaver* saver) override;
    int GetCellCount() override;
    IUIElement* GetCell(int column) override;
    void SetUserData(int data) override { nUserData = data; }
    int GetUserData() override { return nUserData; }

    // Index = column; null where the column's template could not be made.
    std::vector<COwnerPtr<IUIElement>> vCells;
    int32_t nUserData = 0;
    // The list that holds the row, set when it takes the row and cleared
    // when it lets go (removing the row, being emptied or going), so it
    // needs no reference of its own: one that owned would keep both alive
    // for ever, and one counted from each of thousands of rows would
    // overflow the list's count.
    IUIContainer* pList = nullptr;
    // The cells a saved game names, from the row's reading until its list
    // keeps those that are its children; a row no list takes (one a module
    // saved on its own) goes on naming them. Naming holds nothing: a row
    // naming an ancestor of its list would own the list and itself through
    // it, and letting go of a held ancestor could empty it.
    std::optional<std::vector<CRefPtr<IUIElement>>> oNamedCells;

protected:
    void ClearContents() override;
};

// Takes the rows' links to their list off when the list that sits on them
// is assigned anew (emptied by its last owner), before it lets them go: a
// row some module still holds no longer names a list that left it.
class CUIListRowLinks {
public:
    explicit CUIListRowLinks(const std::vector<COwnerPtr<SUIListRow>>* rows) : vListRows(rows) {}
    CUIListRowLinks(const CUIListRowLinks&) = delete;
    // The rows watched stay those of the list this sits in.
    CUIListRowLinks& operator=(CUIListRowLinks&& /*other*/) noexcept;
    // The links of the rows watched, cleared.
    void Unlink() const;

private:
    const std::vector<COwnerPtr<SUIListRow>>* vListRows;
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
