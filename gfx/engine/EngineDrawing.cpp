// The draws: the vertex and index sets the program made, what it wrote into
// the temporary buffers, meshes part by part, and rectangles through the
// temporary buffers. Every draw comes down to DrawRange, which counts it.
#include <cstring>
#include <span>

#include "gfx/engine/GraphicsEngine.h"
#include "gfx/meshes/MeshParts.h"
#include "gfx/text/GlyphQuads.h"

namespace {

// Rectangles are drawn with the glyphs' vertex: position, diffuse,
// specular and one set of texture coordinates.
constexpr DWORD RECT_VERTEX_FORMAT = SCREEN_VERTEX_FORMAT;
using SRectVertex = SScreenVertex;

constexpr int RECT_CORNERS = 4;
// The corners are written bottom left, top left, bottom right, top right.
constexpr WORD FILLED_RECT_INDICES[] = {2, 1, 0, 1, 2, 3};
// Four separate lines: left, top, right, bottom. The filled pattern is two triangles that share
// the diagonal from top left to bottom right.
constexpr WORD OUTLINE_RECT_INDICES[] = {0, 1, 1, 3, 3, 2, 2, 0};
// More rectangles would number corners beyond 16-bit indices.
constexpr int MAX_RECTS = 65536 / RECT_CORNERS;
// Specular alpha alone lights nothing, so it does not turn specular on.
constexpr D3DCOLOR SPECULAR_COLOUR_BITS = 0x00FFFFFF;

void WriteRectVertices(const SDrawRect& rect, BYTE* out) {
    const SRectVertex corners[RECT_CORNERS] = {
        {rect.left, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v2},
        {rect.left, rect.top, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v1},
        {rect.right, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v2},
        {rect.right, rect.top, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v1},
    };
    // The target is a plain byte pointer, so the corners are copied as bytes with no assumption
    // about alignment.
    std::memcpy(out, corners, sizeof(corners));
}

// The pattern once per rectangle, moved on by its four corners each time.
void WriteRectIndices(std::span<const WORD> pattern, int count, BYTE* out) {
    // For the third filled rectangle 8 is added, giving 10, 9, 8, 9, 10, 11. At MAX_RECTS the last
    // corner is 3 + 4 * 16383 = 65535, the largest 16-bit index.
    for (int i = 0; i < count; ++i) {
        for (WORD corner : pattern) {
            const auto index = static_cast<WORD>(corner + RECT_CORNERS * i);
            std::memcpy(out, &index, sizeof(index));
            out += sizeof(index);
        }
    }
}

}  // namespace

// Binds the buffers and issues the draw; the caller must already have set the vertex format. The
// counters record what was submitted, so they also rise when Direct3D then refuses the draw, but
// not for the early return.
HRESULT CGraphicsEngine::DrawRange(const SRangeDraw& draw) {
    if (draw.vertices == nullptr || !pDevice)
        return D3DERR_INVALIDCALL;
    nVertexCounter += draw.vertexCount;
    nPrimitiveCounter += draw.primitiveCount;
    pDevice->SetStreamSource(0, draw.vertices, static_cast<UINT>(draw.stride));
    const auto type = static_cast<D3DPRIMITIVETYPE>(draw.primitiveType);
    if (draw.indices == nullptr)
        return pDevice->DrawPrimitive(type, static_cast<UINT>(draw.startVertex),
                                      static_cast<UINT>(draw.primitiveCount));
    // In Direct3D 8 the base vertex is given with the index buffer and added to every index.
    // Indices can so be numbered from zero within a set: with a range starting at vertex 100,
    // index 3 reads vertex 103.
    pDevice->SetIndices(draw.indices, static_cast<UINT>(draw.startVertex));
    return pDevice->DrawIndexedPrimitive(type, 0, static_cast<UINT>(draw.vertexCount),
                                         static_cast<UINT>(draw.startIndex),
                                         static_cast<UINT>(draw.primitiveCount));
}

// Draws one vertex set, with or without indices. Null indices mean a plain draw, but an index set
// of another implementation is refused, as are foreign or null vertices.
bool CGraphicsEngine::DrawIndexed(IGFXVertices* vertices, IGFXIndices* indices) {
    auto* vertexSet = dynamic_cast<CVertices*>(vertices);
    auto* indexSet = dynamic_cast<CIndices*>(indices);
    if (!pDevice || vertexSet == nullptr || (indices != nullptr && indexSet == nullptr))
        return false;
    // A set unloaded before a reset has nothing to draw.
    CRangeDataBuffer<IDirect3DVertexBuffer8>* vertexBuffer = vertexSet->GetBuffer();
    if (vertexBuffer == nullptr)
        return true;
    const DWORD format = vertexBuffer->GetFormat();
    NoteVertexFormatDrawn(format);
    // Passing a vertex format code here selects Direct3D 8's fixed-function processing for that
    // layout.
    pDevice->SetVertexShader(format);
    const SBufferRange vertexRange = vertexSet->GetRange();
    SRangeDraw draw = {vertexBuffer->GetD3DBuffer(),
                       vertexRange.start,
                       vertexRange.count,
                       vertexBuffer->GetElementSize(),
                       nullptr,
                       0,
                       0,
                       vertexSet->GetPrimitiveType()};
    int elements = vertexRange.count;
    // With an index set, its primitive type and element count replace those of the vertices,
    // because primitives are then formed from indices.
    if (indexSet != nullptr) {
        const CRangeDataBuffer<IDirect3DIndexBuffer8>* indexBuffer = indexSet->GetBuffer();
        draw.indices = indexBuffer != nullptr ? indexBuffer->GetD3DBuffer() : nullptr;
        draw.startIndex = indexSet->GetRange().start;
        draw.primitiveType = indexSet->GetPrimitiveType();
        // An index set may state how many vertices it reaches; zero leaves the whole vertex range
        // in place.
        if (indexSet->GetVertexCount() != 0)
            draw.vertexCount = indexSet->GetVertexCount();
        elements = indexSet->GetRange().count;
    }
    // The count depends on the primitive type: 36 indices make 12 triangles as a list.
    draw.primitiveCount = PrimitiveCount(draw.primitiveType, elements);
    // The HRESULT is dropped, so true means the sets were accepted, not that Direct3D drew them.
    DrawRange(draw);
    return true;
}

// Draws what the latest LockTempVertices, and LockTempIndices if there was one, gave room for.
// Without locked vertices it returns false.
bool CGraphicsEngine::DrawTemp() {
    if (!pTempVertices)
        return false;
    // Direct3D cannot draw from a buffer that is still locked, so both are unlocked here and
    // callers need not do it.
    pTempVertices->UnlockAll();
    if (pTempIndices)
        pTempIndices->UnlockAll();
    const CTempBuffer<IDirect3DVertexBuffer8>& vertices = *pTempVertices.Get();
    SRangeDraw draw = {vertices.GetD3DBuffer(),
                       vertices.GetLastLockStart(),
                       vertices.GetLastLockSize(),
                       vertices.GetElementSize(),
                       nullptr,
                       0,
                       0,
                       StoredPrimitiveType(vertices.GetPrimitiveType())};
    int elements = draw.vertexCount;
    // Indices are present only if they were locked since the last draw, as DropTempBuffers clears
    // both pointers together.
    if (pTempIndices) {
        draw.indices = pTempIndices->GetD3DBuffer();
        draw.startIndex = pTempIndices->GetLastLockStart();
        draw.primitiveType = StoredPrimitiveType(pTempIndices->GetPrimitiveType());
        elements = pTempIndices->GetLastLockSize();
    }
    draw.primitiveCount = PrimitiveCount(draw.primitiveType, elements);
    if (pDevice)
        pDevice->SetVertexShader(nTempVertexFormat);
    DrawRange(draw);
    // Each lock is drawn once: a second DrawTemp without a new lock finds no vertices and returns
    // false.
    DropTempBuffers();
    NoteVertexFormatDrawn(nTempVertexFormat);
    return true;
}

// Draws the mesh's parts, each with the world matrix its partIndex selects. The array must reach
// the highest partIndex, since its length is not passed and cannot be checked.
bool CGraphicsEngine::DrawMesh(IGFXMesh* mesh, const CMatrix4* worldMatrices, int /*unused*/) {
    auto* parts = dynamic_cast<IMeshParts*>(mesh);
    if (parts == nullptr || worldMatrices == nullptr)
        return false;
    // A mesh without parts is loaded on first use. If it still has none, the loop does nothing and
    // the result is true.
    if (parts->GetParts().empty())
        mesh->Load(0);
    bool drawn = true;
    for (const SMeshPart& part : parts->GetParts()) {
        // A negative index selects no matrix. The part is skipped and the result becomes false,
        // but the remaining parts are still drawn.
        if (part.partIndex < 0) {
            drawn = false;
            continue;
        }
        SetWorldMatrices(0, &worldMatrices[part.partIndex], 1);
        // DrawIndexed stands before the `&&` so that it runs even after an earlier part has
        // failed.
        drawn = DrawIndexed(part.vertices, part.indices) && drawn;
    }
    return drawn;
}

// Draws the rectangles as one batch through the temporary buffers, four vertices each, with six
// indices when filled and eight when outlined. A count of zero or above MAX_RECTS is refused
// before anything is locked.
bool CGraphicsEngine::DrawRects(const SDrawRect* rects, int count, bool filled) {
    if (rects == nullptr || count <= 0 || count > MAX_RECTS)
        return false;
    const int type = filled ? PRIMITIVE_TRIANGLE_LIST : PRIMITIVE_LINE_LIST;
    const std::span<const WORD> pattern =
        filled ? std::span<const WORD>(FILLED_RECT_INDICES) : std::span<const WORD>(OUTLINE_RECT_INDICES);
    auto* vertices = static_cast<BYTE*>(LockTempVertices(RECT_CORNERS * count, RECT_VERTEX_FORMAT, type));
    if (vertices == nullptr)
        return false;
    D3DCOLOR specular = 0;
    for (int i = 0; i < count; ++i) {
        WriteRectVertices(rects[i], vertices + i * RECT_CORNERS * sizeof(SRectVertex));
        // The batch is a single draw with a single specular state, so one rectangle with specular
        // colour turns it on for them all.
        specular |= rects[i].specular;
    }
    auto* indices =
        static_cast<BYTE*>(LockTempIndices(static_cast<int>(pattern.size()) * count, D3DFMT_INDEX16, type));
    // The vertices are already locked at this point; dropping them unlocks the buffer and keeps a
    // later DrawTemp from drawing them.
    if (indices == nullptr) {
        DropTempBuffers();
        return false;
    }
    WriteRectIndices(pattern, count, indices);
    // A combined value of 0xFF000000 leaves specular off, while 0x00000010 turns it on.
    const bool lit = (specular & SPECULAR_COLOUR_BITS) != 0;
    if (lit)
        SetRenderState(D3DRS_SPECULARENABLE, TRUE);
    const bool drawn = DrawTemp();
    // Runs whether or not the draw succeeded, so specular does not stay on for later draws.
    if (lit)
        SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    return drawn;
}
