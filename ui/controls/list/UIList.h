#pragma once
// The multi-column list. Each column names a cell template file; every row
// gets one cell window per column, made from the template and kept both by
// the row and, as a child, by the list, which lays the cells out, clips
// them to the rows' band and hides those scrolled away. The header cells
// (children 10, 11, ...) sort the rows by their column when clicked; the
// scroll bar (child 1) scrolls them; the selected row is drawn over a
// textured highlight. The parent hears of the selection, of the row under
// the mouse and of each sort by a click.
//
// A column whose template cannot be made leaves empty places in its rows;
// the layout, the focus and the drawing pass over them and a sorter reads
// them as empty text.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/RefCount.h"
#include "ui/IUIListControl.h"
#include "ui/IUIScrollBar.h"
#include "ui/controls/list/UIListRows.h"
#include "ui/window/MultipleWindow.h"
#include "ui/window/UISubRect.h"

class IGFXTexture;

// One column: its width in screen points, the cell template's file name
// without ".xml" and its sorter kind (LIST_SORTER_*, any other for none).
struct SColumnProperties {
    static constexpr uint8_t CHUNK_WIDTH = 1;
    static constexpr uint8_t CHUNK_FILE_NAME = 2;
    static constexpr uint8_t CHUNK_SORTER = 3;

    int SerializeTree(IDataTree* tree);
    int Serialize(IStructureSaver* saver);

    int32_t width = 0;
    std::string fileName;
    int32_t sorter = 0;
};

class CUIList : public CMultipleWindow {
public:
    // Chunks of the saved form; the scroll bar comes last.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_LEFT_SPACE = 3;
    static constexpr uint8_t CHUNK_TOP_SPACE = 4;
    static constexpr uint8_t CHUNK_ROW_HEIGHT = 5;
    static constexpr uint8_t CHUNK_H_SUB_SPACE = 6;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 7;
    static constexpr uint8_t CHUNK_LEFT_SB = 8;
    static constexpr uint8_t CHUNK_SB_VISIBLE = 9;
    static constexpr uint8_t CHUNK_SB_WIDTH = 10;
    static constexpr uint8_t CHUNK_SELECTION_TEXTURE = 11;
    static constexpr uint8_t CHUNK_SELECTION_TILES = 12;
    static constexpr uint8_t CHUNK_SCROLL_BAR = 13;
    static constexpr uint8_t CHUNK_HEADER_SIZE = 14;
    static constexpr uint8_t CHUNK_HEADER = 15;
    static constexpr uint8_t CHUNK_ROWS = 16;
    static constexpr uint8_t CHUNK_COLUMNS = 17;
    static constexpr uint8_t CHUNK_SELECTED_ROW = 18;
    static constexpr uint8_t CHUNK_SORT_COLUMN = 19;
    static constexpr uint8_t CHUNK_ASCENDING = 20;
    static constexpr uint8_t CHUNK_HEADER_TOP_SPACE = 21;

    static constexpr int SCROLL_BAR_ID = 1;
    // The scroll bar's slider, whose reports also move the rows.
    static constexpr int SCROLL_SLIDER_ID = 3;
    static constexpr int FIRST_HEADER_CELL_ID = 10;
    static constexpr int NO_ROW = -1;
    static constexpr int NO_COLUMN = -1;
    static constexpr int HEADER_ROW = -1;

    CUIList();
    CUIList& operator=(CUIList&&) = default;

    // The container's keys, then the list's; reading also reads the
    // selection's texture and tiles, which are never written, pairs the
    // columns with header cells, finds the scroll bar and measures the rows
    // from the templates.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    // Unlinks its rows first: a row another holder keeps outlives the list.
    ~CUIList() override;
    // Places the scroll bar and the header cells, then the list and all
    // its children.
    void Reposition(const CTRect<float>* parent) override;
    // The window, the selection's highlight in one batch, the children.
    void Visit(IUIVisitor* visitor) override;
    // The hover report for a row under the point.
    bool OnMouseOver(const CVec2* point) override;
    // A click on a row selects it.
    bool OnButtonDown(const CVec2* point, int buttons) override;
    // Scrolls by "MouseWheelMul" per notch.
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;
    // Up and Down move the selection.
    bool OnKey(int character, int key, bool down, int flags) override;
    // The step messages, header clicks and scroll reports.
    int ProcessMessage(SUIMessage* message) override;

    int GetRowCount() const { return static_cast<int>(vRows.size()); }
    void AddRow(int userData);
    void RemoveRow(int row);
    IUIListRow* GetRow(int row);
    int FindRow(int userData) const;
    void SelectRow(int row);
    int GetSelectedRow() const { return nSelectedRow; }
    void UpdateList();
    void SetColumnSorter(int column, IUIListSorter* sorter);
    bool SortByColumn(int column, int mode);
    bool ReSort();
    // A row of this list read from a saved game after the list: it keeps
    // the cells it names that are the list's children.
    void TakeReadRow(SUIListRow& row);

protected:
    COwnerPtr<IUIScrollBar> pScrollBar;
    int nLeftSpace = 10;
    int nTopSpace = 5;
    int nHeaderTopSpace = 0;
    int nRowHeight = 30;
    int nHSubSpace = 2;
    int nVSubSpace = 2;
    bool bLeftSB = false;
    bool bSBVisible = true;
    int nHeaderSize = 0;
    int nSBWidth = 30;
    int nSelectedRow = NO_ROW;
    int nSortColumn = NO_COLUMN;
    bool bAscending = false;
    // Held, not embedded: callers may take references to it.
    COwnerPtr<SUIListHeader> pHeader;
    // Before the rows: assigning the list anew unlinks them before they go.
    CUIListRowLinks oRowLinks{&vRows};
    std::vector<COwnerPtr<SUIListRow>> vRows;
    // While a saved game is read: the children, so that a cell is checked
    // in one step, those a row took as a cell, and how many of the rows are
    // still to be read.
    std::unordered_set<const IUIElement*> mSavedChildren;
    std::unordered_set<const IUIElement*> mPlacedCells;
    size_t nRowsToRead = 0;
    std::vector<SColumnProperties> vColumns;
    // Relative to the selected row's top-left corner.
    std::vector<SUISubRect> vSelectionTiles;
    CRefPtr<IGFXTexture> pSelectionTexture;

private:
    // A new cell from the column's template, added as a child; null when
    // the template cannot be read or names no window.
    IUIElement* CreateCell(const SColumnProperties& column);
    // After a screen file: the header's cells, the scroll bar and the row
    // height from the templates.
    void ConnectAfterReading();
    void MeasureRows();
    // Each column's sorter kind becomes its header entry's sorter.
    void CreateSorters();
    // The header gets one entry per column, its cell the child 10 + column.
    void FindHeaderCells();
    void FindScrollBar();

    void UpdateScrollRange();
    void LayoutRows();
    void MakeSelectionVisible();
    // The height the rows show in.
    float VisibleHeight() const;
    int ScrollPosition();
    bool IsScrollBarShown();

    // The old row's cells lose the focus; the new one is shown and reported.
    void ChangeSelection(int row);
    void SetRowFocus(int row, bool focus);
    void ReportSelection();
    // The row under the point; none in the header band or outside the rows.
    bool RowAtPoint(const CVec2& point, int& row);
    // Up (-1) or Down (+1); false at either end or without a selection.
    bool MoveSelection(int step);
    bool IsScrollBarFocused();
    IUIElement* HeaderCell(int column);
    // Puts the rows in the sorter's order, keeping ties as they were.
    void SortRows(IUIListSorter* sorter, int column);
    // The cells' band: rows are clipped to it.
    CTRect<float> CellClipRect() const;

    // The highlight's tiles under the selected row, in one batch.
    void DrawSelection(IUIVisitor* visitor);

    void SerializeColumns(IDataTree* tree);
    void SerializeRows(IStructureSaver* saver);
    void SerializeHeader(IStructureSaver* saver);
    // The row's cells become those it names that are children and no row
    // took yet; the others are never held.
    void KeepNamedCells(SUIListRow& row);
    // After the rows are read: the children and the cells taken go.
    void ForgetSavedChildren();
    // After a saved game: a cell or header cell that is not a child of the
    // list (the list itself or a window that holds it, in a damaged save)
    // is dropped, so the layout never moves a window outside the list.
    void DropForeignCells();
    // After a saved game: the selection and the sort column kept within
    // the rows and the columns.
    void CheckSavedIndices();
};
