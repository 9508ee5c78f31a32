// The list's rows: adding them with their cells, removing them, finding
// and selecting them, and the reports of the selection.

#include "ui/controls/list/UIList.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/ElementLists.h"

namespace {

constexpr char TEMPLATE_EXTENSION[] = ".xml";
constexpr char TEMPLATE_ROOT[] = "base";
constexpr char TEMPLATE_ELEMENT[] = "Element";
constexpr float LIST_MOUSE_WHEEL_MUL = 125.0f / 24.0f;

// Marks a template as being read for its lifetime. A template holding a
// list whose column names that template again, directly or through
// others, would otherwise be read without end.
class CTemplateReading {
public:
    explicit CTemplateReading(const std::string& fileName) : sName(fileName) {
        // Storages may find a name in any case.
        ToLower(sName);
        bNested = std::find(Reading().begin(), Reading().end(), sName) != Reading().end();
        if (!bNested)
            Reading().push_back(sName);
    }
    ~CTemplateReading() {
        if (!bNested)
            Reading().pop_back();
    }
    CTemplateReading(const CTemplateReading&) = delete;
    CTemplateReading& operator=(const CTemplateReading&) = delete;

    // Whether the template is already being read further out.
    bool IsNested() const { return bNested; }

private:
    static std::vector<std::string>& Reading() {
        static std::vector<std::string> names;
        return names;
    }
    std::string sName;
    bool bNested = false;
};

CRefPtr<IDataTree> OpenTemplate(const std::string& fileName) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    if (storage == nullptr || system == nullptr)
        return nullptr;
    CRefPtr<IDataStream> stream =
        storage->OpenStream((fileName + TEMPLATE_EXTENSION).c_str(), STREAM_ACCESS_READ);
    return stream ? system->CreateDataTreeXML(stream, DTM_READ, TEMPLATE_ROOT) : nullptr;
}

}  // namespace

CUIList::CUIList() : pHeader(new SUIListHeader) { fMouseWheelMul = LIST_MOUSE_WHEEL_MUL; }

CUIList::~CUIList() { oRowLinks.Unlink(); }

IUIElement* CUIList::CreateCell(const SColumnProperties& column) {
    const CTemplateReading reading(column.fileName);
    if (reading.IsNested()) {
        DebugTrace("List: the cell template \"%s%s\" holds itself\n", column.fileName.c_str(),
                   TEMPLATE_EXTENSION);
        return nullptr;
    }
    CRefPtr<IDataTree> tree = OpenTemplate(column.fileName);
    if (!tree)
        return nullptr;
    // Held until the template is read: a cell that fails half-way goes.
    COwnerPtr<IUIElement> cell;
    // A tree over a document that did not parse throws at its first chunk.
    try {
        if (tree->StartChunk(TEMPLATE_ELEMENT) != 1)
            return nullptr;
        int classID = NO_ELEMENT_CLASS;
        tree->DataChunkInt("ClassTypeID", &classID);
        if (classID == NO_ELEMENT_CLASS)
            tree->DataChunkInt("type", &classID);
        cell = CreateUIElement(classID);
        if (cell) {
            // A child from here on: the list's child list owns it.
            AddChild(cell);
            cell->SerializeTree(tree);
        }
        tree->FinishChunk();
    } catch (const _com_error&) {
        DebugTrace("List: the cell template \"%s%s\" cannot be read\n", column.fileName.c_str(),
                   TEMPLATE_EXTENSION);
        if (cell)
            RemoveChild(cell);
        return nullptr;
    }
    // The child list's reference stays.
    return cell;
}

void CUIList::AddRow(int userData) {
    COwnerPtr<SUIListRow> row = new SUIListRow;
    row->nUserData = userData;
    for (const SColumnProperties& column : vColumns)
        row->vCells.emplace_back(CreateCell(column));
    vRows.push_back(std::move(row));
}

void CUIList::RemoveRow(int row) {
    if (row < 0 || row >= GetRowCount())
        return;
    if (row == nSelectedRow) {
        SetRowFocus(row, false);
        nSelectedRow = NO_ROW;
    }
    if (nSelectedRow >= row)
        --nSelectedRow;
    // Held until the end: a cell that goes may call back into the list.
    const COwnerPtr<SUIListRow> removed = vRows[static_cast<size_t>(row)];
    for (const auto& cell : removed->vCells) {
        if (cell)
            RemoveChild(cell);
    }
    vRows.erase(vRows.begin() + row);
    removed->pList = nullptr;
    ReportSelection();
}

IUIListRow* CUIList::GetRow(int row) {
    if (row == HEADER_ROW)
        return pHeader;
    return row >= 0 && row < GetRowCount() ? vRows[static_cast<size_t>(row)].Get() : nullptr;
}

int CUIList::FindRow(int userData) const {
    for (size_t i = 0; i < vRows.size(); ++i) {
        if (vRows[i]->nUserData == userData)
            return static_cast<int>(i);
    }
    return NO_ROW;
}

void CUIList::SelectRow(int row) {
    if (static_cast<unsigned>(row) >= static_cast<unsigned>(GetRowCount()))
        return;
    nSelectedRow = row;
    MakeSelectionVisible();
}

void CUIList::ChangeSelection(int row) {
    SetRowFocus(nSelectedRow, false);
    nSelectedRow = row;
    MakeSelectionVisible();
    ReportSelection();
}

void CUIList::SetRowFocus(int row, bool focus) {
    if (row < 0 || row >= GetRowCount())
        return;
    // Held for the calls: a cell may change the rows.
    const COwnerPtr<SUIListRow> held = vRows[static_cast<size_t>(row)];
    for (const auto& cell : held->vCells) {
        if (cell)
            cell->SetFocus(focus);
    }
}

void CUIList::ReportSelection() { Notify(UI_NOTIFY_LIST_SELECTION, nSelectedRow); }
