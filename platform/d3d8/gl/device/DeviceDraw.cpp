// The device's drawing: vertex formats, lights and material, and the draw
// calls, which run the fixed-function programs over the bound streams.

#include <optional>

#include "platform/d3d8/gl/device/GLDevice.h"
#include "platform/d3d8/gl/fixedfunction/OutputStates.h"
#include "platform/d3d8/gl/fixedfunction/ProgramUniforms.h"

namespace {

struct SPrimitives {
    GLenum mode;
    // Vertices, or indices for an indexed draw.
    UINT count;
};

// Keeps the vertex counts below within 32 bits: the largest multiplier is a triangle list's 3, and
// 0x3FFFFFFF * 3 = 0xBFFFFFFD.
constexpr UINT MAX_PRIMITIVES = 0x3FFFFFFF;

// Turns a primitive count into the number of vertices GL must read. Lists use separate vertices,
// so 4 triangles need 12; strips and fans share them, so 4 triangles need 6. Zero primitives, too
// many or an unknown type give nothing, which the draw calls report as an invalid call.
std::optional<SPrimitives> Primitives(D3DPRIMITIVETYPE type, UINT primitiveCount) {
    if (primitiveCount == 0 || primitiveCount > MAX_PRIMITIVES)
        return std::nullopt;
    switch (type) {
        case D3DPT_POINTLIST:
            return SPrimitives{GL_POINTS, primitiveCount};
        case D3DPT_LINELIST:
            return SPrimitives{GL_LINES, primitiveCount * 2};
        case D3DPT_LINESTRIP:
            return SPrimitives{GL_LINE_STRIP, primitiveCount + 1};
        case D3DPT_TRIANGLELIST:
            return SPrimitives{GL_TRIANGLES, primitiveCount * 3};
        case D3DPT_TRIANGLESTRIP:
            return SPrimitives{GL_TRIANGLE_STRIP, primitiveCount + 2};
        case D3DPT_TRIANGLEFAN:
            return SPrimitives{GL_TRIANGLE_FAN, primitiveCount + 2};
        default:
            return std::nullopt;
    }
}

UINT IndexBytes(const CGLIndexBuffer& indices) { return indices.Format() == D3DFMT_INDEX32 ? 4 : 2; }

// Assembles the index from its bytes, lowest first, so 0x34 0x12 reads as 0x1234. The position
// must already be known to lie inside the buffer.
UINT IndexAt(const CGLIndexBuffer& indices, UINT position) {
    const BYTE* at = indices.Bytes().data() + static_cast<size_t>(position) * IndexBytes(indices);
    if (IndexBytes(indices) == 2)
        return static_cast<UINT>(at[0] | (at[1] << 8));
    // The top byte is widened to UINT before its shift, as shifting it by 24 as an int could reach
    // the sign bit.
    return static_cast<UINT>(at[0] | (at[1] << 8) | (at[2] << 16)) | (static_cast<UINT>(at[3]) << 24);
}

// Every index from first on, plus the base, names a vertex below the end.
bool IndicesFit(const CGLIndexBuffer& indices, UINT first, UINT count, UINT base, UINT vertexEnd) {
    // The sum is taken in 64 bits, since index 0xFFFFFFFF with base 1 would wrap round to vertex 0
    // and pass. The caller has checked that first + count lies within the buffer, so the loop's
    // end can't wrap either.
    for (UINT i = first; i < first + count; ++i)
        if (uint64_t{IndexAt(indices, i)} + base >= vertexEnd)
            return false;
    return true;
}

}  // namespace

HRESULT CGLDevice::SetVertexShader(DWORD vertexFormat) {
    // Parsed here just to reject a bad format early; the format code is what is stored, and each
    // draw parses it again.
    if (!ParseVertexFormat(vertexFormat))
        return D3DERR_INVALIDCALL;
    oState.vertexFormat = vertexFormat;
    return D3D_OK;
}

HRESULT CGLDevice::SetLight(DWORD index, const D3DLIGHT8* light) {
    if (light == nullptr || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // Replaces the light's parameters alone: a light that is already enabled stays enabled.
    oState.lights[index].light = *light;
    return D3D_OK;
}

HRESULT CGLDevice::LightEnable(DWORD index, BOOL enable) {
    // try_emplace adds the default light only when the index is new, so parameters given earlier
    // through SetLight survive being switched on or off.
    const auto [light, added] = oState.lights.try_emplace(index, SStateBlock::SLight{DefaultLight(), false});
    light->second.enabled = enable != FALSE;
    return D3D_OK;
}

HRESULT CGLDevice::SetMaterial(const D3DMATERIAL8* material) {
    if (material == nullptr)
        return D3DERR_INVALIDCALL;
    oState.material = *material;
    return D3D_OK;
}

// Counts the whole vertices that stream 0 holds in the current format; 0 when the format, buffer
// or stride can't be drawn from.
UINT CGLDevice::DrawableVertices() const {
    const std::optional<SVertexLayout> layout = ParseVertexFormat(oState.vertexFormat);
    const SStateBlock::SStream& stream = oState.streams[0];
    if (!layout || !stream.buffer || stream.stride < layout->size)
        return 0;
    const size_t bytes = stream.buffer->Bytes().size();
    // The last vertex needs only its own bytes, not a full stride. With 100 bytes, a stride of 32
    // and a 24-byte vertex, (100 - 24) / 32 + 1 = 3: the third covers bytes 64 to 87.
    return bytes < layout->size ? 0 : static_cast<UINT>((bytes - layout->size) / stream.stride + 1);
}

// Sets up everything the two kinds of draw share, from program and target to uniforms and
// vertices. It dereferences stream 0's buffer unchecked, so callers must first have tested their
// vertices against DrawableVertices, which is 0 without a buffer and so fails any draw.
HRESULT CGLDevice::PrepareDraw(GLenum mode) {
    const bool triangles = mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN;
    const std::optional<SVertexLayout> layout = ParseVertexFormat(oState.vertexFormat);
    const std::optional<SProgramKey> key = layout ? MakeProgramKey(oState, *layout, triangles) : std::nullopt;
    // A missing key covers both an unparsed format and a state that no program key can be made
    // for; GL hasn't been touched yet.
    if (!key)
        return D3DERR_INVALIDCALL;
    pWindow->MakeCurrent();
    const GLuint program = pPrograms->Program(*key);
    const SDrawTarget& target = oTargets.Current();
    BindTarget();
    if (program == 0 || !ApplyOutputStates(oState, target) || !ApplyStageTextures(oState, key->stageCount))
        return D3DERR_INVALIDCALL;
    glUseProgram(program);
    // The -1 turns clip space upside down for a target whose row 0 is Direct3D's top row, as a
    // texture's is.
    const SDrawPlacement placement = {
        {static_cast<float>(oViewport.X), static_cast<float>(oViewport.Y),
         static_cast<float>(oViewport.Width), static_cast<float>(oViewport.Height)},
        target.topRowFirst ? -1.0f : 1.0f,
        fPixelShift,
    };
    SetProgramUniforms(program, *key, oState, placement);
    pVertexInput->BindVertices(*oState.streams[0].buffer.Get(), *layout, oState.streams[0].stride);
    return D3D_OK;
}

HRESULT CGLDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    const std::optional<SPrimitives> primitives = Primitives(type, primitiveCount);
    // Summed in 64 bits so that a huge start vertex can't wrap round to a small one.
    if (!primitives || uint64_t{startVertex} + primitives->count > DrawableVertices())
        return D3DERR_INVALIDCALL;
    if (const HRESULT prepared = PrepareDraw(primitives->mode); FAILED(prepared))
        return prepared;
    glDrawArrays(primitives->mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(primitives->count));
    return D3D_OK;
}

// The caller's index range is ignored, because every index the draw uses is read and checked
// against the vertex buffer itself.
HRESULT CGLDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT /*minIndex*/, UINT /*vertexCount*/,
                                        UINT startIndex, UINT primitiveCount) {
    const std::optional<SPrimitives> primitives = Primitives(type, primitiveCount);
    const CGLIndexBuffer* indices = oState.indices.Get();
    // The order matters: the index range is proved to lie inside the buffer before IndicesFit
    // reads from it. With no drawable vertices the end is 0, so the first index already fails.
    if (!primitives || indices == nullptr ||
        uint64_t{startIndex} + primitives->count > indices->Bytes().size() / IndexBytes(*indices) ||
        !IndicesFit(*indices, startIndex, primitives->count, oState.baseVertexIndex, DrawableVertices()))
        return D3DERR_INVALIDCALL;
    if (const HRESULT prepared = PrepareDraw(primitives->mode); FAILED(prepared))
        return prepared;
    pVertexInput->BindIndices(*indices);
    const UINT indexBytes = IndexBytes(*indices);
    // With an index buffer bound, the pointer argument is a byte offset: start index 6 of 16-bit
    // indices gives 12. GL adds the base vertex to each index, matching the sum that IndicesFit
    // checked.
    glDrawElementsBaseVertex(primitives->mode, static_cast<GLsizei>(primitives->count),
                             indexBytes == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t{startIndex} * indexBytes),
                             static_cast<GLint>(oState.baseVertexIndex));
    return D3D_OK;
}
