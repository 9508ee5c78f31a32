#pragma once
// One object reference in its own chunk, in the saver's object-reference form.

#include "base/RefCount.h"
#include "base/SavedReference.h"
#include "kavio/IStructureSaver.h"

// Reading replaces the held object only by an object of interface I that can
// take the reference: a save that lacks the reference, names an object of
// another kind or one named too often, leaves the held one in place rather
// than a null or a wrong object the holder relies on.
template <class I>
void SerializeObjectReference(IStructureSaver* saver, ChunkID id, CRefPtr<I>& held) {
    if (!saver->StartChunk(id))
        return;
    if (!saver->IsReading())
        saver->StoreObject(held);
    else if (I* loaded = AdmitLoaded(saver, dynamic_cast<I*>(saver->LoadObject()), REF_ORDINARY))
        held = loaded;
    saver->FinishChunk();
}
