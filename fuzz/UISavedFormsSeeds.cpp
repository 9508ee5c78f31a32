// Writes the starting corpus of the UI saved-forms fuzz target into the
// folder given as the only argument: every class of the interface module
// saved as a new object, a dialog holding a static, a button and a dialog
// of its own with a button, saved with its children as object references,
// a filled list with its columns, rows, sorting header and selection, and a
// mini-map with markers, units, shoot areas and signals.
// The objects are made by identifier and set up through their interfaces
// only, as another module would; the list reads its screen file and its
// cell templates from the main storage in memory.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UISavedForms.h"
#include "kavio/IDataTree.h"
#include "tests/support/SaverTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIContainer.h"
#include "ui/IUIDialog.h"
#include "ui/IUIListControl.h"
#include "ui/IUIMiniMap.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"

namespace {

// The input that chooses the class and holds the object's saved form.
std::string SavedInput(int classID, IRefCount* object) {
    const std::vector<int>& ids = UIClassIDs();
    const auto index = static_cast<uint8_t>(std::find(ids.begin(), ids.end(), classID) - ids.begin());
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeWindowChunk(saver, object); }, WindowManagers().factory);
    return FuzzInput(index, std::string(bytes.begin(), bytes.end()));
}

// A window of the class, placed in its parent with a text of its own.
IUIElement* NewWindow(int classID, int elementID, CVec2 position, CVec2 size, const wchar_t* text) {
    IUIElement* window = CreateCommonObject<IUIElement>(classID);
    window->SetElementID(elementID);
    window->SetPlacement(&position, &size);
    window->SetStateText(-1, text);
    return window;
}

// Owned, since its children hold it.
COwnerPtr<IUIContainer> BuiltDialog() {
    COwnerPtr<IUIContainer> dialog = CreateCommonObject<IUIContainer>(CLASS_ID_UI_DIALOG);
    const CVec2 origin = {0, 0};
    const CVec2 screen = {800, 600};
    dialog->SetElementID(20);
    dialog->SetPlacement(&origin, &screen);
    dialog->AddChild(NewWindow(CLASS_ID_UI_STATIC, 21, {16, 24}, {160, 32}, L"A wooden crate"));
    auto* inner =
        static_cast<IUIContainer*>(NewWindow(CLASS_ID_UI_DIALOG, 22, {300, 200}, {200, 200}, L"Inner"));
    dialog->AddChild(inner);
    inner->AddChild(NewWindow(CLASS_ID_UI_BUTTON, 23, {50, 50}, {100, 20}, L"Inside"));
    dialog->AddChild(NewWindow(CLASS_ID_UI_BUTTON, 24, {780, 580}, {20, 20}, L"Press"));
    return dialog;
}

// A file of the main storage, as the game's data would hold it.
void AddStoredFile(const char* name, const std::string& text) {
    CRefPtr<IDataStream> stream =
        WindowManagers().pStorage->CreateStream(name, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    if (stream)
        stream->Write(text.data(), static_cast<int>(text.size()));
}

std::string Window(const char* tag, int classID, int id, int width, int height, const std::string& keys = "",
                   int states = 1) {
    std::string text =
        FormatString("<%s ClassTypeID=\"%d\" ElementID=\"%d\"%s><WindowSize x=\"%d\" y=\"%d\"/><States>", tag,
                     classID, id, keys.c_str(), width, height);
    for (int i = 0; i < states; ++i)
        text += "<item><AppearanceNormal/></item>";
    return text + "</States></" + tag + ">";
}

// A list of a name, a score and a note column under a header of three-state
// cells, with a standing scroll bar and a tiled highlight.
std::string ListScreenFile() {
    // Copied before the next formatting reuses the text.
    const std::string barStart =
        FormatString("<item ClassTypeID=\"%d\" ElementID=\"1\" PositionFlag=\"19\" ButtonStep=\"3\">",
                     CLASS_ID_UI_SCROLL_BAR);
    const std::string bar =
        barStart + "<WindowSize x=\"16\" y=\"200\"/><Children>" +
        Window("item", CLASS_ID_UI_BUTTON, 1, 16, 10) + Window("item", CLASS_ID_UI_BUTTON, 2, 16, 10) +
        Window("item", CLASS_ID_UI_SLIDER, 3, 16, 20, " Min=\"0\" Max=\"100\" Vertical=\"1\"") +
        "</Children></item>";
    return "<base ElementID=\"25\" HeaderSize=\"20\" HeaderTopSpace=\"4\" VSubSpace=\"3\">"
           "<WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"300\" y=\"200\"/><Children>" +
           bar + Window("item", CLASS_ID_UI_BUTTON, 10, 1, 1, "", 3) +
           Window("item", CLASS_ID_UI_BUTTON, 11, 1, 1, "", 3) +
           Window("item", CLASS_ID_UI_BUTTON, 12, 1, 1, "", 3) +
           "</Children><ColumnProps>"
           "<item Width=\"120\" Sorter=\"1\"><FileName>ui\\list_name</FileName></item>"
           "<item Width=\"80\" Sorter=\"2\"><FileName>ui\\list_score</FileName></item>"
           "<item Width=\"60\" Sorter=\"0\"><FileName>ui\\list_name</FileName></item></ColumnProps>"
           "<Selection_Texture>ui\\window</Selection_Texture><SelTileRects><item>"
           "<rect x1=\"0\" y1=\"0\" x2=\"200\" y2=\"30\"/><tile x=\"64\" y=\"30\"/>"
           "<map x1=\"0\" y1=\"0\" x2=\"64\" y2=\"30\"/></item></SelTileRects></base>";
}

// Owned, since its cells hold it.
COwnerPtr<IUIListControl> BuiltList() {
    AddStoredFile("ui\\list_name.xml",
                  "<base>" + Window("Element", CLASS_ID_UI_STATIC, 100, 50, 18) + "</base>");
    AddStoredFile("ui\\list_score.xml",
                  "<base>" + Window("Element", CLASS_ID_UI_BUTTON, 101, 40, 24) + "</base>");
    AddStoredFile("ui\\list.xml", ListScreenFile());
    COwnerPtr<IUIListControl> list = CreateCommonObject<IUIListControl>(CLASS_ID_UI_LIST);
    CRefPtr<IDataStream> stream = WindowManagers().pStorage->OpenStream("ui\\list.xml", STREAM_ACCESS_READ);
    if (!list || !stream)
        return nullptr;
    if (CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base"))
        list->SerializeTree(tree);
    const wchar_t* names[] = {L"Marauder", L"archer", L"Knight", L"catapult", L"Lancer"};
    const wchar_t* scores[] = {L"12", L"7.5", L"30", L"7.5", L"1e1"};
    for (int i = 0; i < 5; ++i) {
        list->AddRow(100 + i);
        IUIListRow* row = list->GetRow(i);
        for (int column = 0; column < 2; ++column) {
            if (IUIElement* cell = row->GetCell(column))
                cell->SetStateText(0, column == 0 ? names[i] : scores[i]);
        }
    }
    list->SetColumnSorter(2, CreateCommonObject<IUIListSorter>(CLASS_ID_UI_LIST_USER_DATA_SORTER));
    list->UpdateList();
    list->SortByColumn(1, LIST_SORT_ASCENDING);
    list->SelectRow(3);
    return list;
}

// Owned, as a screen owns its windows: a 64 x 32 map of three players with
// two markers, units, two groups of shoot areas and a circle and a polygon
// signal.
COwnerPtr<IUIMiniMap> BuiltMiniMap() {
    AddStoredFile("UI\\MiniMapMarkers.xml",
                  "<base><MiniMapMarkers><item><key>flag</key><data><Size x=\"64\" y=\"32\"/>"
                  "<Rect x1=\"8\" y1=\"4\" x2=\"24\" y2=\"20\"/></data></item></MiniMapMarkers>"
                  "<MiniMapMarkersTexture>ui\\window</MiniMapMarkersTexture></base>");
    COwnerPtr<IUIMiniMap> map = CreateCommonObject<IUIMiniMap>(CLASS_ID_UI_MINI_MAP);
    if (!map)
        return nullptr;
    const CVec2 position = {600, 400};
    const CVec2 size = {192, 192};
    map->SetPlacement(&position, &size);
    const CTRect<float> screen = {0, 0, 800, 600};
    map->Reposition(&screen);
    map->Init(64, 32, 3);
    // Drawn once, as a screen would, so that it takes its width, which
    // places the units and the overlay's figures.
    map->Draw(FindSingleton<IGFX>(SINGLETON_GFX));
    const std::string flag = "flag";
    const float places[][2] = {{0.25f, 0.5f}, {900.0f, 400.0f}};
    const int start = 100;
    const int life = 5000;
    // The marker file was read: the description is there.
    if (map->AddMarker(&flag, places[0], 1, 7, &start, &life, true) != 7 ||
        map->AddMarker(&flag, places[1], 0, 8, &start, &life, false) != 8)
        return nullptr;
    const SMiniMapUnit units[] = {{10, 20, 12.5f, 0}, {40, 5, 0.0f, 2}};
    map->SetUnits(units, 2);
    SShootAreas areas[2];
    areas[0].areas = {{0, 500.0f, 600.0f, {0.0f, 0.0f}, 300.0f, 0, 16384},
                      {1, 800.0f, 200.0f, {1.0f, 2.0f}, 150.0f, 9, 9}};
    areas[1].areas = {{3, 1200.0f, 900.0f, {0.0f, 0.0f}, 450.0f, 32768, 49152}};
    map->SetShootAreas(areas, 2);
    const int duration = 2000;
    map->AddSignal(places[0], 200.0f, MINI_MAP_SIGNAL_CIRCLE + MINI_MAP_SIGNAL_PULSES, 0xF0F0, &start,
                   &duration, true, 0);
    map->AddSignal(places[1], 24.0f, MINI_MAP_SIGNAL_POLYGON_BACKWARD + MINI_MAP_SIGNAL_SHRINKS, 0xFF00,
                   &start, &duration, false, MiniMapSignalShape(5, 3));
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    for (int classID : UIClassIDs()) {
        COwnerPtr<IRefCount> object = WindowManagers().factory->CreateObject(classID);
        if (!object)
            return 1;
        WriteSeed(folder, FormatString("%08x-new", classID), SavedInput(classID, object));
    }
    COwnerPtr<IUIContainer> dialog = BuiltDialog();
    WriteSeed(folder, "dialog-with-children", SavedInput(CLASS_ID_UI_DIALOG, dialog));
    COwnerPtr<IUIListControl> list = BuiltList();
    // The templates were read: the rows have their cells.
    if (!list || list->GetRowCount() != 5 || list->GetRow(0)->GetCell(1) == nullptr)
        return 1;
    WriteSeed(folder, "list-with-rows", SavedInput(CLASS_ID_UI_LIST, list));
    COwnerPtr<IUIMiniMap> map = BuiltMiniMap();
    if (!map)
        return 1;
    WriteSeed(folder, "filled-mini-map", SavedInput(CLASS_ID_UI_MINI_MAP, map));
    return 0;
}
