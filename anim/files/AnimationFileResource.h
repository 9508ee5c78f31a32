#pragma once
// The common part of the sprite kinds of the animation module's resources: a
// list read from the resource's file, or from a saved game, where the list
// travels with the resource.
//
// File: chunk 127 the kind's signature (a sprites pack carries one, the
// other kinds nothing or 0), chunk 1 the data. Data, also in saved games:
// chunk 1 the list.

#include <cstdint>

#include "anim/files/AnimationResource.h"

class CAnimationFileResource : public CAnimationResource {
public:
    // Reading keeps the list when the data holds none, and also when it is
    // damaged. Returns 0.
    int Serialize(IStructureSaver* saver) override;
    // The flag is not used. True also for a file without data, which keeps
    // the list. False, with the list as it was, when the file is missing or
    // cut short, carries another kind's signature, or is damaged.
    bool Load(int flag) override;

protected:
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
};
