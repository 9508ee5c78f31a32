#pragma once
// The vertex array a device draws from. Buffers in GL are read where they
// are; the bytes of buffers in system memory are sent to scratch buffer
// objects of the device's own before each draw.

#include <epoxy/gl.h>

#include <memory>

#include "platform/d3d8/gl/fixedfunction/VertexLayout.h"
#include "platform/d3d8/gl/resources/GLBuffers.h"

class CVertexInput {
public:
    // Null when GL makes no vertex array. Needs the context current.
    static std::unique_ptr<CVertexInput> Create();
    // Needs the context current.
    ~CVertexInput();
    CVertexInput(const CVertexInput&) = delete;
    CVertexInput& operator=(const CVertexInput&) = delete;

    // Binds the vertex array with its attributes in the buffer, vertices
    // stride bytes apart.
    void BindVertices(const CGLVertexBuffer& buffer, const SVertexLayout& layout, UINT stride) const;
    // Binds the indices to the vertex array bound by BindVertices.
    void BindIndices(const CGLIndexBuffer& buffer) const;

private:
    CVertexInput() = default;

    GLuint nVertexArray = 0;
    GLuint nVertexScratch = 0;
    GLuint nIndexScratch = 0;
};
