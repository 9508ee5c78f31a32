#pragma once
// A Direct3D vertex or index buffer held by the engine's buffer classes,
// with the size and format of its elements and the flags of its locks.

#include <cstdint>
#include <utility>

#include "gfx/buffers/RefCount.h"
#include "platform/com/ComPtr.h"
#include "platform/d3d8/Constants.h"
#include "platform/d3d8/D3D8.h"

// A dynamic buffer is locked to append behind what the device may still be
// reading, or to start over on fresh memory.
constexpr DWORD APPEND_LOCK_FLAGS = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;
constexpr DWORD DISCARD_LOCK_FLAGS = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;

// The kind of buffer the callers of IGFX ask for that is rewritten often.
constexpr int BUFFER_KIND_DYNAMIC = 1;

// Memory for `count` elements of `elementSize` bytes from element `start`;
// null without a buffer, for nothing to lock, or when the lock fails. A lock
// of size 0 would cover the whole buffer, so none is made.
template <class B>
BYTE* LockElements(B* buffer, int elementSize, int start, int count, DWORD flags) {
    if (buffer == nullptr || elementSize <= 0 || start < 0 || count <= 0)
        return nullptr;
    const uint64_t offset = static_cast<uint64_t>(start) * static_cast<uint64_t>(elementSize);
    const uint64_t size = static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize);
    if (offset + size > UINT32_MAX)
        return nullptr;
    BYTE* data = nullptr;
    if (FAILED(buffer->Lock(static_cast<UINT>(offset), static_cast<UINT>(size), &data, flags)))
        return nullptr;
    return data;
}

template <class B>
class CDataBuffer : public CRefCount {
public:
    // Takes its own reference to `buffer`, which may be null when the device
    // could not make one: nothing can be locked then.
    CDataBuffer(CComPtr<B> buffer, int elementSize, DWORD format, int kind)
        : pBuffer(std::move(buffer)), nElementSize(elementSize), nFormat(format) {
        if (kind == BUFFER_KIND_DYNAMIC) {
            nDefaultLockFlags = APPEND_LOCK_FLAGS;
            nDiscardLockFlags = DISCARD_LOCK_FLAGS;
        }
        // A new buffer holds nothing worth keeping.
        nNextLockFlags = nDiscardLockFlags;
    }

    B* GetD3DBuffer() const { return pBuffer.Get(); }
    int GetElementSize() const { return nElementSize; }
    DWORD GetFormat() const { return nFormat; }

    // Locks `count` elements from `start` with the next-lock flags, which
    // then go back to the defaults; null as LockElements.
    BYTE* Lock(int start, int count) {
        BYTE* data = LockElements(pBuffer.Get(), nElementSize, start, count, nNextLockFlags);
        nNextLockFlags = nDefaultLockFlags;
        if (data != nullptr)
            ++nLockCount;
        return data;
    }

    // Closes one open lock with the device's result; without one, the count
    // of open locks (0) and no device call.
    HRESULT Unlock() {
        if (nLockCount <= 0)
            return nLockCount;
        --nLockCount;
        return pBuffer->Unlock();
    }

private:
    CComPtr<B> pBuffer;
    int nLockCount = 0;
    int nElementSize;
    DWORD nFormat;
    DWORD nNextLockFlags = 0;
    DWORD nDefaultLockFlags = 0;
    DWORD nDiscardLockFlags = 0;
};
