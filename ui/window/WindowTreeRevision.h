#pragma once
// A count of the changes made to the program's window trees: a child list
// that gains, loses or reorders a window, and an element identifier that is
// set, each move it on. A search of a tree by element identifier may keep
// its answer for as long as the count stays where it was.

#include <cstdint>

class CWindowTreeRevision {
public:
    static uint64_t Current();
    static void Advance();
};
