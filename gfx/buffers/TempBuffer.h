#pragma once
// A dynamic Direct3D buffer for geometry built anew every frame, one per
// vertex or index format. Locks are written front to back when appending is
// on, one element apart; the buffer starts over from its front when
// appending is off, when it is full, or when a discard is pending (a new
// frame, or a change of the vertex format drawn).

#include "gfx/buffers/DataBuffer.h"

template <class B>
class CTempBuffer : public CRefCount {
public:
    // `buffer` is not null; the buffer object takes its own reference.
    CTempBuffer(CComPtr<B> buffer, DWORD format, int elementSize, int capacity, bool append)
        : pBuffer(std::move(buffer)),
          nFormat(format),
          nElementSize(elementSize),
          nCapacity(capacity),
          bAppend(append) {}

    int GetCapacity() const { return nCapacity; }
    B* GetD3DBuffer() const { return pBuffer.Get(); }
    int GetElementSize() const { return nElementSize; }
    // Only the last lock is drawn: its first element, its element count and
    // the primitive type given with it.
    int GetLastLockStart() const { return nLockStart; }
    int GetLastLockSize() const { return nLockSize; }
    int GetPrimitiveType() const { return nPrimitiveType; }
    void SetAppend(bool on) { bAppend = on; }
    void MarkForDiscard() { bDiscardPending = true; }

    // Room for `count` elements; null when the device refuses the lock.
    void* Lock(int count, int primitiveType) {
        nPrimitiveType = primitiveType;
        DWORD flags = APPEND_LOCK_FLAGS;
        if (!bAppend || count > nCapacity - nNextFree || bDiscardPending) {
            nNextFree = 0;
            bDiscardPending = false;
            flags = DISCARD_LOCK_FLAGS;
        }
        nLockStart = nNextFree;
        BYTE* data = LockElements(pBuffer.Get(), nElementSize, nLockStart, count, flags);
        if (data == nullptr)
            return nullptr;
        // One element is left free behind every lock.
        nNextFree = nLockStart + count + 1;
        nLockSize = count;
        ++nLockCount;
        return data;
    }

    // Closes every open lock before the buffer is drawn.
    void UnlockAll() {
        for (; nLockCount > 0; --nLockCount)
            pBuffer->Unlock();
    }

private:
    CComPtr<B> pBuffer;
    DWORD nFormat;
    int nElementSize;
    int nCapacity;
    int nLockStart = 0;
    int nLockSize = 0;
    int nNextFree = 0;
    int nLockCount = 0;
    int nPrimitiveType = 0;
    bool bDiscardPending = false;
    bool bAppend;
};
