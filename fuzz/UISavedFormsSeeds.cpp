// Writes the starting corpus of the UI saved-forms fuzz target into the
// folder given as the only argument: every class of the interface module
// saved as a new object, and a dialog holding a static, a button and a
// dialog of its own with a button, saved with its children as object
// references. The objects are made by identifier and set up through their
// interfaces only, as another module would.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/UISavedForms.h"
#include "tests/support/SaverTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIContainer.h"
#include "ui/IUIDialog.h"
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
    return 0;
}
