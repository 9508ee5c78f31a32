/*
 * Copies out a buffer's bytes by way of its concrete class, with one template serving both the
 * vertex and the index interface.
 */
#include "platform/d3d8/gl/readback/BufferReadback.h"

#include "platform/d3d8/gl/resources/GLBuffers.h"

namespace {

template <class I>
bool ReadBack(I* buffer, std::vector<BYTE>& bytes) {
    // The cast gives null for a null buffer as well as a foreign one.
    const CTGLBuffer<I>* own = dynamic_cast<CTGLBuffer<I>*>(buffer);
    if (own == nullptr)
        return false;
    own->ReadBack(bytes);
    return true;
}

}  // namespace

bool ReadBufferBack(IDirect3DVertexBuffer8* buffer, std::vector<BYTE>& bytes) {
    return ReadBack(buffer, bytes);
}

bool ReadBufferBack(IDirect3DIndexBuffer8* buffer, std::vector<BYTE>& bytes) {
    return ReadBack(buffer, bytes);
}
