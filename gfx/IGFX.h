#pragma once
// The graphics engine: the one interface through which every other file draws.
// The program creates it by class identifier, publishes it as a singleton,
// initialises it with its main window and sets the display mode; each frame is
// then Clear, BeginScene, drawing, EndScene and Present. Textures, meshes and
// fonts come from the managers beside it (ITextureManager, IMeshManager,
// IFontManager); formatted text is an IGFXText drawn with DrawText.
//
// Matrices are sixteen floats, rows first, translation in elements 3, 7 and 11.
// Colours passed as D3DCOLOR are ARGB. The engine saves itself in place through
// its Serialize (the current font, the frame number, the optimised-buffers flag).

#include "base/RefCount.h"
#include "base/Vectors.h"
#include "platform/d3d8/Constants.h"
#include "platform/d3d8/Types.h"
#include "platform/win32/Types.h"

class IGFXBaseTexture;
class IGFXFont;
class IGFXIndices;
class IGFXMesh;
class IGFXRTexture;
class IGFXText;
class IGFXTexture;
class IGFXVertices;
class IImage;

// A display mode offered to the player; a list of them ends with an all-zero record.
struct SDisplayMode {
    int width;
    int height;
    int bitsPerPixel;
};

// A colour of a light or a material: four floats, alpha first.
struct SGFXColor {
    float a;
    float r;
    float g;
    float b;
};

struct SDirectionalLight {
    SGFXColor diffuse;
    SGFXColor specular;
    SGFXColor ambient;
    CVec3 direction;
};

struct SPointLight {
    SGFXColor diffuse;
    SGFXColor specular;
    SGFXColor ambient;
    CVec3 position;
    float range;
    float attenuation0;
    float attenuation1;
    float attenuation2;
};

// A point light that shines in a cone.
struct SSpotLight : SPointLight {
    CVec3 direction;
    float falloff;
    float theta;
    float phi;
};

struct SMaterial {
    SGFXColor diffuse;
    SGFXColor ambient;
    SGFXColor specular;
    SGFXColor emissive;
    float power;
};

// One rectangle of DrawRects: its corners, texture corners, colours and depth.
struct SDrawRect {
    float left;
    float top;
    float right;
    float bottom;
    float u1;
    float v1;
    float u2;
    float v2;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    float z;
};

// The vertex of the engine's screen quads (rectangles and glyphs), which
// callers of LockTempVertices fill in SCREEN_VERTEX_FORMAT: position in
// screen pixels, y growing downwards, diffuse and specular colours and one
// pair of texture coordinates.
struct SScreenVertex {
    float x;
    float y;
    float z;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    float u;
    float v;

    bool operator==(const SScreenVertex&) const = default;
};
static_assert(sizeof(SScreenVertex) == 28, "the device reads screen vertices 28 bytes apart");
constexpr DWORD SCREEN_VERTEX_FORMAT =
    D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | (1 << D3DFVF_TEXCOUNT_SHIFT);

// The graphics engine's singleton identifier.
constexpr int SINGLETON_GFX = 0x10030001;

class IGFX : public IRefCount {
public:
    // Chooses the adapter by its description (null: the best one) and keeps
    // the window; false when no usable adapter matches.
    virtual bool Init(const char* adapterDescription, HWND window) = 0;
    // Releases the device and everything of Direct3D.
    virtual bool Done() = 0;
    virtual bool Clear(int rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) = 0;
    // Drops the cached temporary buffers and the unreferenced textures and
    // meshes; the frame number starts again at 0.
    virtual void ClearCache() = 0;
    // (Re)creates the device. Window mode 2 is windowed, any other full
    // screen; frequency 0 is the default refresh rate and 1 the best; a
    // negative stencil means no depth buffer. False when no mode matches.
    virtual bool SetMode(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                         int frequency) = 0;
    // The video-card code of adapter 0; 0 for an unknown card.
    virtual int GetVideoCard() = 0;
    virtual int SetWindowPosition(int x, int y) = 0;
    // Copies the screen rectangle into `rect` and returns `rect`.
    virtual RECT* GetScreenRect(RECT* rect) = 0;
    virtual int GetBitsPerPixel() = 0;
    virtual const char* GetAdapterDescription() = 0;
    // The modes offered to the player, ended by an all-zero record; owned by
    // the engine and valid until the next call.
    virtual const SDisplayMode* GetDisplayModes() = 0;

    virtual void PushViewport() = 0;
    // False on an empty stack.
    virtual bool PopViewport() = 0;
    virtual bool SetViewportSize(int width, int height) = 0;
    virtual bool SetViewport(int x, int y, int width, int height, float minZ, float maxZ) = 0;
    virtual bool SetWorldMatrices(int firstIndex, const CMatrix4* matrices, int count) = 0;
    // False in 2D mode, where the view stays as it is.
    virtual bool SetViewMatrix(const CMatrix4& matrix) = 0;
    virtual bool SetProjectionMatrix(const CMatrix4& matrix) = 0;
    // Kind 0 to 7: the transform of texture coordinates of that stage.
    virtual bool SetTransform(int kind, const CMatrix4& matrix) = 0;
    virtual bool Begin2D() = 0;
    virtual bool End2D() = 0;
    // The matrices below are owned by the engine. In 2D mode the view
    // matrices are those saved when 2D mode began.
    virtual const CMatrix4* GetViewMatrix() = 0;
    virtual const CMatrix4* GetViewRotationMatrix() = 0;
    virtual const CMatrix4* GetInverseViewMatrix() = 0;
    virtual const CMatrix4* GetProjectionMatrix() = 0;
    virtual const CMatrix4* GetViewportMatrix() = 0;
    // Fills six planes (a, b, c, d).
    virtual void GetFrustumPlanes(CVec4* planes) = 0;
    virtual void GetPickRay(const CVec2& screenPoint, CVec3* nearPoint, CVec3* farPoint) = 0;

    virtual bool SetSpotLight(int index, const SSpotLight& light) = 0;
    virtual bool SetPointLight(int index, const SPointLight& light) = 0;
    virtual bool SetDirectionalLight(int index, const SDirectionalLight& light) = 0;
    // The device's result.
    virtual HRESULT EnableLight(int index, bool on) = 0;
    // The device's result.
    virtual HRESULT SetMaterial(const SMaterial& material) = 0;
    // Null unbinds the stage. No reference is taken.
    virtual bool SetTexture(int stage, IGFXBaseTexture* texture) = 0;
    virtual bool SetWireframe(bool on) = 0;
    // A Direct3D cull mode.
    virtual bool SetCullMode(int cullMode) = 0;
    // Mode 0 off, 1 on, 2 w-buffer; compare is a Direct3D compare function
    // (0: less or equal). False for another mode.
    virtual bool SetDepthMode(int mode, int compare) = 0;
    virtual bool SetLighting(bool on) = 0;
    virtual bool SetSpecular(bool on) = 0;
    // The engine holds the font (null allowed) by one ordinary reference.
    virtual bool SetFont(IGFXFont* font) = 0;
    // False while the device is lost; the caller then skips drawing.
    virtual bool IsDeviceReady() = 0;
    virtual bool BeginScene() = 0;
    virtual bool EndScene() = 0;
    virtual bool Present() = 0;
    // Null draws to the screen again.
    virtual bool SetRenderTarget(IGFXRTexture* target) = 0;
    virtual void SetOptBuffers(bool on) = 0;

    // The sets come back as new objects; a set passed to reuse is filled anew.
    virtual IGFXVertices* CreateVertices(int count, DWORD vertexFormat, int primitiveType, int kind,
                                         IGFXVertices* reuse) = 0;
    virtual IGFXIndices* CreateIndices(int count, int indexFormat, int primitiveType, int kind,
                                       IGFXIndices* reuse) = 0;
    virtual bool SelectStaticVertices(int vertexCount, DWORD vertexFormat, int kind) = 0;
    virtual bool DropStaticVertices() = 0;
    virtual bool SelectStaticIndices(int indexCount, int indexFormat, int kind) = 0;
    virtual bool DropStaticIndices() = 0;
    // Room for `count` elements, written by the caller and drawn by DrawTemp.
    virtual void* LockTempVertices(int count, DWORD vertexFormat, int primitiveType) = 0;
    virtual void* LockTempIndices(int count, int indexFormat, int primitiveType) = 0;
    // Pool 1 default, 2 managed, 3 system memory. Fills `texture` when given.
    virtual IGFXTexture* CreateTexture(int width, int height, int levels, int formatCode, int pool,
                                       IGFXTexture* texture) = 0;
    virtual IGFXRTexture* CreateRenderTarget(int width, int height) = 0;
    virtual bool CopyTexture(IGFXTexture* source, IGFXTexture* destination, bool useUpdate) = 0;

    // Indices may be null.
    virtual bool DrawIndexed(IGFXVertices* vertices, IGFXIndices* indices) = 0;
    // False when no temporary vertices were locked.
    virtual bool DrawTemp() = 0;
    // One world matrix per part of the mesh; the last argument is not used.
    virtual bool DrawMesh(IGFXMesh* mesh, const CMatrix4* worldMatrices, int unused) = 0;
    // One line in the current font; false without one.
    virtual bool DrawString(const char* text, int x, int y, D3DCOLOR color) = 0;
    virtual bool DrawStringW(const wchar_t* text, int x, int y, D3DCOLOR color) = 0;
    // Lays the text out in the rectangle's width; the first line's y is the
    // rectangle's top plus the offset. Flags: 1 left, 2 right, 4 centred, 8
    // justified, 0x10000 a single line.
    virtual bool DrawText(IGFXText* text, const RECT& rect, int verticalOffset, int flags) = 0;
    virtual bool DrawRects(const SDrawRect* rects, int count, bool filled) = 0;

    // Without a device nothing happens.
    virtual bool SetGammaRamp(const D3DGAMMARAMP* ramp, bool calibrate) = 0;
    virtual bool GetGammaRamp(D3DGAMMARAMP* ramp) = 0;
    // Stored and saved, not interpreted: the program builds the ramp from them.
    virtual void SetGamma(float brightness, float contrast, float gamma) = 0;
    virtual void GetGamma(float* brightness, float* contrast, float* gamma) = 0;
    // Copies the screen into the image, which must hold the screen rectangle
    // at 4 bytes a pixel; no reference is taken.
    virtual bool TakeScreenshot(IImage* image) = 0;
    // Vertices, then primitives, drawn since BeginScene.
    virtual int GetFrameCounter1() = 0;
    virtual int GetFrameCounter2() = 0;
    // False for an unknown preset number.
    virtual bool ApplyRenderStatePreset(int preset) = 0;

protected:
    ~IGFX() = default;
};
