#pragma once
// The XML forms of the map's records, through the data tree. The same call
// writes or reads, as the tree's mode says.
//
//   int, float, bool, byte, short   an attribute under the key ("data" for the
//                                   empty key); bytes and shorts keep their
//                                   low 8 or 16 bits when read
//   string                          an element under the key holding the text
//   point, vector                   an element holding "x", "y" (and "z")
//   list                            a container under the key; item i holds
//                                   its element under the empty key
//   record                          an element under the key
// A missing attribute, element or container leaves the value as it was.
// Reading a list empties it and sizes it to the container's items first.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/TreeForms.h"
#include "game/map/serial/SaverForms.h"
#include "game/mapgen/RecordForms.h"
#include "kavio/IDataTree.h"

// A description file of the main storage is its name with this extension,
// read from this root element.
constexpr char DESCRIPTION_EXTENSION[] = ".xml";
constexpr char DESCRIPTION_ROOT[] = "base";

void SerializeTreeInt(IDataTree* tree, const char* name, int& value);
void SerializeTreeFloat(IDataTree* tree, const char* name, float& value);
void SerializeTreeString(IDataTree* tree, const char* name, std::string& value);

// A list of vectors whose items hold "x", "y" and "z" themselves.
void SerializeTreeVec3Items(IDataTree* tree, const char* name, std::vector<CVec3>& points);

template <class T>
concept TreeListElement = TreeRecord<T> || std::same_as<T, std::vector<int>>;

// The list form: records through their SerializeTree, int lists as
// SerializeTreeIntVector, each under the empty key of its item. A list of
// more than `maxCount` items is read as its first `maxCount`.
template <TreeListElement T>
void SerializeTreeRecordVector(IDataTree* tree, const char* name, std::vector<T>& elements,
                               size_t maxCount = SIZE_MAX) {
    SerializeItems(
        tree, name, elements,
        [](IDataTree* itemTree, T& element) {
            if constexpr (TreeRecord<T>)
                SerializeTreeRecord(itemTree, "", element);
            else
                SerializeTreeIntVector(itemTree, "", element);
        },
        maxCount);
}

// The record as the element `name` through its SerializeTree.
template <AltRecord T>
void SerializeTreeRecordAltEntry(IDataTree* tree, const char* name, T& record) {
    SerializeTreeRecordAlt(tree, name, record);
}
