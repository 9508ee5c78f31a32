// Writes the starting corpus of the text-manager fuzz target into the folder
// given as the only argument: a text table and a saved game's chunks of
// strings and dialogs.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/shell/text/TextManager.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/SaverTestSupport.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::string table = Utf16File(L"  Key # a text\r\nA#\u0416\U0001F600\r\nno separator\nb#last");
    WriteSeed(folder, "table.txt", table);

    CMainStorage storage(EStorageKind::MEMORY);
    storage.Write("table.txt", table);
    storage.Write("dialog.txt", Utf16File(L"a dialog\nof two lines"));
    CRefPtr<CTextManager> manager = new CTextManager;
    manager->Init();
    manager->LoadTextTable("table.txt");
    manager->GetText("dialog");
    WriteSeed(folder, "saved-texts",
              Save([&](IStructureSaver* saver) { manager->Serialize(saver); }, &TextFactory()));
    return 0;
}
