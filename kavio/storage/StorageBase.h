#pragma once
// The answers of a storage to the operations it does not support: it creates
// no streams, neither deletes nor renames elements, and has no layers. Each
// storage overrides what it does support.

#include "base/RefCount.h"
#include "kavio/IDataStorage.h"

class CStorageBase : public CTRefCount<IDataStorage> {
public:
    IDataStream* CreateStream(const char* /*name*/, int /*mode*/) override { return nullptr; }
    bool DestroyElement(const char* /*name*/) override { return false; }
    bool RenameElement(const char* /*oldName*/, const char* /*newName*/) override { return false; }
    bool AddStorage(IDataStorage* /*storage*/, const char* /*name*/) override { return false; }
    bool RemoveStorage(const char* /*name*/) override { return false; }
};
