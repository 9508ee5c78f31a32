/*
 * Turns a vertex format code into byte offsets, and those into attribute pointers of the bound
 * vertex array. ParseVertexFormat adds up the parts in Direct3D's fixed order and rejects what it
 * cannot lay out. PointAttributes then sets or disables every attribute, so no state from an
 * earlier layout carries over.
 */
#include "platform/d3d8/gl/fixedfunction/VertexLayout.h"

#include "platform/d3d8/Constants.h"

namespace {

constexpr DWORD FLOAT_BYTES = 4;
constexpr DWORD COLOUR_BYTES = 4;
constexpr DWORD TEXTURE_SET_FLOATS = 2;
// The bits a format may hold beyond positions, normals, colours and the
// count of two-float texture sets: point sizes, texture-set sizes.
constexpr DWORD UNDRAWN_BITS =
    ~(D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK);

// With a buffer bound, GL takes the pointer argument as a byte offset into it.
const void* At(GLintptr offset) { return reinterpret_cast<const void*>(offset); }

void PointFloats(GLuint attribute, GLint count, GLsizei stride, GLintptr offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, count, GL_FLOAT, GL_FALSE, stride, At(offset));
}

void PointColour(GLuint attribute, GLsizei stride, GLintptr offset) {
    glEnableVertexAttribArray(attribute);
    // GL_BGRA in place of a count means four components, and GL accepts it with unsigned bytes
    // only when they are normalised: byte 255 reads as 1.0.
    glVertexAttribPointer(attribute, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, At(offset));
}

}  // namespace

std::optional<SVertexLayout> ParseVertexFormat(DWORD vertexFormat) {
    const DWORD position = vertexFormat & D3DFVF_POSITION_MASK;
    // The position field is compared as a whole, because its values are codes and not independent
    // flags.
    if ((position != D3DFVF_XYZ && position != D3DFVF_XYZRHW) || (vertexFormat & UNDRAWN_BITS) != 0)
        return std::nullopt;
    SVertexLayout layout = {};
    layout.pretransformed = position == D3DFVF_XYZRHW;
    layout.hasNormal = (vertexFormat & D3DFVF_NORMAL) != 0;
    layout.hasDiffuse = (vertexFormat & D3DFVF_DIFFUSE) != 0;
    layout.hasSpecular = (vertexFormat & D3DFVF_SPECULAR) != 0;
    layout.textureSets = (vertexFormat & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (layout.textureSets > MAX_TEXTURE_SETS)
        return std::nullopt;
    // Each part starts where the present ones before it end. XYZ with normal, diffuse and one
    // texture set gives normal 12, diffuse 24, specular 28, texture 28 and size 36; the absent
    // specular takes no bytes and shares its offset with the texture sets.
    DWORD offset = (layout.pretransformed ? 4 : 3) * FLOAT_BYTES;
    layout.normalOffset = offset;
    offset += layout.hasNormal ? 3 * FLOAT_BYTES : 0;
    layout.diffuseOffset = offset;
    offset += layout.hasDiffuse ? COLOUR_BYTES : 0;
    layout.specularOffset = offset;
    offset += layout.hasSpecular ? COLOUR_BYTES : 0;
    layout.textureOffset = offset;
    layout.size = offset + layout.textureSets * TEXTURE_SET_FLOATS * FLOAT_BYTES;
    return layout;
}

void PointAttributes(const SVertexLayout& layout, GLsizei stride) {
    // With three floats GL fills in w as 1.
    PointFloats(POSITION_ATTRIBUTE, layout.pretransformed ? 4 : 3, stride, 0);
    const struct {
        bool present;
        GLuint attribute;
        DWORD offset;
        bool colour;
    } parts[] = {
        {layout.hasNormal, NORMAL_ATTRIBUTE, layout.normalOffset, false},
        {layout.hasDiffuse, DIFFUSE_ATTRIBUTE, layout.diffuseOffset, true},
        {layout.hasSpecular, SPECULAR_ATTRIBUTE, layout.specularOffset, true},
    };
    for (const auto& part : parts) {
        // Enabled arrays persist in the vertex array, so a part this layout lacks must be switched
        // off or it would be fetched through an old pointer.
        if (!part.present)
            glDisableVertexAttribArray(part.attribute);
        else if (part.colour)
            PointColour(part.attribute, stride, part.offset);
        else
            PointFloats(part.attribute, 3, stride, part.offset);
    }
    // Runs over all the sets, not just the layout's, to disable the rest. Set 1 starts 8 bytes
    // after textureOffset.
    for (DWORD set = 0; set < MAX_TEXTURE_SETS; ++set) {
        const GLuint attribute = TEXTURE_ATTRIBUTE + set;
        if (set < layout.textureSets)
            PointFloats(attribute, TEXTURE_SET_FLOATS, stride,
                        layout.textureOffset + set * TEXTURE_SET_FLOATS * FLOAT_BYTES);
        else
            glDisableVertexAttribArray(attribute);
    }
}
