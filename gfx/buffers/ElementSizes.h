#pragma once
// The sizes of the elements the engine's buffers hold, from the format a
// caller names, the primitive types a vertex or index set keeps, and how
// many primitives its elements make.

#include "platform/d3d8/Constants.h"
#include "platform/d3d8/D3D8.h"

constexpr int PRIMITIVE_POINT_LIST = 1;
constexpr int PRIMITIVE_LINE_LIST = 2;
constexpr int PRIMITIVE_LINE_STRIP = 3;
constexpr int PRIMITIVE_TRIANGLE_LIST = 4;
constexpr int PRIMITIVE_TRIANGLE_STRIP = 5;

// Bytes of one vertex of a flexible vertex format; 0 for a format without a
// position.
int GetVertexSize(DWORD vertexFormat);

// 2 for D3DFMT_INDEX16, 4 for D3DFMT_INDEX32, 0 for anything else.
int GetIndexSize(DWORD indexFormat);

// The type a set keeps: point and line lists, line strips and triangle
// strips as given, every other value as a triangle list.
int StoredPrimitiveType(int primitiveType);

// The primitives `count` vertices or indices make with a primitive type;
// 0 for an unknown type.
int PrimitiveCount(int primitiveType, int count);

// The element size of a vertex buffer's or an index buffer's format.
template <class B>
int GetElementSize(DWORD format);

template <>
inline int GetElementSize<IDirect3DVertexBuffer8>(DWORD format) {
    return GetVertexSize(format);
}

template <>
inline int GetElementSize<IDirect3DIndexBuffer8>(DWORD format) {
    return GetIndexSize(format);
}
