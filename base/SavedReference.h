#pragma once
// A reference to a shared object (a texture, a sample, an animation file) in
// its own chunk of a saved game, in the saver's object-reference form: the
// object itself is stored once in the saver's object table.

#include <algorithm>
#include <initializer_list>

#include "base/KavioBinding.h"
#include "base/RefCount.h"
#include "kavio/IStructureSaver.h"

// Reading releases the held object and takes the loaded one only when the
// common factory knows it as one of `classIDs`, the classes of interface I:
// a damaged save never hands its holder an object of another kind. A missing
// chunk leaves the held object in place.
template <class I>
void SerializeSharedReference(IStructureSaver* saver, ChunkID id, CRefPtr<I>& held,
                              std::initializer_list<int> classIDs) {
    if (!saver->StartChunk(id))
        return;
    if (!saver->IsReading()) {
        saver->StoreObject(held);
    } else {
        IRefCount* loaded = saver->LoadObject();
        const int classID = GetCommonClassID(loaded);
        const bool known = std::find(classIDs.begin(), classIDs.end(), classID) != classIDs.end();
        held = known ? static_cast<I*>(loaded) : nullptr;
    }
    saver->FinishChunk();
}
