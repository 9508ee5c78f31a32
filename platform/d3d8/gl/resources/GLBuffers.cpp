/*
 * Backs Direct3D 8 vertex and index buffers with a byte vector and, outside system memory, a GL
 * buffer object. Create fills the vector with zeros and MakeGLBuffer uploads them; after that Lock
 * points the caller into the vector and Unlock copies the locked range to GL. A null pContext
 * marks a buffer without a GL object, so the code tests it before it binds anything.
 */
#include "platform/d3d8/gl/resources/GLBuffers.h"

#include <new>
#include <type_traits>

#include "platform/d3d8/gl/context/GLErrors.h"

namespace {

template <class I>
bool IsBufferFormat(DWORD format) {
    if constexpr (std::is_same_v<I, IDirect3DIndexBuffer8>)
        return format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32;
    else
        return true;
}

}  // namespace

template <class I>
HRESULT CTGLBuffer<I>::Create(const std::shared_ptr<CGLWindow>& context, UINT length, DWORD usage,
                              DWORD format, D3DPOOL pool, I** buffer) {
    if (buffer == nullptr)
        return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    const bool inGL = pool == D3DPOOL_DEFAULT || pool == D3DPOOL_MANAGED;
    if (length == 0 || !IsBufferFormat<I>(format) || (!inGL && pool != D3DPOOL_SYSTEMMEM))
        return D3DERR_INVALIDCALL;
    CTGLBuffer* created =
        new CTGLBuffer((usage & D3DUSAGE_DYNAMIC) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW, format);
    try {
        created->vBytes.resize(length);
    } catch (const std::bad_alloc&) {
        // pContext is not set until MakeGLBuffer, so destroying the object here makes no GL call.
        created->Release();
        return E_OUTOFMEMORY;
    }
    const HRESULT made = inGL ? created->MakeGLBuffer(context) : D3D_OK;
    if (FAILED(made)) {
        // By now pContext is set, so the destructor also deletes the buffer object that got no
        // storage.
        created->Release();
        return made;
    }
    *buffer = created;
    return D3D_OK;
}

template <class I>
HRESULT CTGLBuffer<I>::MakeGLBuffer(const std::shared_ptr<CGLWindow>& context) {
    pContext = context;
    pContext->MakeCurrent();
    // The result is dropped: an error left by earlier calls must not be taken for a failure of
    // this allocation.
    TakeOutOfMemoryError();
    glGenBuffers(1, &nBuffer);
    BindForWriting();
    // The staging copy's zeros, so that both hold the same from the start.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(vBytes.size()), vBytes.data(), nUsage);
    return TakeOutOfMemoryError() ? D3DERR_OUTOFVIDEOMEMORY : D3D_OK;
}

template <class I>
CTGLBuffer<I>::~CTGLBuffer() {
    // Buffer names mean something only in their own context. The shared pointer keeps it in
    // existence until this delete is done.
    if (pContext) {
        pContext->MakeCurrent();
        glDeleteBuffers(1, &nBuffer);
    }
}

template <class I>
void CTGLBuffer<I>::BindForWriting() const {
    pContext->MakeCurrent();
    // A target of its own: the array and element bindings belong to drawing.
    glBindBuffer(GL_COPY_WRITE_BUFFER, nBuffer);
}

template <class I>
HRESULT CTGLBuffer<I>::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    if (data == nullptr)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    const size_t length = vBytes.size();
    // Size 0 locks to the end: in a 100-byte buffer, offset 40 with size 0 gives end 100 and a
    // range of 60 bytes. An offset of 100 is refused below, since no byte would be left.
    const size_t end = size == 0 ? length : size_t{offset} + size;
    if (bLocked || offset >= length || end > length)
        return D3DERR_INVALIDCALL;
    if (pContext && (flags & D3DLOCK_DISCARD) != 0) {
        // Fresh storage: draws still reading the old bytes need not finish
        // before this lock's bytes arrive.
        BindForWriting();
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(length), nullptr, nUsage);
    }
    nLockOffset = offset;
    nLockSize = end - offset;
    bLocked = true;
    *data = vBytes.data() + offset;
    return D3D_OK;
}

template <class I>
HRESULT CTGLBuffer<I>::Unlock() {
    if (!bLocked)
        return D3DERR_INVALIDCALL;
    bLocked = false;
    if (pContext) {
        BindForWriting();
        // The whole locked range goes out, changed or not, for Lock does not keep its flags.
        // Offset 40 and size 60 send bytes 40 to 99.
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(nLockOffset),
                        static_cast<GLsizeiptr>(nLockSize), vBytes.data() + nLockOffset);
    }
    return D3D_OK;
}

template <class I>
CTGLBuffer<I>* CTGLBuffer<I>::Bindable(I* buffer, const CGLWindow& context) {
    // The cast gives null both for a null pointer and for another implementation of the interface,
    // so one test covers the two.
    CTGLBuffer* own = dynamic_cast<CTGLBuffer*>(buffer);
    if (own == nullptr || (own->pContext && own->pContext.get() != &context))
        return nullptr;
    return own;
}

template <class I>
void CTGLBuffer<I>::ReadBack(std::vector<BYTE>& bytes) const {
    if (!pContext) {
        bytes = vBytes;
        return;
    }
    bytes.resize(vBytes.size());
    pContext->MakeCurrent();
    glBindBuffer(GL_COPY_READ_BUFFER, nBuffer);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

// The member definitions are in this source file, not in the header, so both variants have to be
// instantiated here for other files to link.
template class CTGLBuffer<IDirect3DVertexBuffer8>;
template class CTGLBuffer<IDirect3DIndexBuffer8>;
