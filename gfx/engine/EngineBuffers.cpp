// The engine's buffers: the static range buffers that sets are cut from, the
// sets themselves, the temporary buffers of each format and their caches,
// and what the engine frees when the device has no room for a new buffer.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/KavioBinding.h"
#include "base/share/ISharedManager.h"
#include "gfx/IMeshManager.h"
#include "gfx/ITextureManager.h"
#include "gfx/engine/GraphicsEngine.h"

namespace {

// A temporary buffer holds at least this many bytes of elements.
constexpr int TEMP_BUFFER_BYTES = 65536;

// The texture and mesh managers' own mode: drop the least recently used
// resources not used since a frame, up to a number of bytes.
constexpr int SHARED_CLEAR_UNUSED_SINCE = 2;

// These two overloads differ only in the buffer type, which lets the templates below serve
// vertices and indices alike. Here `format` is a flexible vertex format code.
HRESULT CreateD3DBuffer(IDirect3DDevice8* device, UINT bytes, DWORD usage, DWORD format, D3DPOOL pool,
                        IDirect3DVertexBuffer8** buffer) {
    return device->CreateVertexBuffer(bytes, usage, format, pool, buffer);
}

// For indices `format` carries a D3DFORMAT, such as D3DFMT_INDEX16, hence the cast.
HRESULT CreateD3DBuffer(IDirect3DDevice8* device, UINT bytes, DWORD usage, DWORD format, D3DPOOL pool,
                        IDirect3DIndexBuffer8** buffer) {
    return device->CreateIndexBuffer(bytes, usage, static_cast<D3DFORMAT>(format), pool, buffer);
}

// Managers that are not registered are skipped.
void ClearSharedManagers(int mode, int frame, int bytes) {
    for (int id : {SINGLETON_TEXTURE_MANAGER, SINGLETON_MESH_MANAGER})
        if (auto* manager = FindSingleton<ISharedManager>(id))
            manager->Clear(mode, frame, bytes);
}

// Visits the buffers of one cache after another. Entries are dereferenced unchecked, so a cache
// must not hold an empty pointer; LockTemp stores only buffers it has really built.
template <class Visit, class... Caches>
void ForEachCached(Visit visit, Caches&... caches) {
    (..., [&] {
        for (auto& [format, buffer] : caches)
            visit(*buffer.Get());
    }());
}

}  // namespace

// Creates a Direct3D buffer, freeing resources and retrying when that fails. The result is empty
// without a device, for a size that is not positive or too large, and when the last retry fails
// too.
template <class B>
CComPtr<B> CGraphicsEngine::CreateDeviceBuffer(int count, int elementSize, DWORD format, int kind) {
    // Multiplied in 64 bits so that an oversized request is refused instead of wrapping: 70,000
    // elements of 32,000 bytes make 2,240,000,000, above INT_MAX.
    const int64_t bytes = int64_t{count} * elementSize;
    if (!pDevice || bytes <= 0 || bytes > INT_MAX)
        return {};
    const bool software = (oAdapter.nVertexProcessing & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    DWORD usage = D3DUSAGE_WRITEONLY;
    if (software)
        usage |= D3DUSAGE_SOFTWAREPROCESSING;
    if (kind == BUFFER_KIND_DYNAMIC)
        usage |= D3DUSAGE_DYNAMIC;
    // Buffers in the default pool do not survive a device reset, which is why
    // ReleaseDeviceResources lets them go beforehand. Software vertex processing reads from system
    // memory instead.
    const D3DPOOL pool = software ? D3DPOOL_SYSTEMMEM : D3DPOOL_DEFAULT;
    auto create = [&] {
        CComPtr<B> buffer;
        if (FAILED(CreateD3DBuffer(pDevice.Get(), static_cast<UINT>(bytes), usage, format, pool, &buffer)))
            buffer.Reset();
        return buffer;
    };
    CComPtr<B> buffer = create();
    // Each retry frees more: what went unused for five frames, then what this
    // frame has not used, then whatever can go.
    for (int frame : {nFrame - 5, nFrame, nFrame + 1}) {
        if (buffer)
            break;
        // In frame 100 the retries pass 95, 100 and 101. This also empties the temporary caches,
        // so a caller must not rely on a cache entry across a buffer creation.
        FreeResources(frame, static_cast<int>(bytes));
        buffer = create();
    }
    return buffer;
}

template <class B>
CComPtr<CRangeDataBuffer<B>> CGraphicsEngine::CreateRangeBuffer(int count, DWORD format, int kind) {
    // The wrapper is built even when Direct3D gave no buffer, so callers can use the result
    // without testing it for null.
    const int elementSize = GetElementSize<B>(format);
    return new CRangeDataBuffer<B>(CreateDeviceBuffer<B>(count, elementSize, format, kind), count,
                                   elementSize, format, kind);
}

// Places a set in the selected range buffer, or in a new one just large enough for it. With a
// selected buffer, that buffer's own format and kind hold and the arguments for them are unused.
template <class TSet, class B, class I>
I* CGraphicsEngine::CreateSet(CRangeDataBuffer<B>* selected, int count, DWORD format, int primitiveType,
                              int kind, I* reuse) {
    // A set of another implementation cannot take our buffer.
    TSet* set = reuse != nullptr ? dynamic_cast<TSet*>(reuse) : new TSet;
    // Only a `reuse` set of another class ends up here as null.
    if (set == nullptr)
        return nullptr;
    CComPtr<CRangeDataBuffer<B>> buffer = selected;
    if (!buffer)
        buffer = CreateRangeBuffer<B>(count, format, kind);
    SBufferRange range;
    buffer->Allocate(count, range);
    set->Assign(buffer.Get(), StoredPrimitiveType(primitiveType), range);
    return set;
}

// Finds or builds the temporary buffer of this format, makes it the current one and locks room for
// `count` elements. Returns null for a count that is not positive, for a format without an element
// size, or when no buffer can be made.
template <class B>
void* CGraphicsEngine::LockTemp(std::unordered_map<DWORD, CComPtr<CTempBuffer<B>>>& cache,
                                CComPtr<CTempBuffer<B>>& current, int count, DWORD format,
                                int primitiveType) {
    const int elementSize = GetElementSize<B>(format);
    if (count <= 0 || elementSize == 0)
        return nullptr;
    const auto cached = cache.find(format);
    current = cached != cache.end() ? cached->second : CComPtr<CTempBuffer<B>>();
    if (current && current->GetCapacity() < count) {
        // A buffer that is too small is replaced rather than grown. The `cached` iterator is
        // invalid from here on and is not used again.
        cache.erase(format);
        current.Reset();
    }
    if (!current) {
        // For 28-byte elements the minimum is 65536 / 28 = 2340. A request for 100 therefore gets
        // 2340, and one for 3000 gets 3000.
        const int capacity = std::max(count, TEMP_BUFFER_BYTES / elementSize);
        CComPtr<B> buffer = CreateDeviceBuffer<B>(capacity, elementSize, format, BUFFER_KIND_DYNAMIC);
        // Kept without a Direct3D buffer, it would refuse every lock of its
        // format until the caches were cleared; the next lock tries anew.
        if (!buffer)
            return nullptr;
        current = new CTempBuffer<B>(buffer, format, elementSize, capacity, bOptBuffers);
        // Stored by key only now, because CreateDeviceBuffer may have cleared the cache while
        // making room.
        cache[format] = current;
    }
    return current->Lock(count, primitiveType);
}

// Until DropStaticVertices, CreateVertices cuts its sets from this buffer; afterwards each new set
// gets a buffer of its own. Indices work the same way.
bool CGraphicsEngine::SelectStaticVertices(int vertexCount, DWORD vertexFormat, int kind) {
    pStaticVertices = CreateRangeBuffer<IDirect3DVertexBuffer8>(vertexCount, vertexFormat, kind);
    return true;
}

bool CGraphicsEngine::DropStaticVertices() {
    pStaticVertices.Reset();
    return true;
}

bool CGraphicsEngine::SelectStaticIndices(int indexCount, int indexFormat, int kind) {
    pStaticIndices =
        CreateRangeBuffer<IDirect3DIndexBuffer8>(indexCount, static_cast<DWORD>(indexFormat), kind);
    return true;
}

bool CGraphicsEngine::DropStaticIndices() {
    pStaticIndices.Reset();
    return true;
}

IGFXVertices* CGraphicsEngine::CreateVertices(int count, DWORD vertexFormat, int primitiveType, int kind,
                                              IGFXVertices* reuse) {
    return CreateSet<CVertices>(pStaticVertices.Get(), count, vertexFormat, primitiveType, kind, reuse);
}

IGFXIndices* CGraphicsEngine::CreateIndices(int count, int indexFormat, int primitiveType, int kind,
                                            IGFXIndices* reuse) {
    return CreateSet<CIndices>(pStaticIndices.Get(), count, static_cast<DWORD>(indexFormat), primitiveType,
                               kind, reuse);
}

// A change of vertex format marks the cached buffers of both kinds for discard before the lock.
// The format is remembered because DrawTemp sets it as the vertex shader.
void* CGraphicsEngine::LockTempVertices(int count, DWORD vertexFormat, int primitiveType) {
    if (vertexFormat != nTempVertexFormat) {
        MarkBuffersForDiscard();
        nTempVertexFormat = vertexFormat;
    }
    return LockTemp(mTempVertexCache, pTempVertices, count, vertexFormat, primitiveType);
}

void* CGraphicsEngine::LockTempIndices(int count, int indexFormat, int primitiveType) {
    return LockTemp(mTempIndexCache, pTempIndices, count, static_cast<DWORD>(indexFormat), primitiveType);
}

// Tracks the format of the last draw, separately from that of the last temporary lock. Repeated
// draws in one format leave the buffers unmarked.
void CGraphicsEngine::NoteVertexFormatDrawn(DWORD vertexFormat) {
    if (vertexFormat == nLastDrawnVertexFormat)
        return;
    MarkBuffersForDiscard();
    nLastDrawnVertexFormat = vertexFormat;
}

// Ends the use of the current pair after a draw or an abandoned lock. The caches keep their
// references, so the next lock of the same format can take the same buffer again.
void CGraphicsEngine::DropTempBuffers() {
    if (pTempVertices)
        pTempVertices->UnlockAll();
    if (pTempIndices)
        pTempIndices->UnlockAll();
    pTempVertices.Reset();
    pTempIndices.Reset();
}

// Buffers already cached are switched here; later ones get the setting from LockTemp when they are
// built.
void CGraphicsEngine::SetOptBuffers(bool on) {
    bOptBuffers = on;
    ForEachCached([on](auto& buffer) { buffer.SetAppend(on); }, mTempVertexCache, mTempIndexCache);
}

void CGraphicsEngine::MarkBuffersForDiscard() {
    ForEachCached([](auto& buffer) { buffer.MarkForDiscard(); }, mTempVertexCache, mTempIndexCache);
}

void CGraphicsEngine::ClearCache() {
    ReleaseTempCaches();
    ClearSharedManagers(SHARED_CLEAR_UNREFERENCED, 0, 0);
    nFrame = 0;
}

// Starts with what nobody refers to, then has the managers drop resources not used since `frame`,
// up to `bytes`.
void CGraphicsEngine::FreeResources(int frame, int bytes) {
    ReleaseTempCaches();
    ClearSharedManagers(SHARED_CLEAR_UNREFERENCED, 0, 0);
    ClearSharedManagers(SHARED_CLEAR_UNUSED_SINCE, frame, bytes);
}

// Drops the caches' references only. A buffer that is current stays alive through pTempVertices or
// pTempIndices, so vertices already written survive when making an index buffer has to free
// memory.
void CGraphicsEngine::ReleaseTempCaches() {
    mTempVertexCache.clear();
    mTempIndexCache.clear();
}

void CGraphicsEngine::ReleaseBuffers() {
    pStaticVertices.Reset();
    pStaticIndices.Reset();
    pTempVertices.Reset();
    pTempIndices.Reset();
    ReleaseTempCaches();
    // With both formats at zero, the next lock or draw in a real vertex format counts as a change.
    nTempVertexFormat = 0;
    nLastDrawnVertexFormat = 0;
}
