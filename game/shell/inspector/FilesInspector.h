#pragma once
// The program's files inspector: named entries in the order they were added,
// each held by an owning reference, shown the stream names of one storage
// walk after another. It saves its entries, names and contents with a game.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/shell/IFilesInspector.h"
#include "game/shell/IFilesInspectorEntry.h"

constexpr int CLASS_ID_FILES_INSPECTOR = 0x100101F4;

class CFilesInspector : public CTRefCount<IFilesInspector> {
public:
    bool AddEntry(const std::string& name, IFilesInspectorEntry* entry) override;
    bool RemoveEntry(const std::string& name) override;
    IFilesInspectorEntry* GetEntry(const std::string& name) override;
    // False, with nothing shown, for a null storage or one that cannot list.
    bool InspectStorage(IDataStorage* storage) override;
    void ClearEntries() override;
    // Entries are saved as object references and re-created through the
    // factory on loading; a loaded reference that is no inspector entry, or
    // a name already loaded, is dropped.
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override;

private:
    struct SEntry {
        std::string name;
        COwnerPtr<IFilesInspectorEntry> entry;
    };

    std::vector<SEntry>::iterator Find(const std::string& name);
    void SerializeEntry(IStructureSaver* saver, SEntry& entry);

    std::vector<SEntry> vEntries;
};
