#pragma once
// A list as the interface-screens module meets it: made by the common
// factory, read from a screen file whose columns name two cell templates
// that the test writes into a main storage in memory, and reporting to a
// recording parent. The selection's texture has no size, so its tiles are
// the rectangles the screen file gives.
//
// The standard list covers (100, 50) to (400, 250): rows of 30 points
// (the taller template, 24, and 3 above and below) under a header band of
// 4 + 20, 6 points of top space, and the scroll bar of 16 points at the
// right edge. Its columns are a name (text sorter, 120 wide), a score
// (number sorter, 80 wide) and a note (no sorter, 60 wide).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIListControl.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"
#include "ui/window/InputCodes.h"

constexpr int LIST_ID = 50;
constexpr const char* NAME_CELL = "cells\\name";
constexpr const char* SCORE_CELL = "cells\\score";
constexpr int NAME_CELL_ID = 100;
constexpr int SCORE_CELL_ID = 101;
constexpr int ROW_HEIGHT = 30;
constexpr int NAME_COLUMN = 0;
constexpr int SCORE_COLUMN = 1;
constexpr int NOTE_COLUMN = 2;
// Where the standard list's rows show: below the header band, above the
// bottom's top space.
constexpr float BAND_TOP = 74;
constexpr float BAND_BOTTOM = 244;

inline std::string Attribute(const char* name, int value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// A window element of a screen file; `tag` is "item" inside a list and
// "Element" in a template.
inline std::string WindowElement(const char* tag, int classID, int id, float width, float height,
                                 const std::string& keys = "", int states = 1) {
    std::string text = std::string("<") + tag + Attribute("ClassTypeID", classID) +
                       Attribute("ElementID", id) + keys + "><WindowSize x=\"" + std::to_string(width) +
                       "\" y=\"" + std::to_string(height) + "\"/><States>";
    for (int i = 0; i < states; ++i)
        text += "<item><AppearanceNormal/></item>";
    return text + "</States></" + tag + ">";
}

inline std::string TemplateFile(const std::string& element) { return "<base>" + element + "</base>"; }

// A standing scroll bar at the list's right edge, its slider reaching from
// -10 to 100 and stepping 7 per key.
inline std::string ScrollBarItem(int id = 1) {
    return "<item" + Attribute("ClassTypeID", CLASS_ID_UI_SCROLL_BAR) + Attribute("ElementID", id) +
           Attribute("PositionFlag", 0x13) + Attribute("ButtonStep", 3) +
           "><WindowSize x=\"16\" y=\"100\"/><Children>" +
           WindowElement("item", CLASS_ID_UI_BUTTON, 1, 16, 10) +
           WindowElement("item", CLASS_ID_UI_BUTTON, 2, 16, 10) +
           WindowElement("item", CLASS_ID_UI_SLIDER, 3, 16, 20,
                         Attribute("Min", -10) + Attribute("Max", 100) + Attribute("Position", 0) +
                             Attribute("KeyStep", 7) + Attribute("Elevator_Width", 10) +
                             Attribute("Vertical", 1)) +
           "</Children></item>";
}

// A header cell of three states, as the sort shows them.
inline std::string HeaderCellItem(int id) {
    return WindowElement("item", CLASS_ID_UI_BUTTON, id, 1, 1, "", 3);
}

inline std::string Column(int width, const char* fileName, int sorter) {
    return "<item" + Attribute("Width", width) + Attribute("Sorter", sorter) + "><FileName>" + fileName +
           "</FileName></item>";
}

// The parts of a list's screen file, the standard list's by default.
struct SListFile {
    std::string keys = Attribute("LeftSpace", 10) + Attribute("TopSpace", 6) +
                       Attribute("HeaderTopSpace", 4) + Attribute("HeaderSize", 20) +
                       Attribute("HSubSpace", 2) + Attribute("VSubSpace", 3);
    std::string place = "<WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"300\" y=\"200\"/>";
    std::string children = ScrollBarItem() + HeaderCellItem(10) + HeaderCellItem(11);
    std::string columns = Column(120, NAME_CELL, 1) + Column(80, SCORE_CELL, 2) + Column(60, NAME_CELL, 0);
    std::string selection =
        "<Selection_Texture>ui\\empty</Selection_Texture>"
        "<SelTileRects><item><rect x1=\"0\" y1=\"0\" x2=\"200\" y2=\"30\"/></item>"
        "</SelTileRects>";

    std::string Text() const {
        return "<base" + Attribute("ElementID", LIST_ID) + keys + ">" + place + "<Children>" + children +
               "</Children><ColumnProps>" + columns + "</ColumnProps>" + selection + "</base>";
    }
};

// A row's texts and word.
struct SRowData {
    std::wstring name;
    std::wstring score;
    int userData;
};

inline IUIScrollBar* ScrollBarOf(IUIListControl* list) {
    return dynamic_cast<IUIScrollBar*>(list->GetChild(1));
}

// The texts of state 0 of the column's cells, top row first.
inline std::vector<std::wstring> ColumnTexts(IUIListControl* list, int column) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < list->GetRowCount(); ++i) {
        IUIElement* cell = list->GetRow(i)->GetCell(column);
        texts.emplace_back(cell != nullptr ? cell->GetStateText(0) : L"(none)");
    }
    return texts;
}

inline std::vector<int> UserData(IUIListControl* list) {
    std::vector<int> words;
    for (int i = 0; i < list->GetRowCount(); ++i)
        words.push_back(list->GetRow(i)->GetUserData());
    return words;
}

class CListFixture : public CWindowFixture {
protected:
    CListFixture() {
        AddUIModuleClasses();
        pFactory = GetKavioBinding().pSLS->GetFactory();
        AddFile(NAME_CELL, TemplateFile(WindowElement("Element", CLASS_ID_UI_STATIC, NAME_CELL_ID, 50, 18)));
        AddFile(SCORE_CELL,
                TemplateFile(WindowElement("Element", CLASS_ID_UI_BUTTON, SCORE_CELL_ID, 40, 24)));
    }

    // `name` without ".xml", as a column names it.
    void AddFile(const std::string& name, const std::string& text) {
        CRefPtr<IDataStream> stream =
            pStorage->CreateStream((name + ".xml").c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        stream->Write(text.data(), static_cast<int>(text.size()));
    }

    // A new list made by the common factory, held by the test.
    IUIListControl* NewList() {
        IUIListControl* list = CreateCommonObject<IUIListControl>(CLASS_ID_UI_LIST);
        if (list != nullptr)
            vHeld.emplace_back(list);
        return list;
    }
    // Read from the screen file, reporting to `pParent`, placed on the screen.
    IUIListControl* ReadList(const std::string& file = SListFile().Text()) {
        IUIListControl* list = NewList();
        if (list == nullptr)
            return nullptr;
        ReadTree(file, [&](IDataTree* tree) { list->SerializeTree(tree); });
        list->SetParent(pParent);
        list->Reposition(&SCREEN);
        return list;
    }
    // Appends the rows with their texts, then lays the list out.
    static void Fill(IUIListControl* list, const std::vector<SRowData>& rows) {
        for (const SRowData& row : rows) {
            list->AddRow(row.userData);
            IUIListRow* added = list->GetRow(list->GetRowCount() - 1);
            ASSERT_NE(added, nullptr);
            if (IUIElement* cell = added->GetCell(NAME_COLUMN))
                cell->SetStateText(0, row.name.c_str());
            if (IUIElement* cell = added->GetCell(SCORE_COLUMN))
                cell->SetStateText(0, row.score.c_str());
        }
        list->UpdateList();
    }
    // `count` rows named "row 0", "row 1", ... with user data 0, 1, ...
    static void FillNumbered(IUIListControl* list, int count) {
        std::vector<SRowData> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back({L"row " + std::to_wstring(i), std::to_wstring(i), i});
        Fill(list, rows);
    }
    // The list's own reports to its parent since the last call, as
    // {code, sender, parameter}.
    std::vector<std::vector<int>> Reports() {
        std::vector<std::vector<int>> reports;
        for (const SUIMessage& message : pParent->vMessages) {
            if (message.code == UI_NOTIFY_LIST_SELECTION || message.code == UI_NOTIFY_LIST_HOVER ||
                message.code == UI_NOTIFY_LIST_SORTED)
                reports.push_back({message.code, message.param1, message.param2});
        }
        pParent->vMessages.clear();
        return reports;
    }
    static int ScrollPosition(IUIListControl* list) {
        IUIScrollBar* bar = ScrollBarOf(list);
        return bar != nullptr ? bar->GetPosition() : -1;
    }

    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};
