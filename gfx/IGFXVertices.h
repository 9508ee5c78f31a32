#pragma once
// A vertex set: a range of a Direct3D vertex buffer, cut for it by
// IGFX::CreateVertices and drawn with IGFX::DrawIndexed. It is a shared
// resource in form only: it is never loaded by name (Load fails), and Unload
// drops its buffer, as before a device reset.

#include "base/share/ISharedResource.h"
#include "platform/win32/Types.h"

constexpr int CLASS_ID_VERTICES = 0x10030009;

class IGFXVertices : public ISharedResource {
public:
    // Writable memory for exactly the set's vertices, valid until Unlock;
    // null when there is nothing to lock.
    virtual void* Lock() = 0;
    // The device's result; without an open lock the buffer's lock count.
    virtual HRESULT Unlock() = 0;

protected:
    ~IGFXVertices() = default;
};
