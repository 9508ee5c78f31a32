#pragma once
// A Direct3D 8 that answers as a test scripts it and writes down every call.
// The test fills an SScriptedDirect3D (adapters, their modes and capabilities,
// which formats the checks accept, the results of device calls), installs it
// as the creator behind Direct3DCreate8 with CDirect3DCreatorScope, runs the
// code under test and then reads the log. Every object made from one script
// shares it, and keeps it alive, so a leaked object is seen in `alive`
// instead of crashing later.
//
// Log lines, one per call, numbers in decimal except flags, colours and
// window handles in hex:
//   Direct3DCreate8 220
//   GetAdapterCount | GetAdapterIdentifier 0 2 | GetDeviceCaps 0 1
//   GetAdapterModeCount 0 | EnumAdapterModes 0 3 | GetAdapterDisplayMode 0
//   CheckDeviceType 0 1 22 22 0          adapter, device type, display and back-buffer format, windowed
//   CheckDeviceFormat 0 1 22 2 1 75      adapter, device type, adapter format, usage, resource type, format
//   CheckDepthStencilMatch 0 1 22 22 75  adapter, device type, adapter, render-target, depth format
//   CreateDevice 0 1 0 40 <parameters>   adapter, device type, window, behaviour flags
//   Reset <parameters>
//     <parameters>: 800x600 format 22 buffers 1 multisample 0 swap 2 window 0 windowed 0
//                   autodepth 1 75 flags 0 rate 85 interval 1
//   TestCooperativeLevel | BeginScene | EndScene | GetFrontBuffer | GetGammaRamp
//   Present src 0 0 640 480 dst 10 20 650 500 | Present src null dst null
//   Clear 0 3 ff000000 1 0 (count, flags, colour, z, stencil; then " rect x1 y1 x2 y2" each)
//   SetGammaRamp 1 | CreateImageSurface 1024 768 21 | GetRenderTarget | GetDepthStencilSurface
//   SetRenderState 27 1 | SetTextureStageState 0 16 1 | SetTexture 0 null
//   SetStreamSource 0 null 4 | SetIndices null 0 | SetViewport 0 0 640 480 0 1
//   SetTransform 256 <16 numbers, rows first, with every digit a float needs>
//   SetVertexShader 450 | DrawPrimitive 2 0 12 (type, start vertex, primitives)
//   DrawIndexedPrimitive 4 0 30 0 10      type, min index, vertices, start index, primitives
//   SetLight 0 type 3 diffuse r g b a specular r g b a ambient r g b a position x y z
//     direction x y z range R falloff F attenuation a0 a1 a2 theta T phi P | SetLight 0 null
//   LightEnable 1 1 | SetMaterial diffuse r g b a ambient r g b a specular r g b a
//     emissive r g b a power P | SetMaterial null
//   LockRect 10 20 650 500 8810 | LockRect all 0 | UnlockRect | GetDesc
//   CreateVertexBuffer 65520 208 450 0 | CreateIndexBuffer 24 8 101 2   bytes, usage, format, pool
//   Lock vertex 1 308 280 1800 | Unlock index 2   kind, number (the device counts the buffers
//                                                 it made), offset, bytes, flags
//   CreateTexture 256 64 9 0 827611204 1          width, height, levels, usage, format, pool
//   LockRect texture 1 0 all 8800 | UnlockRect texture 1 0   texture (numbered as buffers), level
//   GetLevelCount texture 1 | GetLevelDesc texture 1 0 | GetSurfaceLevel texture 1 0
//   CreateDepthStencilSurface 64 32 75 0          width, height, format, multisample
//   UpdateTexture texture 1 texture 2 | CopyRects texture 1 0 null 0 texture 2 0 null
//   SetRenderTarget texture 1 0 depth 1 | SetRenderTarget backbuffer autodepth
//     surfaces by name: the device's own "backbuffer" and "autodepth", "image" from
//     CreateImageSurface, "depth N" from CreateDepthStencilSurface, "texture N L" for
//     level L of texture N; "null" for none
//
// As Direct3D does, a Reset is refused (D3DERR_INVALIDCALL, logged as a
// second line "Reset refused: ...") while anyone but the device holds its
// render-target or depth-stencil surface, and a LockRect outside the surface
// or of a locked surface fails. Surfaces keep real pixels, rows Pitch bytes
// apart with a gap after each row. Vertex and index buffers keep real bytes;
// a lock outside the buffer fails, locks nest, and an Unlock without an
// open lock fails. Textures keep real bytes per level, in rows of pixels or
// of 4 × 4 blocks that lie `texturePadding` bytes further apart than their
// bytes, so that a reader which ignores the pitch is caught; only whole
// levels are locked, once at a time. CreateTexture refuses a format it
// cannot lay out, a side of 0 or beyond the adapter's maximum (8192 when
// the caps name none) and more levels than the sides can halve into. A
// level's surface is a new surface with memory of its own.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d8/D3D8.h"

struct SScriptedAdapter {
    std::string driver = "scripted.drv";
    std::string description;
    DWORD vendorId = 0;
    DWORD deviceId = 0;
    GUID deviceIdentifier = {};
    // A failing query still fills its output, so that code which ignores the
    // result is caught using what it should not have.
    HRESULT identifierResult = D3D_OK;
    D3DCAPS8 caps = {};
    HRESULT capsResult = D3D_OK;
    std::vector<D3DDISPLAYMODE> modes;
    // The desktop, which GetAdapterDisplayMode gives; a full-screen device
    // does not change it.
    D3DDISPLAYMODE displayMode = {};
    HRESULT displayModeResult = D3D_OK;
};

// The results of one device call in turn; once they run out, `then` every time.
struct SScriptedResults {
    std::deque<HRESULT> next;
    HRESULT then = D3D_OK;

    HRESULT Take();
};

// One use of a format that CheckDeviceFormat accepts, whatever the adapter format.
struct SFormatUse {
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;

    auto operator<=>(const SFormatUse&) const = default;
};

struct SScriptedDirect3D {
    // False: Direct3DCreate8 gives null, as without a Direct3D 8 runtime.
    bool available = true;
    std::vector<SScriptedAdapter> adapters;
    // Display formats that CheckDeviceType accepts (with the same back-buffer format).
    std::set<D3DFORMAT> deviceTypes;
    std::set<SFormatUse> formats;
    // Depth formats that CheckDepthStencilMatch accepts.
    std::set<D3DFORMAT> depthStencilMatches;
    HRESULT createDeviceResult = D3D_OK;
    SScriptedResults testCooperativeLevel;
    SScriptedResults present;
    SScriptedResults reset;
    // For CreateVertexBuffer and CreateIndexBuffer together; a failure makes no buffer.
    SScriptedResults createBuffer;
    // For the CreateTexture calls that pass the device's own checks.
    SScriptedResults createTexture;
    UINT texturePadding = 16;
    HRESULT renderTargetResult = D3D_OK;
    HRESULT depthStencilSurfaceResult = D3D_OK;
    // The picture that GetFrontBuffer copies, pixel by pixel.
    std::function<D3DCOLOR(UINT x, UINT y)> frontBuffer = [](UINT, UINT) { return D3DCOLOR{0}; };
    // Kept by SetGammaRamp, given by GetGammaRamp.
    D3DGAMMARAMP gammaRamp = {};

    std::vector<std::string> log;
    // The bytes of every vertex and index buffer made, by its name in the log
    // ("vertex 1"); they stay readable after the buffer is released.
    std::map<std::string, std::shared_ptr<std::vector<BYTE>>> bufferBytes;
    // The parameters of every successful CreateDevice and Reset, in turn.
    std::vector<D3DPRESENT_PARAMETERS> presentations;
    // Objects of this script not yet destroyed; 0 when everything was released.
    int alive = 0;

    // The log lines that begin with the prefix, in order.
    std::vector<std::string> Lines(std::string_view prefix) const;
    int Count(std::string_view prefix) const { return static_cast<int>(Lines(prefix).size()); }
    bool Logged(std::string_view line) const;
};

// Makes a new scripted Direct3D object for every Direct3DCreate8.
Direct3DCreator ScriptedDirect3DCreator(std::shared_ptr<SScriptedDirect3D> script);

// Installs a creator for its lifetime and then puts back the one it replaced.
class CDirect3DCreatorScope {
public:
    explicit CDirect3DCreatorScope(Direct3DCreator creator);
    ~CDirect3DCreatorScope();
    CDirect3DCreatorScope(const CDirect3DCreatorScope&) = delete;
    CDirect3DCreatorScope& operator=(const CDirect3DCreatorScope&) = delete;

private:
    Direct3DCreator oPrevious;
};

// The log's text of presentation parameters.
std::string PresentationText(const D3DPRESENT_PARAMETERS& parameters);
