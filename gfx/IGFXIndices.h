#pragma once
// An index set: a range of a Direct3D index buffer, cut for it by
// IGFX::CreateIndices and drawn over a vertex set with IGFX::DrawIndexed. It
// is a shared resource in form only: it is never loaded by name (Load fails),
// and Unload drops its buffer, as before a device reset.

#include "base/share/ISharedResource.h"
#include "platform/win32/Types.h"

constexpr int CLASS_ID_INDICES = 0x1003000A;

class IGFXIndices : public ISharedResource {
public:
    // Writable memory for exactly the set's indices, valid until Unlock;
    // null when there is nothing to lock.
    virtual void* Lock() = 0;
    // The device's result; without an open lock the buffer's lock count.
    virtual HRESULT Unlock() = 0;
    // The vertex count an indexed draw announces; 0, the default, takes the
    // whole vertex set.
    virtual void SetVertexCount(int count) = 0;

protected:
    ~IGFXIndices() = default;
};
