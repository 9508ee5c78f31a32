#pragma once
// The files inspector tells which files of a kind the data holds without a
// walk of the storage each time a screen needs a list. It holds named
// entries; one walk over a storage (InspectStorage) shows every stream's name
// to every entry, in the order the entries were added. The program sets up
// its lists at start-up and walks the main storage once; a mod change clears
// the lists and walks the new storage.

#include <string>

#include "base/RefCount.h"

class IDataStorage;
class IFilesInspectorEntry;

class IFilesInspector : public IRefCount {
public:
    // Takes an owning reference and appends the entry; false (the entry not
    // taken) for a null entry or a name already present.
    virtual bool AddEntry(const std::string& name, IFilesInspectorEntry* entry) = 0;
    // Releases the entry of that name; false when there is none.
    virtual bool RemoveEntry(const std::string& name) = 0;
    // No reference is added; null for an unknown name. Names compare exactly.
    virtual IFilesInspectorEntry* GetEntry(const std::string& name) = 0;
    // Shows every stream name of the storage to every entry; folders are
    // skipped. A second walk without ClearEntries collects every name again.
    virtual bool InspectStorage(IDataStorage* storage) = 0;
    // Clears every entry's collected names; the entries stay.
    virtual void ClearEntries() = 0;

protected:
    ~IFilesInspector() = default;
};
