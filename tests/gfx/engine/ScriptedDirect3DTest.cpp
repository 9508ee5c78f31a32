// The scripted Direct3D's own bookkeeping, on which the engine tests' leak
// checks and log counts rely: a fault here would hide a fault of the engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "tests/support/ScriptedDirect3D.h"

namespace {

// A device of the installed script's first adapter, without a back buffer
// or depth worth naming; the Direct3D object that made it is gone again.
CComPtr<IDirect3DDevice8> PlainDevice() {
    CComPtr<IDirect3D8> d3d;
    *&d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS parameters = {};
    CComPtr<IDirect3DDevice8> device;
    // A missing Direct3D object and a refused creation both end as a null pointer, which the
    // callers catch with ASSERT_TRUE.
    if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device)))
        device.Reset();
    return device;
}

TEST(ScriptedDirect3DTest, EveryObjectIsCountedUntilItsLastRelease) {
    auto script = std::make_shared<SScriptedDirect3D>();
    SScriptedAdapter adapter;
    adapter.displayMode = {640, 480, 60, D3DFMT_X8R8G8B8};
    script->adapters.push_back(adapter);
    CDirect3DCreatorScope creator(ScriptedDirect3DCreator(script));
    {
        // The inner block lets the COM pointers go before the final count is taken, while the
        // test's own shared pointer keeps the script readable after them.
        CComPtr<IDirect3D8> d3d;
        *&d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_TRUE(d3d);
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = 640;
        parameters.BackBufferHeight = 480;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D16;
        CComPtr<IDirect3DDevice8> device;
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device), D3D_OK);
        EXPECT_EQ(script->alive, 4);  // Direct3D, device, render target, depth-stencil surface
        CComPtr<IDirect3DSurface8> target;
        ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
        // The test still holds a reference to the render target, and the device refuses Reset
        // until that reference is gone.
        EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
        target.Reset();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK);
        CComPtr<IDirect3DSurface8> image;
        ASSERT_EQ(device->CreateImageSurface(640, 480, D3DFMT_A8R8G8B8, &image), D3D_OK);
        EXPECT_EQ(script->alive, 5);
        // The count falls from 5 to 4 although the device lives on, so the device does not keep
        // the Direct3D object counted.
        d3d.Reset();
        EXPECT_EQ(script->alive, 4);
    }
    EXPECT_EQ(script->alive, 0);
}

TEST(ScriptedDirect3DTest, BuffersKeepTheirBytesAndCheckTheirLocks) {
    auto script = std::make_shared<SScriptedDirect3D>();
    script->adapters.emplace_back();
    // One scripted result covers one creation: the first CreateVertexBuffer below fails with it
    // and the same call repeated succeeds.
    script->createBuffer.next = {D3DERR_OUTOFVIDEOMEMORY};
    CDirect3DCreatorScope creator(ScriptedDirect3DCreator(script));
    {
        CComPtr<IDirect3DDevice8> device = PlainDevice();
        ASSERT_TRUE(device);
        // Measured instead of written as a number, so that the later check counts just the two
        // buffers and not what the device brings along.
        const int alive = script->alive;
        CComPtr<IDirect3DVertexBuffer8> vertices;
        EXPECT_EQ(device->CreateVertexBuffer(64, 8, 450, D3DPOOL_DEFAULT, &vertices),
                  D3DERR_OUTOFVIDEOMEMORY);
        EXPECT_FALSE(vertices);
        ASSERT_EQ(device->CreateVertexBuffer(64, 8, 450, D3DPOOL_DEFAULT, &vertices), D3D_OK);
        CComPtr<IDirect3DIndexBuffer8> indices;
        EXPECT_EQ(device->CreateIndexBuffer(0, 8, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &indices),
                  D3DERR_INVALIDCALL);
        ASSERT_EQ(device->CreateIndexBuffer(8, 0x208, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &indices), D3D_OK);
        EXPECT_EQ(script->alive, alive + 2);

        BYTE* whole = nullptr;
        BYTE* part = nullptr;
        // A size of 0 locks the whole buffer. It is still locked when the next call locks a part
        // of it, so locks of one buffer may overlap.
        ASSERT_EQ(vertices->Lock(0, 0, &whole, 0), D3D_OK);
        ASSERT_EQ(vertices->Lock(16, 48, &part, 0x2800), D3D_OK);
        EXPECT_EQ(part, whole + 16);
        std::memset(part, 0x5A, 48);
        // The range would end at 16 + 49 = 65 in a buffer of 64 bytes. The refusal also nulls the
        // caller's pointer, so the address from the lock before does not linger.
        EXPECT_EQ(vertices->Lock(16, 49, &part, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(part, nullptr);
        // Offset 8 is already the end of this 8-byte buffer, so even a size of 0 leaves nothing to
        // lock.
        EXPECT_EQ(indices->Lock(8, 0, &part, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(vertices->Unlock(), D3D_OK);
        EXPECT_EQ(vertices->Unlock(), D3D_OK);
        // Two locks succeeded, so two unlocks are accepted and a third is not; the refused lock
        // added nothing to be undone.
        EXPECT_EQ(vertices->Unlock(), D3DERR_INVALIDCALL);
        // Refused calls are logged too. The usage is written in hexadecimal, 0x208 as 208, but the
        // format in decimal, 101 for D3DFMT_INDEX16.
        EXPECT_EQ(script->Lines("CreateIndexBuffer"),
                  (std::vector<std::string>{"CreateIndexBuffer 0 8 101 0", "CreateIndexBuffer 8 208 101 2"}));
        // Vertex and index buffers share one numbering, and the refused creations took no number:
        // the vertex buffer is 1 and the index buffer 2.
        EXPECT_EQ(script->Lines("Lock"),
                  (std::vector<std::string>{"Lock vertex 1 0 0 0", "Lock vertex 1 16 48 2800",
                                            "Lock vertex 1 16 49 0", "Lock index 2 8 0 0"}));
        EXPECT_EQ(script->Count("Unlock vertex 1"), 3);
    }
    EXPECT_EQ(script->alive, 0);
}

TEST(ScriptedDirect3DTest, TexturesKeepPaddedLevelsAndCheckTheirCreationAndLocks) {
    auto script = std::make_shared<SScriptedDirect3D>();
    script->adapters.emplace_back();
    script->createTexture.next = {E_OUTOFMEMORY};
    CDirect3DCreatorScope creator(ScriptedDirect3DCreator(script));
    {
        CComPtr<IDirect3DDevice8> device = PlainDevice();
        ASSERT_TRUE(device);
        CComPtr<IDirect3DTexture8> texture;
        // Refusals of the device's own checks leave the scripted results for later calls.
        EXPECT_EQ(device->CreateTexture(8, 4, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &texture),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(device->CreateTexture(0, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(device->CreateTexture(8193, 4, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture),
                  D3DERR_INVALIDCALL);
        // A texture of 8 by 4 halves to 4 by 2, 2 by 1 and 1 by 1. That makes four levels, so five
        // are refused here and the four of the next call pass the check.
        EXPECT_EQ(device->CreateTexture(8, 4, 5, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(device->CreateTexture(8, 4, 4, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), E_OUTOFMEMORY);
        EXPECT_FALSE(texture);
        ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3D_OK);
        EXPECT_EQ(texture->GetLevelCount(), 4u);
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 2u);
        EXPECT_EQ(desc.Height, 1u);
        EXPECT_EQ(desc.Format, D3DFMT_DXT1);

        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, 2 * 8 + 16) << "two blocks a row, and the padding";
        // Unlike a buffer, a texture level takes one lock at a time.
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
        const RECT part = {0, 0, 4, 4};
        // Level 1 is 4 by 2 texels, so a rectangle 4 high reaches past its lower edge.
        EXPECT_EQ(texture->LockRect(1, &locked, &part, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(texture->LockRect(4, &locked, nullptr, 0), D3DERR_INVALIDCALL);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
        CComPtr<IDirect3DSurface8> surface;
        ASSERT_EQ(texture->GetSurfaceLevel(1, &surface), D3D_OK);
        EXPECT_EQ(device->SetRenderTarget(surface.Get(), nullptr), D3D_OK);
        // The level count is logged as it was asked for, 0, and not as the four levels that were
        // made.
        EXPECT_EQ(script->Lines("CreateTexture").back(), "CreateTexture 8 4 0 0 827611204 1");
        EXPECT_EQ(script->Lines("LockRect"),
                  (std::vector<std::string>{"LockRect texture 1 0 all 0", "LockRect texture 1 0 all 0",
                                            "LockRect texture 1 1 0 0 4 4 0", "LockRect texture 1 4 all 0"}));
        // A texture's surface is logged by its texture's number and its level, here texture 1,
        // level 1.
        EXPECT_TRUE(script->Logged("SetRenderTarget texture 1 1 null"));
    }
    EXPECT_EQ(script->alive, 0);
}

TEST(ScriptedDirect3DTest, LinesAreFoundByTheirLeadingWords) {
    SScriptedDirect3D script;
    // The lines share prefixes on purpose: a plain text comparison would take SetTextureStageState
    // for SetTexture, and texture stage 31 for stage 3.
    script.log = {"SetTextureStageState 3 16 1", "SetTexture 3 null", "SetTexture 31 null", "Reset"};
    EXPECT_EQ(script.Count("SetTexture"), 2);
    EXPECT_EQ(script.Count("SetTexture 3"), 1);
    EXPECT_EQ(script.Count("SetTextureStageState 3"), 1);
    EXPECT_EQ(script.Count("Reset"), 1);
    EXPECT_TRUE(script.Logged("SetTexture 3 null"));
    // Logged wants the whole line, whereas Count is content with its leading words, as the count
    // of 1 for the same text shows.
    EXPECT_FALSE(script.Logged("SetTexture 3"));
}

}  // namespace
