// Element sizes from vertex and index formats, the primitive types a set keeps and their counts.
#include "gfx/buffers/ElementSizes.h"

#include <gtest/gtest.h>

namespace {

// Values follow the Direct3D 8 flexible vertex format bits. Position types share the low bits, so
// 0x2 to 0xE are alternatives, while the flags from 0x10 up are added by OR.
constexpr DWORD FVF_XYZ = 0x2;
constexpr DWORD FVF_NORMAL = 0x10;
constexpr DWORD FVF_POINT_SIZE = 0x20;
constexpr DWORD FVF_DIFFUSE = 0x40;
constexpr DWORD FVF_SPECULAR = 0x80;

// The texture set count is a number in bits 8 to 11, not a flag, so TextureSets(1) is 0x100.
constexpr DWORD TextureSets(DWORD count) { return count << 8; }

// Each part adds a fixed size. 450 is 0x1C2: position 12, diffuse 4, specular 4 and one texture
// set 8, which makes 28. The point size flag adds nothing, and a format without a position still
// counts its other parts.
TEST(ElementSizesTest, VertexSizeAddsUpTheParts) {
    const struct {
        DWORD format;
        int size;
    } CASES[] = {
        {450, 28},    // XYZ, DIFFUSE, SPECULAR, TEX1
        {274, 32},    // XYZ, NORMAL, TEX1
        {0x1C4, 32},  // XYZRHW, DIFFUSE, SPECULAR, TEX1
        {0x0, 0},
        {0x2, 12},
        {0x4, 16},
        {0x6, 16},
        {0x8, 20},
        {0xA, 24},
        {0xC, 28},
        {0xE, 32},
        {FVF_XYZ | FVF_NORMAL, 24},
        {FVF_XYZ | FVF_DIFFUSE, 16},
        {FVF_XYZ | FVF_SPECULAR, 16},
        {FVF_XYZ | FVF_POINT_SIZE, 12},
        // The sizes of texture coordinates (bits 16 and up) are not counted.
        {FVF_XYZ | TextureSets(1) | 0x30000, 20},
        {FVF_NORMAL | FVF_DIFFUSE, 16},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GetVertexSize(c.format), c.size) << std::hex << c.format;
    // Eight sets is the largest count that adds bytes: 8 gives 12 + 64 = 76, while 9 to 15 fall
    // back to the bare 12.
    for (DWORD sets = 0; sets < 16; ++sets)
        EXPECT_EQ(GetVertexSize(FVF_XYZ | TextureSets(sets)),
                  12 + (sets <= 8 ? 8 * static_cast<int>(sets) : 0))
            << sets << " texture sets";
}

TEST(ElementSizesTest, IndexSizeKnowsTheTwoIndexFormats) {
    const struct {
        DWORD format;
        int size;
    } CASES[] = {{D3DFMT_INDEX16, 2}, {D3DFMT_INDEX32, 4}, {0, 0}, {100, 0}, {103, 0}, {D3DFMT_A8R8G8B8, 0}};
    // 100 and 103 lie just outside the two index formats, 101 and 102, so a range check that is
    // one too wide would show here.
    for (const auto& c : CASES)
        EXPECT_EQ(GetIndexSize(c.format), c.size) << c.format;
    // The buffer type decides how the format number is read, as a vertex format or as an index
    // format.
    EXPECT_EQ(GetElementSize<IDirect3DVertexBuffer8>(450), 28);
    EXPECT_EQ(GetElementSize<IDirect3DIndexBuffer8>(D3DFMT_INDEX32), 4);
}

// Types 1 to 5 are stored unchanged. Everything else, including the triangle fan 6 and negative
// values, becomes the triangle list 4.
TEST(ElementSizesTest, OnlyTriangleListsReplaceUnknownPrimitiveTypes) {
    const struct {
        int given;
        int stored;
    } CASES[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 4}, {0, 4}, {7, 4}, {-1, 4}};
    for (const auto& c : CASES)
        EXPECT_EQ(StoredPrimitiveType(c.given), c.stored) << c.given;
}

// Lists divide and drop the remainder, so 32 vertices of type 4 give 10 triangles. Strips share
// vertices: 5 in a line strip give 4 lines, and 6 in a triangle strip give 4 triangles. Unknown
// types give 0.
TEST(ElementSizesTest, PrimitiveCountDividesByTheElementsOfAPrimitive) {
    const struct {
        int type;
        int count;
        int primitives;
    } CASES[] = {
        {1, 7, 7}, {2, 8, 4}, {2, 9, 4}, {3, 5, 4},  {4, 30, 10}, {4, 32, 10},
        {5, 6, 4}, {6, 9, 0}, {0, 9, 0}, {-1, 9, 0}, {4, 0, 0},   {1, 0, 0},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(PrimitiveCount(c.type, c.count), c.primitives) << c.type << " " << c.count;
}

}  // namespace
