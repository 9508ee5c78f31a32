#pragma once
// Where a flexible vertex format puts each part of a vertex, and the vertex
// array attributes that read them: position at location 0, normal 1,
// diffuse 2, specular 3, texture sets from 4. Colours are D3DCOLOR bytes,
// blue first, which GL reads as normalised red, green, blue and alpha.

#include <epoxy/gl.h>

#include <optional>

#include "platform/d3d8/Types.h"

constexpr DWORD MAX_TEXTURE_SETS = 8;

struct SVertexLayout {
    // Transformed vertices: screen x, y, z and the reciprocal of w.
    bool pretransformed;
    bool hasNormal;
    bool hasDiffuse;
    bool hasSpecular;
    DWORD textureSets;
    // Byte offsets inside a vertex.
    DWORD normalOffset;
    DWORD diffuseOffset;
    DWORD specularOffset;
    DWORD textureOffset;
    // The bytes of one vertex.
    DWORD size;
};

constexpr GLuint POSITION_ATTRIBUTE = 0;
constexpr GLuint NORMAL_ATTRIBUTE = 1;
constexpr GLuint DIFFUSE_ATTRIBUTE = 2;
constexpr GLuint SPECULAR_ATTRIBUTE = 3;
constexpr GLuint TEXTURE_ATTRIBUTE = 4;

// Empty for formats the layer does not draw: no position or one with blend
// weights, point sizes, texture sets of other than two floats.
std::optional<SVertexLayout> ParseVertexFormat(DWORD vertexFormat);

// Points the bound vertex array's attributes into the buffer bound to
// GL_ARRAY_BUFFER, vertices stride bytes apart from its start.
void PointAttributes(const SVertexLayout& layout, GLsizei stride);
