#pragma once
// One entry of the files inspector (IFilesInspector): it is shown every file
// name of the storage the inspector walks, and keeps what it needs of them.

#include <string>

#include "base/RefCount.h"

class IFilesInspectorEntry : public IRefCount {
public:
    // A stream's storage-relative name, as the storage reports it.
    virtual void OnFile(const std::string& name) = 0;
    // Forgets what the entry kept of earlier walks; its settings stay.
    virtual void Clear() = 0;

protected:
    ~IFilesInspectorEntry() = default;
};
