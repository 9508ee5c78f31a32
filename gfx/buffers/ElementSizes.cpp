/*
 * Translates Direct3D format codes into byte strides and element counts into primitive counts,
 * using only the arguments and constant tables. Vertex strides are summed from the parts a
 * format's bits announce, while the index and primitive functions are plain switches whose default
 * covers unlisted codes.
 */
#include "gfx/buffers/ElementSizes.h"

namespace {

constexpr DWORD FVF_POSITION_MASK = 0x0E;
constexpr DWORD FVF_NORMAL = 0x10;
constexpr DWORD FVF_DIFFUSE = 0x40;
constexpr DWORD FVF_SPECULAR = 0x80;
constexpr int FVF_TEXTURE_COUNT_SHIFT = 8;
constexpr DWORD FVF_TEXTURE_COUNT_MASK = 0xF;
constexpr int MAX_TEXTURE_SETS = 8;

// By position code / 2: none, XYZ, XYZRHW, then XYZ with 1 to 5 blend weights.
constexpr int POSITION_BYTES[] = {0, 12, 16, 16, 20, 24, 28, 32};
constexpr int NORMAL_BYTES = 12;
constexpr int COLOUR_BYTES = 4;
constexpr int TEXTURE_SET_BYTES = 8;

}  // namespace

int GetVertexSize(DWORD vertexFormat) {
    // The mask leaves an even code from 0 to 14, so the halved index always fits the eight
    // entries. Format 0x112 gives index 1: 12 bytes, plus 12 for the normal and 8 for one texture
    // set, 32 in all.
    int size = POSITION_BYTES[(vertexFormat & FVF_POSITION_MASK) >> 1];
    if (vertexFormat & FVF_NORMAL)
        size += NORMAL_BYTES;
    if (vertexFormat & FVF_DIFFUSE)
        size += COLOUR_BYTES;
    if (vertexFormat & FVF_SPECULAR)
        size += COLOUR_BYTES;
    const int textureSets =
        static_cast<int>((vertexFormat >> FVF_TEXTURE_COUNT_SHIFT) & FVF_TEXTURE_COUNT_MASK);
    // A count field of 9 to 15 adds nothing.
    if (textureSets <= MAX_TEXTURE_SETS)
        size += textureSets * TEXTURE_SET_BYTES;
    return size;
}

int GetIndexSize(DWORD indexFormat) {
    switch (indexFormat) {
        case D3DFMT_INDEX16:
            return 2;
        case D3DFMT_INDEX32:
            return 4;
        default:
            return 0;
    }
}

int StoredPrimitiveType(int primitiveType) {
    switch (primitiveType) {
        case PRIMITIVE_POINT_LIST:
        case PRIMITIVE_LINE_LIST:
        case PRIMITIVE_LINE_STRIP:
        case PRIMITIVE_TRIANGLE_STRIP:
            return primitiveType;
        default:
            return PRIMITIVE_TRIANGLE_LIST;
    }
}

int PrimitiveCount(int primitiveType, int count) {
    switch (primitiveType) {
        case PRIMITIVE_POINT_LIST:
            return count;
        case PRIMITIVE_LINE_LIST:
            return count / 2;
        case PRIMITIVE_LINE_STRIP:
            return count - 1;
        case PRIMITIVE_TRIANGLE_LIST:
            // Integer division drops an incomplete triangle: 7 indices make 2.
            return count / 3;
        case PRIMITIVE_TRIANGLE_STRIP:
            // After the first two elements each one completes a triangle, so 5 make 3.
            return count - 2;
        default:
            return 0;
    }
}
