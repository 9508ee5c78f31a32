// Writes the starting corpus of the text-manager fuzz target into the folder
// given as the only argument: a text table, a saved game's chunks of
// strings and dialogs, and a dialogs' chunk naming one dialog more often than
// a saved game may.

#include <string>

#include "base/SavedStrings.h"
#include "fuzz/FuzzSupport.h"
#include "game/shell/IText.h"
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

    // One dialog under one name more than its count word may take owners
    // from a file, short of what the program keeps free.
    CRefPtr<IRefCount> dialog = TextFactory().CreateObject(CLASS_ID_TEXT_DIALOG);
    WriteSeed(folder, "one-dialog-many-names",
              Save(
                  [&](IStructureSaver* saver) {
                      saver->StartChunk(CHUNK_TEXT_DIALOGS);
                      for (uint32_t i = 0; i <= REF_FIELD_MAX - REF_KEPT_FREE; ++i) {
                          std::string name = "dialog" + std::to_string(i);
                          SerializeStringChunk(saver, CHUNK_SHARE_NAME, name);
                          saver->StartChunk(CHUNK_SHARE_RESOURCE);
                          saver->StoreObject(dialog);
                          saver->FinishChunk();
                      }
                      saver->FinishChunk();
                  },
                  &TextFactory()));
    return 0;
}
