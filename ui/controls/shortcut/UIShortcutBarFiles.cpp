// Filling the bar: headers and items made from their description files,
// copies of one item, and text items sized to their text.

#include <string>
#include <utility>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "gfx/IGFXText.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "ui/controls/shortcut/UIShortcutBar.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/ElementLists.h"

namespace {

constexpr char DESCRIPTION_EXTENSION[] = ".xml";
constexpr char DESCRIPTION_ROOT[] = "base";
constexpr char DESCRIPTION_ELEMENT[] = "Element";

// The description's "Element" as a new window that has read its keys; null
// when the file does not open, does not parse or names no window class.
COwnerPtr<IUIElement> ReadDescription(const std::string& name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    if (storage == nullptr || system == nullptr)
        return nullptr;
    const std::string fileName = name + DESCRIPTION_EXTENSION;
    CRefPtr<IDataStream> stream = storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ);
    CRefPtr<IDataTree> tree =
        stream ? system->CreateDataTreeXML(stream, DTM_READ, DESCRIPTION_ROOT) : nullptr;
    if (!tree)
        return nullptr;
    // A tree over a document that did not parse throws at its first chunk.
    try {
        if (tree->StartChunk(DESCRIPTION_ELEMENT) != 1)
            return nullptr;
        int classID = NO_ELEMENT_CLASS;
        tree->DataChunkInt("ClassTypeID", &classID);
        if (classID == NO_ELEMENT_CLASS)
            tree->DataChunkInt("type", &classID);
        COwnerPtr<IUIElement> element = CreateUIElement(classID);
        if (element)
            element->SerializeTree(tree);
        tree->FinishChunk();
        return element;
    } catch (const _com_error&) {
        DebugTrace("Shortcut bar: the description \"%s\" cannot be read\n", fileName.c_str());
        return nullptr;
    }
}

}  // namespace

IUIElement* CUIShortcutBar::AddBar() {
    const COwnerPtr<IUIElement> header = ReadDescription(sBarFile);
    if (!header)
        return nullptr;
    SBar bar;
    bar.pHeader = header;
    vBars.push_back(std::move(bar));
    AddChild(header);
    // The child list's reference stays.
    return header;
}

IUIElement* CUIShortcutBar::AddItem() {
    if (vBars.empty())
        return nullptr;
    const COwnerPtr<IUIElement> item = ReadDescription(sItemFile);
    return AppendItem(item);
}

void CUIShortcutBar::AddItems(int count) {
    if (vBars.empty() || count <= 0)
        return;
    // Only its copies are shown; it goes at the end.
    const COwnerPtr<IUIElement> original = ReadDescription(sItemFile);
    if (!original)
        return;
    for (int i = 0; i < count; ++i) {
        const COwnerPtr<IUIElement> copy = original->Duplicate();
        // A class that does not copy itself gives no copy at all.
        if (!copy)
            return;
        AppendItem(copy);
    }
}

IUIElement* CUIShortcutBar::AddTextItem(const wchar_t* text) {
    if (vBars.empty())
        return nullptr;
    const COwnerPtr<IUIElement> item = ReadDescription(sTextFile);
    if (!item)
        return nullptr;
    FitToText(item, text != nullptr ? text : L"");
    return AppendItem(item);
}

IUIElement* CUIShortcutBar::AppendItem(IUIElement* item) {
    if (item == nullptr || vBars.empty())
        return nullptr;
    vBars.back().vItems.emplace_back(item);
    AddChild(item);
    return item;
}

void CUIShortcutBar::FitToText(IUIElement* item, const wchar_t* text) {
    const double width = static_cast<double>(oScreenRect.x2) - oScreenRect.x1 - nLeftSpace - nRightSpace -
                         2.0 * nItemLeftSpace - nSBWidth;
    item->SetStateText(0, text);
    // The new width lays out the text of every state.
    CVec2 size = {};
    item->GetPlacement(nullptr, &size, nullptr);
    size.x = static_cast<float>(width);
    item->SetPlacement(nullptr, &size);
    // The texts indent their first line as the bar's own do.
    if (auto* window = dynamic_cast<CSimpleWindow*>(item))
        window->EnableTextIndent(bRedLine);
    int height = 0;
    item->GetTextSize(0, nullptr, &height);
    size.y = static_cast<float>(height);
    item->SetPlacement(nullptr, &size);
}
