#pragma once
// A Direct3D buffer cut front to back into the ranges of vertex or index
// sets. Ranges are never given back: the buffer lives as long as a set or
// the engine holds it.

#include "gfx/buffers/DataBuffer.h"

// Elements [start, start + count) of a buffer; {0, 0} is no range.
struct SBufferRange {
    int start = 0;
    int count = 0;
};

template <class B>
class CRangeDataBuffer : public CDataBuffer<B> {
public:
    CRangeDataBuffer(CComPtr<B> buffer, int capacity, int elementSize, DWORD format, int kind)
        : CDataBuffer<B>(std::move(buffer), elementSize, format, kind), nCapacity(capacity) {}

    // The next `count` elements; false, and `range` untouched, when they do
    // not fit behind the ranges already cut.
    bool Allocate(int count, SBufferRange& range) {
        if (count < 0 || count > nCapacity - nNextFree)
            return false;
        range = {nNextFree, count};
        nNextFree += count;
        return true;
    }

    // Sets call it as they go; a range is not reused.
    void Free(const SBufferRange& /*range*/) {}

private:
    int nCapacity;
    int nNextFree = 0;
};
