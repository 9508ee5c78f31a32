#pragma once
// What every shared resource of the animation module has: its name, the key
// in its manager's table, and a structure-saver file of the main data
// storage named by the name followed by the value of its kind's extension
// variable. The resource's data stays until it is replaced, emptied or
// destroyed.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "base/share/ISharedResource.h"
#include "kavio/IStructureSaver.h"

class CAnimationResource : public CTRefCount<ISharedResource> {
public:
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    void Unload() override {}

protected:
    // Empties the name; the kinds empty their data.
    void ClearContents() override { sName.clear(); }

    // A reading saver over the resource's file; null when the file is
    // missing, or cut short so that its data did not survive.
    CRefPtr<IStructureSaver> OpenFile(const char* extensionVariable) const;

private:
    std::string sName;
};
