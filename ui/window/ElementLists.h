#pragma once
// Lists of windows in the two stored forms, shared by the containers' child
// lists and the combo box's items. In a data tree each window is an element
// of a container, with its class identifier in "ClassTypeID" ("type" in
// older files) before its own keys; in a saved game each is an occurrence of
// one chunk holding an object reference. Only windows are made or taken.

#include <cstdint>

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/WindowDepth.h"

constexpr int NO_ELEMENT_CLASS = -1;

// For each element of the current container: a new window of its class,
// handed to add(window), which takes it and answers true, before it reads
// its own keys; a window add refuses (false) is dropped unread. An element
// whose class cannot be made as a window is left out, and so is every
// element of a level past MAX_WINDOW_DEPTH (TakeTreeCut tells).
template <class Add>
void ReadElementTree(IDataTree* tree, int count, Add add) {
    // Counted before going down: a tree deep enough to end the stack is cut
    // where it passes the limit.
    const CTreeReadLevel level;
    if (level.IsTooDeep())
        return;
    for (int i = 0; i < count; ++i) {
        if (!tree->StartContainerElement(i))
            continue;
        int classID = NO_ELEMENT_CLASS;
        tree->DataChunkInt("ClassTypeID", &classID);
        if (classID == NO_ELEMENT_CLASS)
            tree->DataChunkInt("type", &classID);
        IUIElement* window = CreateUIElement(classID);
        if (window == nullptr)
            continue;
        if (!add(window)) {
            // Nobody holds it yet: the reference taken here is its last.
            const CRefPtr<IUIElement> dropped = window;
            continue;
        }
        window->SerializeTree(tree);
    }
}

// Writes one window as the element `index` of the current container; false
// when the element could not be started.
inline bool WriteElementTree(IDataTree* tree, int index, IUIElement* window) {
    if (!tree->StartContainerElement(index))
        return false;
    int classID = GetCommonClassID(window);
    tree->DataChunkInt("ClassTypeID", &classID);
    window->SerializeTree(tree);
    return true;
}

// For each occurrence of `id`: the window it references, handed to
// keep(window) when the common factory knows it as one.
template <class Keep>
void ReadElementReferences(IStructureSaver* saver, ChunkID id, Keep keep) {
    const int count = saver->CountChunks(id);
    for (int i = 0; i < count; ++i) {
        saver->SetChunkCounter(i + 1);
        if (!saver->StartChunk(id))
            continue;
        IUIElement* window = AsUIElement(saver->LoadObject());
        saver->FinishChunk();
        if (window != nullptr)
            keep(window);
    }
}

template <class List>
void WriteElementReferences(IStructureSaver* saver, ChunkID id, const List& windows) {
    for (const auto& window : windows) {
        saver->StartChunk(id);
        saver->StoreObject(window);
        saver->FinishChunk();
    }
}

// One window as an object reference in the current chunk: reading takes it
// only when the common factory knows it as a window, and its count word can
// take the holder's reference, else null.
template <class Holder>
void SerializeElementReference(IStructureSaver* saver, Holder& window) {
    if (!saver->IsReading()) {
        saver->StoreObject(window);
        return;
    }
    window = AdmitLoaded(saver, AsUIElement(saver->LoadObject()), Holder::KIND);
}

// A window held as `held` (through a narrower interface, say) as an object
// reference in its own chunk `id`: reading takes it as narrow(window)
// answers, null for a window of another kind. A missing chunk leaves it.
template <class Holder, class Narrow>
void SerializeElementChunk(IStructureSaver* saver, ChunkID id, Holder& held, Narrow narrow) {
    if (!saver->StartChunk(id))
        return;
    CRefPtr<IUIElement> window = held.Get();
    SerializeElementReference(saver, window);
    if (saver->IsReading())
        held = narrow(window);
    saver->FinishChunk();
}
