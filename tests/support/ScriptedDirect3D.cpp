/*
 * Plays Direct3D 8 from a script shared with the test, without a graphics driver.
 * ScriptedDirect3DCreator gives a creator for the Direct3D object; that object makes devices, and
 * these make surfaces, textures and buffers, which all hold the same SScriptedDirect3D. Calls add
 * lines of words to its log and take their results from its fields, mostly after checking their
 * arguments. Tests compare those lines as text, so the order and spelling of the words must stay
 * as they are. Nothing here locks, so one script belongs to one thread at a time.
 */
#include "tests/support/ScriptedDirect3D.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <utility>

#include "platform/com/ComPtr.h"

namespace {

// D3DERR_NOTFOUND: the device has no depth-stencil surface.
constexpr HRESULT NO_DEPTH_STENCIL = static_cast<HRESULT>(0x88760866);

// Marks a value to be written in hex among the parts given to Words, where a bare DWORD comes out
// in decimal.
struct SHex {
    uint64_t value;
};

// Puts the stream's flags back, or the numbers after this one in the same line would turn hex as
// well. There is no 0x in front: 255 reads "ff".
std::ostream& operator<<(std::ostream& out, SHex hex) {
    const auto flags = out.flags();
    out << std::hex << hex.value;
    out.flags(flags);
    return out;
}

SHex Hex(DWORD value) { return {value}; }
// A null window reads "0".
SHex Hex(HWND window) { return {reinterpret_cast<uintptr_t>(window)}; }

// Logs whether a pointer was given, not its address, which would differ from run to run and could
// not be compared with a fixed line.
const char* Presence(const void* object, const char* name) { return object != nullptr ? name : "null"; }

// Joins the parts with single spaces: Words("LockRect", "all", Hex(16)) gives "LockRect all 10".
// Enumerations come out as their numbers, and floats with the stream's usual six significant
// digits.
template <class... T>
std::string Words(const T&... parts) {
    std::ostringstream text;
    // Empty before the first part and a space from then on, so the line has no space at either
    // end.
    const char* separator = "";
    ((text << separator << parts, separator = " "), ...);
    return text.str();
}

// The order is left, top, right, bottom: the far edges, not a width and a height.
std::string RectText(const RECT* rect) {
    return rect != nullptr ? Words(rect->left, rect->top, rect->right, rect->bottom) : "null";
}

std::string ColourText(const D3DCOLORVALUE& colour) { return Words(colour.r, colour.g, colour.b, colour.a); }

std::string VectorText(const D3DVECTOR& vector) { return Words(vector.x, vector.y, vector.z); }

// Counts itself in the script and answers QueryInterface for IUnknown only:
// the engine never asks a Direct3D object for another interface.
template <class I>
class CTScriptedObject : public CTComObject<I> {
public:
    // The count goes up here and down in the destructor, so a test finds references that were not
    // released by an `alive` that stays above zero. It goes through the member, since the
    // parameter is empty after the move.
    explicit CTScriptedObject(std::shared_ptr<SScriptedDirect3D> script) : pScript(std::move(script)) {
        ++pScript->alive;
    }
    ~CTScriptedObject() override { --pScript->alive; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        // With somewhere to write, the output is set on failure too: null for any interface but
        // IUnknown.
        if (object == nullptr)
            return E_POINTER;
        *object = iid == IID_IUnknown ? this : nullptr;
        if (*object == nullptr)
            return E_NOINTERFACE;
        // The caller gets a reference of its own, to be paid back with a Release.
        this->AddRef();
        return S_OK;
    }

protected:
    void Log(std::string line) { pScript->log.push_back(std::move(line)); }

    // A share of the script, so an object that outlives the test's own pointer can still log and
    // still count itself out.
    std::shared_ptr<SScriptedDirect3D> pScript;
};

// A new object's only reference, handed to the holder.
template <class T>
CComPtr<T> Adopt(T* fresh) {
    // The holder adds a reference to the one the object was born with; the Release below drops
    // that first one and leaves the holder's alone.
    CComPtr<T> held(fresh);
    fresh->Release();
    return held;
}

// `name` stands for the surface in the log lines of calls that take it.
class CScriptedSurface final : public CTScriptedObject<IDirect3DSurface8> {
public:
    // Four bytes are set aside for each pixel whatever the format. A 640 by 480 surface has rows
    // of 2560 + 16 = 2576 bytes and 1236480 bytes in all. The caller owns the object's first
    // reference.
    CScriptedSurface(std::shared_ptr<SScriptedDirect3D> script, UINT width, UINT height, D3DFORMAT format,
                     std::string name)
        : CTScriptedObject(std::move(script)),
          sName(std::move(name)),
          nWidth(width),
          nHeight(height),
          nFormat(format),
          vPixels(static_cast<size_t>(ROW_PADDING + width * 4) * height) {}

    HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
        Log("GetDesc");
        if (desc == nullptr)
            return D3DERR_INVALIDCALL;
        *desc = {};
        desc->Format = nFormat;
        desc->Type = D3DRTYPE_SURFACE;
        desc->Pool = D3DPOOL_SYSTEMMEM;
        // Counts the padding at the row ends as well, so it is larger than width times height
        // times 4.
        desc->Size = static_cast<UINT>(vPixels.size());
        desc->Width = nWidth;
        desc->Height = nHeight;
        return D3D_OK;
    }

    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        // Logged before any check, so that refused locks show in the log too.
        Log(Words("LockRect", rect != nullptr ? RectText(rect) : "all", Hex(flags)));
        const RECT whole = {0, 0, static_cast<LONG>(nWidth), static_cast<LONG>(nHeight)};
        const RECT area = rect != nullptr ? *rect : whole;
        // An empty or reversed rectangle is refused as well as one that reaches past an edge; the
        // right and bottom edges may equal the width and the height.
        const bool inside = area.left >= 0 && area.top >= 0 && area.left < area.right &&
                            area.top < area.bottom && area.right <= whole.right &&
                            area.bottom <= whole.bottom;
        // One lock at a time: a second one is refused until UnlockRect, even for another
        // rectangle.
        if (locked == nullptr || bLocked || !inside)
            return D3DERR_INVALIDCALL;
        bLocked = true;
        locked->Pitch = Pitch();
        // For a surface 4 pixels wide the pitch is 32, so a rectangle starting at column 2 of row
        // 1 begins at byte 1 * 32 + 2 * 4 = 40.
        locked->pBits = vPixels.data() + area.top * Pitch() + area.left * 4;
        return D3D_OK;
    }

    HRESULT UnlockRect() override {
        Log("UnlockRect");
        // An unlock without a lock fails, so that unpaired calls show up.
        if (!bLocked)
            return D3DERR_INVALIDCALL;
        bLocked = false;
        return D3D_OK;
    }

    const std::string& Name() const { return sName; }

    bool Fits(UINT width, UINT height, D3DFORMAT format) const {
        return nWidth == width && nHeight == height && nFormat == format;
    }

    // Asks `picture` for the colour of each pixel, row by row, and leaves the padding bytes alone.
    // Works without a lock and adds nothing to the log.
    void Paint(const std::function<D3DCOLOR(UINT x, UINT y)>& picture) {
        for (UINT y = 0; y < nHeight; ++y) {
            for (UINT x = 0; x < nWidth; ++x) {
                const D3DCOLOR colour = picture(x, y);
                std::memcpy(vPixels.data() + y * Pitch() + x * 4, &colour, 4);
            }
        }
    }

private:
    // Rows lie further apart than their pixels, so that a reader which
    // ignores the pitch is caught.
    static constexpr int ROW_PADDING = 16;

    // Must agree with the size the constructor gives vPixels, or the last rows would lie outside
    // it.
    int Pitch() const { return static_cast<int>(nWidth * 4 + ROW_PADDING); }

    std::string sName;
    UINT nWidth;
    UINT nHeight;
    D3DFORMAT nFormat;
    std::vector<BYTE> vPixels;
    bool bLocked = false;
};

// "null" for no surface, "foreign" for one the script did not make.
std::string SurfaceName(IDirect3DSurface8* surface) {
    if (surface == nullptr)
        return "null";
    // The cast tells the script's own surfaces from others by their real type, so a foreign
    // surface can be logged without being asked for a name.
    auto* scripted = dynamic_cast<CScriptedSurface*>(surface);
    return scripted != nullptr ? scripted->Name() : "foreign";
}

// How a texture format lies in memory: blocks of blockSide × blockSide
// pixels of blockBytes each, 1 × 1 for the formats without compression.
struct STextureLayout {
    D3DFORMAT format;
    UINT blockSide;
    UINT blockBytes;
};

// Also the list of formats that CreateTexture accepts: one without an entry here is refused. The
// pitch and the size of a level follow from its two numbers.
constexpr STextureLayout TEXTURE_LAYOUTS[] = {
    {D3DFMT_A8R8G8B8, 1, 4}, {D3DFMT_X8R8G8B8, 1, 4}, {D3DFMT_R5G6B5, 1, 2}, {D3DFMT_X1R5G5B5, 1, 2},
    {D3DFMT_A1R5G5B5, 1, 2}, {D3DFMT_A4R4G4B4, 1, 2}, {D3DFMT_V8U8, 1, 2},   {D3DFMT_L6V5U5, 1, 2},
    {D3DFMT_DXT1, 4, 8},     {D3DFMT_DXT2, 4, 16},    {D3DFMT_DXT3, 4, 16},  {D3DFMT_DXT4, 4, 16},
    {D3DFMT_DXT5, 4, 16},
};

// Null for a format the scripted device makes no textures of.
const STextureLayout* TextureLayout(D3DFORMAT format) {
    for (const STextureLayout& layout : TEXTURE_LAYOUTS)
        if (layout.format == format)
            return &layout;
    return nullptr;
}

// The sides of textures when the adapter names no maximum.
constexpr UINT DEFAULT_MAX_TEXTURE_SIDE = 8192;

// A texture whose levels keep real bytes, rows of blocks or pixels
// `texturePadding` bytes further apart than their bytes. Named "texture N",
// N counting the textures its device made.
class CScriptedTexture final : public CTScriptedObject<IDirect3DTexture8> {
public:
    // Lays out all levels at once. `levels` is the final number here; CreateTexture has already
    // turned 0 into a full chain.
    CScriptedTexture(std::shared_ptr<SScriptedDirect3D> script, int number, const D3DSURFACE_DESC& desc,
                     UINT levels, const STextureLayout& layout)
        : CTScriptedObject(std::move(script)), sName(Words("texture", number)), oDesc(desc) {
        for (UINT level = 0; level < levels; ++level) {
            SLevel& made = vLevels.emplace_back();
            // Sides halve and round down but stop at 1: an 8 by 2 texture has levels of 8 by 2, 4
            // by 1, 2 by 1 and 1 by 1.
            made.width = std::max(1u, desc.Width >> level);
            made.height = std::max(1u, desc.Height >> level);
            // Rounded up, since a block begun takes its full bytes: a DXT1 level 10 pixels wide
            // needs (10 + 3) / 4 = 3 blocks, 24 bytes before the padding, and a 1 by 1 level still
            // takes a whole block.
            const UINT blocksWide = (made.width + layout.blockSide - 1) / layout.blockSide;
            const UINT blockRows = (made.height + layout.blockSide - 1) / layout.blockSide;
            made.pitch = static_cast<int>(blocksWide * layout.blockBytes + pScript->texturePadding);
            made.bytes.resize(static_cast<size_t>(made.pitch) * blockRows);
        }
    }

    DWORD GetLevelCount() override {
        Log(Words("GetLevelCount", sName));
        return static_cast<DWORD>(vLevels.size());
    }

    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
        Log(Words("GetLevelDesc", sName, level));
        if (desc == nullptr || level >= vLevels.size())
            return D3DERR_INVALIDCALL;
        *desc = oDesc;
        // The format, usage and pool are those of the whole texture; these three fields differ
        // from level to level. Size includes the padding.
        desc->Size = static_cast<UINT>(vLevels[level].bytes.size());
        desc->Width = vLevels[level].width;
        desc->Height = vLevels[level].height;
        return D3D_OK;
    }

    // Makes a new surface at each call, with the level's size and format and a name such as
    // "texture 1 0". It has pixels of its own: what is written to it does not reach the bytes that
    // LockRect gives out. The caller must release it.
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override {
        Log(Words("GetSurfaceLevel", sName, level));
        if (surface == nullptr)
            return D3DERR_INVALIDCALL;
        *surface = nullptr;
        if (level >= vLevels.size())
            return D3DERR_INVALIDCALL;
        *surface = new CScriptedSurface(pScript, vLevels[level].width, vLevels[level].height, oDesc.Format,
                                        Words(sName, level));
        return D3D_OK;
    }

    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
        Log(Words("LockRect", sName, level, rect != nullptr ? RectText(rect) : "all", Hex(flags)));
        // The engine locks whole levels only.
        if (locked == nullptr || rect != nullptr || level >= vLevels.size() || vLevels[level].locked)
            return D3DERR_INVALIDCALL;
        // The mark belongs to the level, so different levels may be locked at the same time.
        vLevels[level].locked = true;
        locked->Pitch = vLevels[level].pitch;
        locked->pBits = vLevels[level].bytes.data();
        return D3D_OK;
    }

    HRESULT UnlockRect(UINT level) override {
        Log(Words("UnlockRect", sName, level));
        if (level >= vLevels.size() || !vLevels[level].locked)
            return D3DERR_INVALIDCALL;
        vLevels[level].locked = false;
        return D3D_OK;
    }

    const std::string& Name() const { return sName; }

private:
    struct SLevel {
        UINT width = 0;
        UINT height = 0;
        // Bytes from one row of blocks to the next, padding included; for a compressed format that
        // is one step for four rows of pixels.
        int pitch = 0;
        std::vector<BYTE> bytes;
        bool locked = false;
    };

    std::string sName;
    D3DSURFACE_DESC oDesc;
    std::vector<SLevel> vLevels;
};

// The counterpart of SurfaceName for textures, with the same words for null and for foreign ones.
std::string TextureName(IDirect3DBaseTexture8* texture) {
    if (texture == nullptr)
        return "null";
    auto* scripted = dynamic_cast<CScriptedTexture*>(texture);
    return scripted != nullptr ? scripted->Name() : "foreign";
}

// A vertex buffer (I = IDirect3DVertexBuffer8) or an index buffer.
template <class I>
class CTScriptedBuffer final : public CTScriptedObject<I> {
public:
    // `kind` and `number` make the name, such as "vertex 1".
    CTScriptedBuffer(std::shared_ptr<SScriptedDirect3D> script, const char* kind, int number, UINT length)
        : CTScriptedObject<I>(std::move(script)),
          sName(Words(kind, number)),
          pBytes(std::make_shared<std::vector<BYTE>>(length)) {
        // The script and the buffer share the same bytes, so a test can look at what was written
        // through Lock without calling the buffer. A later buffer of the same name, say from a
        // second device, takes over the entry.
        this->pScript->bufferBytes[sName] = pBytes;
    }

    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        this->Log(Words("Lock", sName, offset, size, Hex(flags)));
        if (data == nullptr)
            return D3DERR_INVALIDCALL;
        *data = nullptr;
        // Size 0 means everything up to the end. The sum is made in 64 bits, because in 32 it
        // could wrap: offset 16 with size 0xFFFFFFF8 would come to 8 and pass the check.
        const uint64_t end = size == 0 ? pBytes->size() : uint64_t{offset} + size;
        // An offset equal to the length is refused too, as no byte lies there.
        if (offset >= pBytes->size() || end > pBytes->size())
            return D3DERR_INVALIDCALL;
        // Locks are counted, not refused while one is open, so each needs an Unlock of its own.
        ++nLocks;
        *data = pBytes->data() + offset;
        return D3D_OK;
    }

    HRESULT Unlock() override {
        this->Log(Words("Unlock", sName));
        if (nLocks == 0)
            return D3DERR_INVALIDCALL;
        --nLocks;
        return D3D_OK;
    }

private:
    std::string sName;
    std::shared_ptr<std::vector<BYTE>> pBytes;
    int nLocks = 0;
};

// Keeps the little that the device is asked to give back: its surfaces, the viewport and the
// render states. Other state, such as textures, lights, materials and transforms, goes into the
// log alone, and drawing is not checked against it.
class CScriptedDevice final : public CTScriptedObject<IDirect3DDevice8> {
public:
    CScriptedDevice(std::shared_ptr<SScriptedDirect3D> script, UINT adapter,
                    const D3DPRESENT_PARAMETERS& parameters)
        : CTScriptedObject(std::move(script)), nAdapter(adapter) {
        // The back buffer must exist as soon as the device does, since GetRenderTarget may be the
        // first call.
        MakeSurfaces(parameters);
    }

    HRESULT TestCooperativeLevel() override {
        Log("TestCooperativeLevel");
        return pScript->testCooperativeLevel.Take();
    }

    // Takes nothing from the script's queued results when the parameters are null or a surface is
    // still held. Viewport, render states and the counters behind the names stay as they were.
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
        if (parameters == nullptr) {
            Log("Reset null");
            return D3DERR_INVALIDCALL;
        }
        Log("Reset " + PresentationText(*parameters));
        // Direct3D refuses to reset while anyone else holds the device's surfaces.
        if (HeldOutside(pRenderTarget) || HeldOutside(pDepthStencil)) {
            // A line of its own, so that a test can tell this refusal from a failure it scripted
            // itself.
            Log("Reset refused: a surface of the device is still held");
            return D3DERR_INVALIDCALL;
        }
        const HRESULT result = pScript->reset.Take();
        // After a scripted failure the old surfaces stay in place and no presentation is recorded.
        if (SUCCEEDED(result)) {
            pScript->presentations.push_back(*parameters);
            MakeSurfaces(*parameters);
        }
        return result;
    }

    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override {
        // The window and the region are added only when given, so a plain call reads "Present src
        // null dst null".
        std::string line = Words("Present src", RectText(sourceRect), "dst", RectText(destRect));
        if (destWindowOverride != nullptr)
            line += Words(" window", Hex(destWindowOverride));
        if (dirtyRegion != nullptr)
            line += " region";
        Log(std::move(line));
        return pScript->present.Take();
    }

    void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override {
        Log(Words("SetGammaRamp", Hex(flags)));
        // Kept in the script, where a test can read the ramp or put one there before GetGammaRamp
        // is called.
        if (ramp != nullptr)
            pScript->gammaRamp = *ramp;
    }

    void GetGammaRamp(D3DGAMMARAMP* ramp) override {
        Log("GetGammaRamp");
        if (ramp != nullptr)
            *ramp = pScript->gammaRamp;
    }

    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override {
        // All surfaces made here share the name "image", so the log cannot tell two of them apart.
        Log(Words("CreateImageSurface", width, height, format));
        if (surface == nullptr || width == 0 || height == 0)
            return D3DERR_INVALIDCALL;
        *surface = new CScriptedSurface(pScript, width, height, format, "image");
        return D3D_OK;
    }

    HRESULT GetFrontBuffer(IDirect3DSurface8* destination) override {
        Log("GetFrontBuffer");
        auto* surface = dynamic_cast<CScriptedSurface*>(destination);
        // CreateDevice has checked nAdapter, so at() finds the entry as long as the test does not
        // shorten the list while the device lives.
        const D3DDISPLAYMODE& mode = pScript->adapters.at(nAdapter).displayMode;
        // The destination must be one of the script's surfaces, in A8R8G8B8 and exactly the size
        // of the adapter's display mode, not of the back buffer.
        if (surface == nullptr || !surface->Fits(mode.Width, mode.Height, D3DFMT_A8R8G8B8))
            return D3DERR_INVALIDCALL;
        surface->Paint(pScript->frontBuffer);
        return D3D_OK;
    }

    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override {
        Log("GetRenderTarget");
        // HandOut adds a reference that the caller must release; until then Reset is refused.
        return HandOut(pRenderTarget, pScript->renderTargetResult, surface);
    }

    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override {
        Log("GetDepthStencilSurface");
        return HandOut(pDepthStencil, pScript->depthStencilSurfaceResult, surface);
    }

    HRESULT BeginScene() override {
        Log("BeginScene");
        return D3D_OK;
    }

    HRESULT EndScene() override {
        Log("EndScene");
        return D3D_OK;
    }

    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override {
        std::string line = Words("Clear", count, Hex(flags), Hex(color), z, stencil);
        // With null rectangles the count is still in the line, but nothing is read through the
        // pointer.
        for (DWORD i = 0; rects != nullptr && i < count; ++i)
            line += Words(" rect", rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
        Log(std::move(line));
        return D3D_OK;
    }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override {
        // A stream of its own and not Words, whose six digits would lose part of a float. With
        // nine digits 0.1f reads "0.100000001".
        std::ostringstream line;
        // Enough digits that a test reads back the very floats the device got.
        line << std::setprecision(std::numeric_limits<float>::max_digits10) << "SetTransform " << state;
        // Row by row: i = 6 is m[1][2]. A null matrix leaves the line with the state alone.
        for (int i = 0; matrix != nullptr && i < 16; ++i)
            line << ' ' << matrix->m[i / 4][i % 4];
        Log(line.str());
        return matrix != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override {
        if (viewport == nullptr) {
            Log("SetViewport null");
            return D3DERR_INVALIDCALL;
        }
        Log(Words("SetViewport", viewport->X, viewport->Y, viewport->Width, viewport->Height, viewport->MinZ,
                  viewport->MaxZ));
        // Stored as given, without a check against the size of the render target.
        oViewport = *viewport;
        return D3D_OK;
    }

    HRESULT GetViewport(D3DVIEWPORT8* viewport) override {
        Log("GetViewport");
        if (viewport == nullptr)
            return D3DERR_INVALIDCALL;
        *viewport = oViewport;
        return D3D_OK;
    }

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        Log(Words("SetRenderState", state, value));
        mRenderStates[state] = value;
        return D3D_OK;
    }

    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override {
        Log(Words("GetRenderState", state));
        if (value == nullptr)
            return D3DERR_INVALIDCALL;
        // A state that was not set reads 0, not the default Direct3D documents for it; code that
        // saves and restores states gets that 0 back.
        const auto found = mRenderStates.find(state);
        *value = found != mRenderStates.end() ? found->second : 0;
        return D3D_OK;
    }

    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override {
        // Takes no reference: binding a texture does not keep it alive, and `alive` falls as soon
        // as its last owner lets go. The same goes for the buffers below.
        Log(Words("SetTexture", stage, Presence(texture, "texture")));
        return D3D_OK;
    }

    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override {
        Log(Words("SetTextureStageState", stage, type, value));
        return D3D_OK;
    }

    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override {
        Log(Words("SetStreamSource", stream, Presence(buffer, "buffer"), stride));
        return D3D_OK;
    }

    HRESULT SetIndices(IDirect3DIndexBuffer8* indices, UINT baseVertexIndex) override {
        Log(Words("SetIndices", Presence(indices, "buffer"), baseVertexIndex));
        return D3D_OK;
    }

    HRESULT SetVertexShader(DWORD vertexFormat) override {
        Log(Words("SetVertexShader", vertexFormat));
        return D3D_OK;
    }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override {
        // The counts are logged as given and not compared with the size of a buffer.
        Log(Words("DrawPrimitive", type, startVertex, primitiveCount));
        return D3D_OK;
    }

    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT primitiveCount) override {
        Log(Words("DrawIndexedPrimitive", type, minIndex, vertexCount, startIndex, primitiveCount));
        return D3D_OK;
    }

    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override {
        if (light == nullptr) {
            Log(Words("SetLight", index, "null"));
            return D3DERR_INVALIDCALL;
        }
        // Labels stand before the groups of numbers, so a test can see which value is wrong. The
        // fields are read here, during the call, so the caller may reuse its struct afterwards.
        Log(Words("SetLight", index, "type", light->Type, "diffuse", ColourText(light->Diffuse), "specular",
                  ColourText(light->Specular), "ambient", ColourText(light->Ambient), "position",
                  VectorText(light->Position), "direction", VectorText(light->Direction), "range",
                  light->Range, "falloff", light->Falloff, "attenuation", light->Attenuation0,
                  light->Attenuation1, light->Attenuation2, "theta", light->Theta, "phi", light->Phi));
        return D3D_OK;
    }

    HRESULT LightEnable(DWORD index, BOOL enable) override {
        Log(Words("LightEnable", index, enable));
        return D3D_OK;
    }

    HRESULT SetMaterial(const D3DMATERIAL8* material) override {
        if (material == nullptr) {
            Log("SetMaterial null");
            return D3DERR_INVALIDCALL;
        }
        Log(Words("SetMaterial diffuse", ColourText(material->Diffuse), "ambient",
                  ColourText(material->Ambient), "specular", ColourText(material->Specular), "emissive",
                  ColourText(material->Emissive), "power", material->Power));
        return D3D_OK;
    }

    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD vertexFormat, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override {
        // Usage, format and pool matter to the log alone; the buffer behaves the same for all of
        // them.
        Log(Words("CreateVertexBuffer", length, Hex(usage), vertexFormat, pool));
        return CreateBuffer("vertex", length, buffer);
    }

    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override {
        Log(Words("CreateIndexBuffer", length, Hex(usage), format, pool));
        return CreateBuffer("index", length, buffer);
    }

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override {
        Log(Words("CreateTexture", width, height, levels, Hex(usage), format, pool));
        if (texture == nullptr)
            return D3DERR_INVALIDCALL;
        *texture = nullptr;
        // A side of 0 in the adapter's caps counts as "not set" and gives way to
        // DEFAULT_MAX_TEXTURE_SIDE.
        const D3DCAPS8& caps = pScript->adapters.at(nAdapter).caps;
        const UINT maxWidth = caps.MaxTextureWidth != 0 ? caps.MaxTextureWidth : DEFAULT_MAX_TEXTURE_SIDE;
        const UINT maxHeight = caps.MaxTextureHeight != 0 ? caps.MaxTextureHeight : DEFAULT_MAX_TEXTURE_SIDE;
        const STextureLayout* layout = TextureLayout(format);
        // The length of a full chain down to 1 by 1: for 256 by 64, bit_width(256) = 9 levels,
        // from 256 to 1. More levels than that are refused, and 0 asks for all of them.
        const auto chain = static_cast<UINT>(std::bit_width(std::max(width, height)));
        if (layout == nullptr || width == 0 || height == 0 || width > maxWidth || height > maxHeight ||
            levels > chain)
            return D3DERR_INVALIDCALL;
        // Taken after the arguments have passed, so a request that is invalid anyway does not use
        // up a result the test queued for a later one.
        const HRESULT result = pScript->createTexture.Take();
        if (FAILED(result))
            return result;
        // The description of the top level; Size stays 0 here, as GetLevelDesc fills it in for
        // each level.
        D3DSURFACE_DESC desc = {};
        desc.Format = format;
        desc.Type = D3DRTYPE_SURFACE;
        desc.Usage = usage;
        desc.Pool = pool;
        desc.Width = width;
        desc.Height = height;
        *texture =
            new CScriptedTexture(pScript, ++nTexturesMade, desc, levels != 0 ? levels : chain, *layout);
        return result;
    }

    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, IDirect3DSurface8** surface) override {
        // No scripted result applies here: valid sides are enough for success. The names count up
        // as "depth 1", "depth 2", apart from the device's own "autodepth".
        Log(Words("CreateDepthStencilSurface", width, height, format, multiSample));
        if (surface == nullptr)
            return D3DERR_INVALIDCALL;
        *surface = nullptr;
        if (width == 0 || height == 0)
            return D3DERR_INVALIDCALL;
        *surface = new CScriptedSurface(pScript, width, height, format, Words("depth", ++nDepthStencilsMade));
        return D3D_OK;
    }

    HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) override {
        Log(Words("UpdateTexture", TextureName(source), TextureName(destination)));
        // No bytes move between the textures; a test learns of the copy from the log.
        return source != nullptr && destination != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT CopyRects(IDirect3DSurface8* source, const RECT* sourceRects, UINT count,
                      IDirect3DSurface8* destination, const POINT* destinationPoints) override {
        Log(Words("CopyRects", SurfaceName(source), Presence(sourceRects, "rects"), count,
                  SurfaceName(destination), Presence(destinationPoints, "points")));
        // Success asks for the two surfaces alone. As in UpdateTexture, no pixels are copied.
        return source != nullptr && destination != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* depthStencil) override {
        // Logged without being kept: GetRenderTarget goes on handing out the back buffer. Null is
        // allowed for the depth-stencil surface but not for the target.
        Log(Words("SetRenderTarget", SurfaceName(renderTarget), SurfaceName(depthStencil)));
        return renderTarget != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
    }

private:
    // The common part of both buffer calls. One counter serves both kinds, so a vertex buffer and
    // then an index buffer are named "vertex 1" and "index 2". Failed calls take no number.
    template <class I>
    HRESULT CreateBuffer(const char* kind, UINT length, I** buffer) {
        if (buffer == nullptr)
            return D3DERR_INVALIDCALL;
        *buffer = nullptr;
        if (length == 0)
            return D3DERR_INVALIDCALL;
        const HRESULT result = pScript->createBuffer.Take();
        if (SUCCEEDED(result))
            *buffer = new CTScriptedBuffer<I>(pScript, kind, ++nBuffersMade, length);
        return result;
    }

    // Used at creation and after a successful reset. Assigning the holders releases the surfaces
    // they had.
    void MakeSurfaces(const D3DPRESENT_PARAMETERS& parameters) {
        pRenderTarget =
            Adopt(new CScriptedSurface(pScript, parameters.BackBufferWidth, parameters.BackBufferHeight,
                                       parameters.BackBufferFormat, "backbuffer"));
        // Emptied first, since the new parameters may ask for no depth-stencil surface, and the
        // old one must not stay behind then.
        pDepthStencil.Reset();
        if (parameters.EnableAutoDepthStencil)
            pDepthStencil =
                Adopt(new CScriptedSurface(pScript, parameters.BackBufferWidth, parameters.BackBufferHeight,
                                           parameters.AutoDepthStencilFormat, "autodepth"));
    }

    static bool HeldOutside(const CComPtr<CScriptedSurface>& surface) {
        if (!surface)
            return false;
        // The count can be read only from what Release returns, so a reference is added and
        // dropped again. If the device alone holds the surface the answer is 1; with one more
        // holder it is 2, and the reset is refused.
        surface->AddRef();
        return surface->Release() > 1;
    }

    // The order of the checks decides the answer: a null output, then the scripted failure, then
    // the surface that does not exist. After the first check the output is null on every failure.
    static HRESULT HandOut(const CComPtr<CScriptedSurface>& held, HRESULT scripted, IDirect3DSurface8** out) {
        if (out == nullptr)
            return D3DERR_INVALIDCALL;
        *out = nullptr;
        if (FAILED(scripted))
            return scripted;
        if (!held)
            return NO_DEPTH_STENCIL;
        // For the caller, who releases it; the device keeps its own reference.
        held->AddRef();
        *out = held.Get();
        return D3D_OK;
    }

    UINT nAdapter;
    CComPtr<CScriptedSurface> pRenderTarget;
    CComPtr<CScriptedSurface> pDepthStencil;
    std::map<DWORD, DWORD> mRenderStates;
    D3DVIEWPORT8 oViewport = {};
    // These counters go up for as long as the device lives, through resets too, so it does not
    // give the same name to two objects of a kind.
    int nBuffersMade = 0;
    int nTexturesMade = 0;
    int nDepthStencilsMade = 0;
};

// Answers the questions asked before a device exists, from the script's adapters and its sets of
// accepted formats. Device types and the adapter format of a check are logged, but most do not
// sway the answer.
class CScriptedDirect3D8 final : public CTScriptedObject<IDirect3D8> {
public:
    using CTScriptedObject::CTScriptedObject;

    UINT GetAdapterCount() override {
        Log("GetAdapterCount");
        return static_cast<UINT>(pScript->adapters.size());
    }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override {
        Log(Words("GetAdapterIdentifier", adapter, Hex(flags)));
        const SScriptedAdapter* scripted = Adapter(adapter);
        if (scripted == nullptr || identifier == nullptr)
            return D3DERR_INVALIDCALL;
        *identifier = {};
        // Leaves room for the final zero, which the clearing above has put there; a longer name is
        // cut off.
        scripted->driver.copy(identifier->Driver, sizeof(identifier->Driver) - 1);
        scripted->description.copy(identifier->Description, sizeof(identifier->Description) - 1);
        identifier->VendorId = scripted->vendorId;
        identifier->DeviceId = scripted->deviceId;
        identifier->DeviceIdentifier = scripted->deviceIdentifier;
        // The fields are filled in even when the scripted result is a failure, so code that
        // ignores the result would still see them.
        return scripted->identifierResult;
    }

    UINT GetAdapterModeCount(UINT adapter) override {
        Log(Words("GetAdapterModeCount", adapter));
        const SScriptedAdapter* scripted = Adapter(adapter);
        return scripted != nullptr ? static_cast<UINT>(scripted->modes.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override {
        Log(Words("EnumAdapterModes", adapter, mode));
        const SScriptedAdapter* scripted = Adapter(adapter);
        // `mode` counts from 0 up to one below what GetAdapterModeCount answers.
        if (scripted == nullptr || displayMode == nullptr || mode >= scripted->modes.size())
            return D3DERR_INVALIDCALL;
        *displayMode = scripted->modes[mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override {
        Log(Words("GetAdapterDisplayMode", adapter));
        const SScriptedAdapter* scripted = Adapter(adapter);
        if (scripted == nullptr || displayMode == nullptr)
            return D3DERR_INVALIDCALL;
        *displayMode = scripted->displayMode;
        return scripted->displayModeResult;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override {
        Log(Words("CheckDeviceType", adapter, type, displayFormat, backBufferFormat, windowed));
        // Both formats must be the same and in the script's set; the device type and the windowed
        // flag are logged without deciding anything.
        const bool accepted = Adapter(adapter) != nullptr && displayFormat == backBufferFormat &&
                              pScript->deviceTypes.count(displayFormat);
        return accepted ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        Log(Words("CheckDeviceFormat", adapter, type, adapterFormat, Hex(usage), resourceType, checkFormat));
        // Usage, resource type and format must match an entry together: a format accepted as a
        // texture is not thereby accepted as a render target.
        const bool accepted = Adapter(adapter) != nullptr &&
                              pScript->formats.count(SFormatUse{usage, resourceType, checkFormat});
        return accepted ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override {
        Log(Words("CheckDepthStencilMatch", adapter, type, adapterFormat, renderTargetFormat,
                  depthStencilFormat));
        // Depends on the depth-stencil format alone, so a test cannot accept it for one render
        // target format and refuse it for another.
        const bool accepted =
            Adapter(adapter) != nullptr && pScript->depthStencilMatches.count(depthStencilFormat);
        return accepted ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        Log(Words("GetDeviceCaps", adapter, type));
        const SScriptedAdapter* scripted = Adapter(adapter);
        if (scripted == nullptr || caps == nullptr)
            return D3DERR_INVALIDCALL;
        *caps = scripted->caps;
        return scripted->capsResult;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
        Log(Words("CreateDevice", adapter, type, Hex(focusWindow), Hex(behaviorFlags),
                  parameters != nullptr ? PresentationText(*parameters) : "null"));
        if (device == nullptr || parameters == nullptr || Adapter(adapter) == nullptr)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        // The output is already null here, as it must be when no device is made. This result is a
        // plain field and not a queue, so it holds until the test changes it.
        if (FAILED(pScript->createDeviceResult))
            return pScript->createDeviceResult;
        // Creation and successful resets add to the same list, so its last entry describes the
        // surfaces in use when there is one device.
        pScript->presentations.push_back(*parameters);
        *device = new CScriptedDevice(pScript, adapter, *parameters);
        return D3D_OK;
    }

private:
    // Null for an index past the end, which the callers turn into a failed answer or a count of 0.
    const SScriptedAdapter* Adapter(UINT adapter) const {
        return adapter < pScript->adapters.size() ? &pScript->adapters[adapter] : nullptr;
    }
};

}  // namespace

// Gives the queued results one by one, then `then` for good: with two results queued, the third
// call and all later ones answer `then`.
HRESULT SScriptedResults::Take() {
    if (next.empty())
        return then;
    const HRESULT result = next.front();
    next.pop_front();
    return result;
}

std::vector<std::string> SScriptedDirect3D::Lines(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        // The prefix must end where a word ends: "SetTexture" finds "SetTexture 0 null" but not
        // the lines of SetTextureStageState. A prefix of several words works too.
        if (line.starts_with(prefix) && (line.size() == prefix.size() || line[prefix.size()] == ' '))
            lines.push_back(line);
    }
    return lines;
}

bool SScriptedDirect3D::Logged(std::string_view line) const {
    // The whole line must match, arguments included; for a call with any arguments use Lines.
    return std::find(log.begin(), log.end(), line) != log.end();
}

Direct3DCreator ScriptedDirect3DCreator(std::shared_ptr<SScriptedDirect3D> script) {
    // The creator holds its own share of the script, so it can be called after the test has
    // dropped its pointer.
    return [script](UINT sdkVersion) -> IDirect3D8* {
        // Logged before the script is asked whether Direct3D is there, so an attempt that gets
        // null shows as well.
        script->log.push_back(Words("Direct3DCreate8", sdkVersion));
        return script->available ? new CScriptedDirect3D8(script) : nullptr;
    };
}

// Puts `creator` in place and keeps the one it replaces. Nested scopes must end in reverse order,
// or an outer creator would be put back too early.
CDirect3DCreatorScope::CDirect3DCreatorScope(Direct3DCreator creator)
    : oPrevious(SetDirect3DCreator(std::move(creator))) {}

CDirect3DCreatorScope::~CDirect3DCreatorScope() { SetDirect3DCreator(std::move(oPrevious)); }

// The common text of the CreateDevice and Reset lines, so a test can build its expected line from
// the same parameters. The size is one word, such as "640x480"; the window and the flags are in
// hex, the rest in decimal.
std::string PresentationText(const D3DPRESENT_PARAMETERS& parameters) {
    return Words(
        std::to_string(parameters.BackBufferWidth) + "x" + std::to_string(parameters.BackBufferHeight),
        "format", parameters.BackBufferFormat, "buffers", parameters.BackBufferCount, "multisample",
        parameters.MultiSampleType, "swap", parameters.SwapEffect, "window", Hex(parameters.hDeviceWindow),
        "windowed", parameters.Windowed, "autodepth", parameters.EnableAutoDepthStencil,
        parameters.AutoDepthStencilFormat, "flags", Hex(parameters.Flags), "rate",
        parameters.FullScreen_RefreshRateInHz, "interval", parameters.FullScreen_PresentationInterval);
}
