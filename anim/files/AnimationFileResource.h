#pragma once
// The common part of the animation module's file resources: a list read from
// a structure-saver chunk file of the main data storage, named by the
// resource's name followed by the value of its kind's extension variable, or
// from a saved game, where the list travels with the resource.
//
// File: chunk 127 the kind's signature (a sprites pack carries one, the
// other kinds nothing or 0), chunk 1 the data. Data, also in saved games:
// chunk 1 the list.

#include <cstdint>
#include <string>

#include "base/RefCount.h"
#include "base/share/ISharedResource.h"
#include "kavio/IStructureSaver.h"

class CAnimationFileResource : public CTRefCount<ISharedResource> {
public:
    // Reading keeps the list when the data holds none, and also when it is
    // damaged. Returns 0.
    int Serialize(IStructureSaver* saver) override;
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // The flag is not used. True also for a file without data, which keeps
    // the list. False, with the list as it was, when the file is missing or
    // cut short, carries another kind's signature, or is damaged.
    bool Load(int flag) override;
    // The list stays until the resource is emptied, reloaded or destroyed.
    void Unload() override {}

protected:
    // Empties the name; the kinds empty their lists.
    void ClearContents() override { sName.clear(); }

    virtual const char* GetExtensionVariable() const = 0;
    // Chunk 127 of a file of the kind; 0 when the chunk is missing.
    virtual int32_t GetSignature() const = 0;
    // Inside the list's chunk. False, with the list as it was, when a count
    // is below 0 or past the bytes of its chunk, or the data contradicts
    // itself.
    virtual bool ReadList(IStructureSaver* saver) = 0;
    virtual void WriteList(IStructureSaver* saver) = 0;

private:
    bool ReadData(IStructureSaver* saver);

    std::string sName;
};
