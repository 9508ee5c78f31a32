// The scripted Direct3D's own bookkeeping, on which the engine tests' leak
// checks and log counts rely: a fault here would hide a fault of the engine.
#include <gtest/gtest.h>

#include "platform/com/ComPtr.h"
#include "tests/support/ScriptedDirect3D.h"

namespace {

TEST(ScriptedDirect3DTest, EveryObjectIsCountedUntilItsLastRelease) {
    auto script = std::make_shared<SScriptedDirect3D>();
    SScriptedAdapter adapter;
    adapter.displayMode = {640, 480, 60, D3DFMT_X8R8G8B8};
    script->adapters.push_back(adapter);
    CDirect3DCreatorScope creator(ScriptedDirect3DCreator(script));
    {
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
        EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
        target.Reset();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK);
        CComPtr<IDirect3DSurface8> image;
        ASSERT_EQ(device->CreateImageSurface(640, 480, D3DFMT_A8R8G8B8, &image), D3D_OK);
        EXPECT_EQ(script->alive, 5);
        d3d.Reset();
        EXPECT_EQ(script->alive, 4);
    }
    EXPECT_EQ(script->alive, 0);
}

TEST(ScriptedDirect3DTest, LinesAreFoundByTheirLeadingWords) {
    SScriptedDirect3D script;
    script.log = {"SetTextureStageState 3 16 1", "SetTexture 3 null", "SetTexture 31 null", "Reset"};
    EXPECT_EQ(script.Count("SetTexture"), 2);
    EXPECT_EQ(script.Count("SetTexture 3"), 1);
    EXPECT_EQ(script.Count("SetTextureStageState 3"), 1);
    EXPECT_EQ(script.Count("Reset"), 1);
    EXPECT_TRUE(script.Logged("SetTexture 3 null"));
    EXPECT_FALSE(script.Logged("SetTexture 3"));
}

}  // namespace
