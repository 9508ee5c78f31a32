#pragma once
// The vertex and index buffers a device hands out. Every buffer keeps a
// staging copy of all its bytes: a lock hands out the locked range of that
// copy, so it always holds what the buffer holds, and Unlock sends the range
// on. In the default and the managed pool the bytes go to a GL buffer object
// of the device's context, which the buffer keeps alive, even past the
// device; in system memory the copy is all there is.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/context/GLWindow.h"
#include "platform/d3d8/gl/resources/D3DObject.h"

template <class I>
class CTGLBuffer final : public CTD3DObject<I> {
public:
    // D3DERR_INVALIDCALL for an empty length, an index format other than
    // D3DFMT_INDEX16 and D3DFMT_INDEX32, or a pool other than the default,
    // the managed and system memory; E_OUTOFMEMORY when the staging copy
    // cannot be had, D3DERR_OUTOFVIDEOMEMORY when GL has no room. The vertex
    // format of a vertex buffer may be anything.
    static HRESULT Create(const std::shared_ptr<CGLWindow>& context, UINT length, DWORD usage, DWORD format,
                          D3DPOOL pool, I** buffer);
    ~CTGLBuffer() override;

    // One lock at a time, of at least one byte inside the buffer. With
    // D3DLOCK_DISCARD, GL may leave the bytes outside those written
    // undefined.
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;

    // The layer's buffer behind the interface when a device of that context
    // may draw from it; null for null, for objects of others and for
    // another device's buffers outside system memory.
    static CTGLBuffer* Bindable(I* buffer, const CGLWindow& context);
    // All the bytes as GL holds them, or the staging copy in system memory.
    // For tests: GL waits for every draw before it answers.
    void ReadBack(std::vector<BYTE>& bytes) const;

    // The GL buffer object; 0 in system memory, where Bytes is all there is.
    GLuint GLName() const { return nBuffer; }
    const std::vector<BYTE>& Bytes() const { return vBytes; }
    // The vertex format or the index format it was made with.
    DWORD Format() const { return nFormat; }

private:
    CTGLBuffer(GLenum usage, DWORD format) : nUsage(usage), nFormat(format) {}
    HRESULT MakeGLBuffer(const std::shared_ptr<CGLWindow>& context);
    // Makes the context current and binds the buffer object for writing.
    void BindForWriting() const;

    // Null in system memory, where there is no buffer object.
    std::shared_ptr<CGLWindow> pContext;
    GLuint nBuffer = 0;
    GLenum nUsage;
    DWORD nFormat;
    std::vector<BYTE> vBytes;
    size_t nLockOffset = 0;
    size_t nLockSize = 0;
    bool bLocked = false;
};

using CGLVertexBuffer = CTGLBuffer<IDirect3DVertexBuffer8>;
using CGLIndexBuffer = CTGLBuffer<IDirect3DIndexBuffer8>;
