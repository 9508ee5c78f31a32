/*
 * Gives a draw its vertices and indices through one vertex array, choosing for each buffer between
 * its own GL object and a scratch object. BindVertices comes before BindIndices, since the element
 * buffer binding is stored in the bound vertex array.
 */
#include "platform/d3d8/gl/fixedfunction/VertexInput.h"

namespace {

// The buffer's own buffer object, or the scratch one filled with its bytes.
template <class Buffer>
void BindBuffer(GLenum target, const Buffer& buffer, GLuint scratch) {
    if (buffer.GLName() != 0) {
        glBindBuffer(target, buffer.GLName());
        return;
    }
    glBindBuffer(target, scratch);
    // Replaces the scratch object's whole store, so nothing of the previous draw's bytes remains.
    glBufferData(target, static_cast<GLsizeiptr>(buffer.Bytes().size()), buffer.Bytes().data(),
                 GL_STREAM_DRAW);
}

}  // namespace

std::unique_ptr<CVertexInput> CVertexInput::Create() {
    std::unique_ptr<CVertexInput> input(new CVertexInput);
    glGenVertexArrays(1, &input->nVertexArray);
    glGenBuffers(1, &input->nVertexScratch);
    glGenBuffers(1, &input->nIndexScratch);
    // An early return destroys input, whose destructor deletes the names that were made; GL
    // ignores zeros.
    if (input->nVertexArray == 0 || input->nVertexScratch == 0 || input->nIndexScratch == 0)
        return nullptr;
    return input;
}

CVertexInput::~CVertexInput() {
    glDeleteVertexArrays(1, &nVertexArray);
    glDeleteBuffers(1, &nVertexScratch);
    glDeleteBuffers(1, &nIndexScratch);
}

void CVertexInput::BindVertices(const CGLVertexBuffer& buffer, const SVertexLayout& layout,
                                UINT stride) const {
    glBindVertexArray(nVertexArray);
    BindBuffer(GL_ARRAY_BUFFER, buffer, nVertexScratch);
    // Has to follow BindBuffer: each attribute pointer records the GL_ARRAY_BUFFER binding of the
    // moment.
    PointAttributes(layout, static_cast<GLsizei>(stride));
}

void CVertexInput::BindIndices(const CGLIndexBuffer& buffer) const {
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer, nIndexScratch);
}
