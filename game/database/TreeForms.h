#pragma once
// The XML forms the database's records share beside the standard value
// forms: a sequence as a container of "item" elements, and a point or a
// vector as a chunk with the numbers "x", "y" (and "z").

#include <vector>

#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

// Each entry goes through `serializeItem(tree, entry)` inside its item.
// Reading replaces the sequence by as many default entries as the container
// holds items, each then filled; an absent container leaves it unchanged.
template <class T, class F>
void SerializeItems(IDataTree* tree, const char* name, std::vector<T>& items, F serializeItem) {
    if (!tree->StartContainerChunk(name))
        return;
    if (tree->IsReading()) {
        const int count = tree->CountContainerElements(name);
        items.assign(count > 0 ? static_cast<size_t>(count) : 0, T{});
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (tree->StartContainerElement(static_cast<int>(i)))
            serializeItem(tree, items[i]);
    tree->FinishContainerChunk();
}

// Records through their SerializeTree; numbers and strings under the empty name.
template <class T>
void SerializeItems(IDataTree* tree, const char* name, std::vector<T>& items) {
    SerializeItems(tree, name, items, [](IDataTree* itemTree, T& item) {
        if constexpr (requires { item.SerializeTree(itemTree); })
            item.SerializeTree(itemTree);
        else
            SerializeChunk(itemTree, "", item);
    });
}

inline void SerializePoint(IDataTree* tree, const char* name, CVec2& point) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", point.x);
    SerializeChunk(tree, "y", point.y);
    tree->FinishChunk();
}

inline void SerializeVec3(IDataTree* tree, const char* name, CVec3& vector) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", vector.x);
    SerializeChunk(tree, "y", vector.y);
    SerializeChunk(tree, "z", vector.z);
    tree->FinishChunk();
}
