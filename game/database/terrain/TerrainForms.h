#pragma once
// What the records of trenches, fences, mines, bridges and ambient sounds
// share: lists of part numbers (segment, piece or span numbers) that a
// record picks from, a number kept in the files as its four raw bytes, lists
// of points, and the conversion of a vector into map units.
//
// Part numbers come from the description files, so every lookup through one
// checks it against the list it names.

#include <cstdint>
#include <span>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/ByteBuffer.h"

class IDataTree;

// What a pick or a lookup gives when there is nothing to give.
constexpr int32_t NO_PART = -1;

// With an index, the index becomes index mod the list's size and the number
// at it is returned; without one, the number at NCrt::rand() mod the size.
// An empty list gives NO_PART and leaves the index as it was.
int32_t PickNumber(const std::vector<int32_t>& numbers, unsigned* index);

bool HoldsNumber(const std::vector<int32_t>& numbers, int32_t value);

// Lists of part numbers by kind: list i holds the parts of the kind 1 << i.
using PartLists = std::span<const std::vector<int32_t>* const>;

// A pick from the list of the kind; NO_PART for a kind without a list.
int32_t PickOfKind(PartLists lists, int32_t kind, unsigned* index);
// The kind of the first list that holds the value, or NO_PART.
int32_t KindHolding(PartLists lists, int32_t value);

// Element `number` of the parts, or null when the number lies outside them.
template <class T>
const T* PartAt(const std::vector<T>& parts, int32_t number) {
    return number >= 0 && static_cast<size_t>(number) < parts.size() ? &parts[static_cast<size_t>(number)]
                                                                     : nullptr;
}
template <class T>
T* PartAt(std::vector<T>& parts, int32_t number) {
    return const_cast<T*>(PartAt(static_cast<const std::vector<T>&>(parts), number));
}

// The value folded with the check value of every part in order.
template <class T>
uint32_t FoldParts(uint32_t value, const std::vector<T>& parts) {
    for (const T& part : parts)
        value = Fold(value, part.CalcCheckSum());
    return value;
}

// The number as the text of the element `name`: its four bytes in
// hexadecimal, lowest first.
void SerializeRawNumber(IDataTree* tree, const char* name, int32_t& value);

// A list of points, each item holding the floats "x" and "y".
void SerializePoints(IDataTree* tree, const char* name, std::vector<CVec2>& points);

// x and y by the point conversion; z scaled by the same factor, not rounded.
void ToMapVector(CVec3& vector);
