#pragma once
// A reference to a shared object (a texture, a sample, an animation file) in
// its own chunk of a saved game, in the saver's object-reference form: the
// object itself is stored once in the saver's object table.
//
// A saved game may name one object from more places than its count word can
// count. Every reader that takes a reference to a loaded object passes it
// through AdmitLoaded first, so that a file never fills a count: a place
// past the bound is left without the object, and the saver counts it to say
// once, at the load's end, how many places it left so.

#include <algorithm>
#include <initializer_list>

#include "base/KavioBinding.h"
#include "base/RefCount.h"
#include "kavio/IStructureSaver.h"

// Admits `loaded`, an object that `saver` read, for a holder of `kind`
// (REF_ORDINARY or REF_OWNING): the object, or null when its count word
// cannot take one more reference of that kind from a file; the saver counts
// each place so refused.
template <class T>
T* AdmitLoaded(IStructureSaver* saver, T* loaded, int kind) {
    if (loaded == nullptr || HasRoomToRead(loaded, kind))
        return loaded;
    saver->NoteRefusedReference();
    return nullptr;
}

// Reading releases the held object and takes the loaded one only when the
// common factory knows it as one of `classIDs`, the classes of interface I,
// and it can take the reference: a damaged save never hands its holder an
// object of another kind. A missing chunk leaves the held object in place.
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
        held = known ? AdmitLoaded(saver, static_cast<I*>(loaded), CRefPtr<I>::KIND) : nullptr;
    }
    saver->FinishChunk();
}

// Holds a reference to the object inside chunk id, for plain (CRefPtr) and
// owning (COwnerPtr) holders alike. Reading replaces the held object by the
// stored one, null included; a stored object of another kind than the
// holder's is damage and reads as null rather than as a wrong object, and so
// does one that cannot take the holder's reference.
template <class T, int N, int ReleaseMask>
void SerializeObjectRef(IStructureSaver* saver, ChunkID id, CTRefHolder<T, N, ReleaseMask>& held) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        held.Assign(AdmitLoaded(saver, dynamic_cast<T*>(saver->LoadObject()), N));
    else
        saver->StoreObject(held.Get());
    saver->FinishChunk();
}
