// Reads arbitrary bytes as the text manager's outside data: a text table, a
// dialog file, and a saved game's chunks of strings and dialogs in each
// serial mode.

#include <cstddef>
#include <cstdint>

#include "game/shell/text/TextManager.h"
#include "kavio/serial/StructureSaver2.h"
#include "tests/game/shell/text/TextFixture.h"
#include "tests/support/MemoryStreams.h"

namespace {

// Uses what was read, so that a damaged text shows.
void Use(CTextManager* manager) {
    for (const char* key : {"a", "key", "dialog"}) {
        if (IText* text = manager->GetString(key)) {
            [[maybe_unused]] const size_t length = std::wstring(text->GetText()).size();
            manager->GetTextName(text);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CMainStorage storage(EStorageKind::MEMORY);
    storage.Write("table.txt", bytes);
    storage.Write("dialog.txt", bytes);

    CRefPtr<CTextManager> manager = new CTextManager;
    manager->Init();
    manager->LoadTextTable("table.txt");
    Use(manager);
    for (int mode : {SHARE_SERIAL_LOAD, SHARE_SERIAL_KEEP_LOADED, SHARE_SERIAL_MERGE}) {
        manager->SetSerialMode(mode);
        manager->Serialize(CRefPtr<IStructureSaver>(
            new CStructureSaver2(MemoryStream(data, size), SSM_READ, nullptr, &TextFactory(), nullptr)));
        Use(manager);
    }
    manager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0);
    return 0;
}
