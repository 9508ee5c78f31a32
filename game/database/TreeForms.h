#pragma once
// The XML forms the database's records share beside the standard value
// forms: a sequence as a container of "item" elements, a point or a vector as
// a chunk with the numbers "x", "y" (and "z"), and the named scalar forms that
// the map's records use as well.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ReadBudget.h"
#include "base/Vectors.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"

// Each entry goes through `serializeItem(tree, entry)` inside its item.
// Reading replaces the sequence by as many default entries as the container
// holds items, `maxItems` at the most (the first ones), each then filled; an
// absent container leaves it unchanged and gives false.
template <class T, std::invocable<IDataTree*, T&> F>
bool SerializeItems(IDataTree* tree, const char* name, std::vector<T>& items, F serializeItem,
                    size_t maxItems = SIZE_MAX) {
    if (!tree->StartContainerChunk(name))
        return false;
    if (tree->IsReading()) {
        const int count = tree->CountContainerElements(name);
        const size_t kept = std::min(count > 0 ? static_cast<size_t>(count) : 0, maxItems);
        CReadBudget::Charge(kept, sizeof(T));
        items.assign(kept, T{});
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (tree->StartContainerElement(static_cast<int>(i)))
            serializeItem(tree, items[i]);
    tree->FinishContainerChunk();
    return true;
}

// Records through their SerializeTree; numbers and strings under the empty name.
template <class T>
bool SerializeItems(IDataTree* tree, const char* name, std::vector<T>& items, size_t maxItems = SIZE_MAX) {
    return SerializeItems(
        tree, name, items,
        [](IDataTree* itemTree, T& item) {
            if constexpr (requires { item.SerializeTree(itemTree); })
                item.SerializeTree(itemTree);
            else
                SerializeChunk(itemTree, "", item);
        },
        maxItems);
}

inline void SerializeTreeVec2(IDataTree* tree, const char* name, CVec2& point) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", point.x);
    SerializeChunk(tree, "y", point.y);
    tree->FinishChunk();
}

inline void SerializeTreeVec3(IDataTree* tree, const char* name, CVec3& vector) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", vector.x);
    SerializeChunk(tree, "y", vector.y);
    SerializeChunk(tree, "z", vector.z);
    tree->FinishChunk();
}

// The names the database's records were written with.
inline void SerializePoint(IDataTree* tree, const char* name, CVec2& point) {
    SerializeTreeVec2(tree, name, point);
}
inline void SerializeVec3(IDataTree* tree, const char* name, CVec3& vector) {
    SerializeTreeVec3(tree, name, vector);
}

// An integer attribute; any non-zero value reads as true.
inline void SerializeTreeBool(IDataTree* tree, const char* name, bool& value) {
    SerializeChunk(tree, name, value);
}
// An integer attribute whose low 8 or 16 bits are kept when reading.
inline void SerializeTreeByte(IDataTree* tree, const char* name, uint8_t& value) {
    SerializeChunk(tree, name, value);
}
inline void SerializeTreeShort(IDataTree* tree, const char* name, uint16_t& value) {
    SerializeChunk(tree, name, value);
}
inline void SerializeTreeShort(IDataTree* tree, const char* name, int16_t& value) {
    SerializeChunk(tree, name, value);
}

// A container of items, each holding its string as its text; an item that
// cannot be entered reads as an empty string. Reading takes `maxItems` items
// at the most, the first ones.
inline void SerializeTreeStringVector(IDataTree* tree, const char* name, std::vector<std::string>& strings,
                                      size_t maxItems = SIZE_MAX) {
    SerializeItems(tree, name, strings, maxItems);
}

// A container of items, each holding its int as the attribute "data".
inline void SerializeTreeIntVector(IDataTree* tree, const char* name, std::vector<int>& values) {
    SerializeItems(tree, name, values);
}

// A container of items, each holding its float as the attribute "data".
inline void SerializeTreeFloatVector(IDataTree* tree, const char* name, std::vector<float>& values) {
    SerializeItems(tree, name, values);
}
