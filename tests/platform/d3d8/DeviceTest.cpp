/*
 * Tests the device itself: what Clear and the viewport do to pixels, which parameters creation and
 * Reset accept, and how states, scenes and surfaces behave. Pixel tests clear, present and then
 * read the front buffer, since the back buffer can't be locked. Tests of refusals look at the
 * error code and often at what the failed call left behind. Each test makes its own device from
 * the fixture's Direct3D object, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

class DeviceTest : public CDirect3DTest {};

TEST_F(DeviceTest, ClearedRectanglesReachTheFrontBufferTopRowFirst) {
    // A rectangle on row 0 tells the top from the bottom.
    const D3DRECT rects[] = {{10, 0, 110, 40}, {300, 200, 420, 330}};
    // Runs windowed with 32 bits and full screen with 16. The device belongs to the loop body and
    // is released before the next one is created.
    for (const SDeviceSetup& setup :
         {WINDOWED_640, SDeviceSetup{640, 480, D3DFMT_R5G6B5, false, D3DFMT_D16}}) {
        CComPtr<IDirect3DDevice8> device = CreateDevice(setup);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, PLAIN_COLOUR, 1.0f, 0),
                  D3D_OK);
        EXPECT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, MARKED_COLOUR, 1.0f, 0), D3D_OK);
        const RECT screen = {0, 0, 640, 480};
        EXPECT_EQ(device->Present(&screen, &screen, nullptr, nullptr), D3D_OK);
        const SSurfaceImage front = ReadFrontBuffer(device.Get(), 640, 480);
        ASSERT_EQ(front.pixels.size(), 640u * 480u);
        struct SProbe {
            UINT x;
            UINT y;
            D3DCOLOR colour;
        };
        // Most probes sit on an edge or right beside it. The first rectangle ends before column
        // 110 and row 40, so (109, 39) is marked while (110, 0) and (10, 40) are not. If the image
        // were upside down, the mark at (10, 0) would appear at (10, 479).
        const SProbe probes[] = {
            {10, 0, MARKED_COLOUR},   {109, 39, MARKED_COLOUR},  {110, 0, PLAIN_COLOUR},
            {10, 40, PLAIN_COLOUR},   {300, 200, MARKED_COLOUR}, {419, 329, MARKED_COLOUR},
            {299, 200, PLAIN_COLOUR}, {420, 329, PLAIN_COLOUR},  {300, 330, PLAIN_COLOUR},
            {10, 479, PLAIN_COLOUR},  {639, 479, PLAIN_COLOUR},  {0, 0, PLAIN_COLOUR},
        };
        for (const SProbe& probe : probes)
            EXPECT_TRUE(NearColour(front.At(probe.x, probe.y), probe.colour))
                << probe.x << "," << probe.y << " windowed " << setup.windowed;
    }
}

// Clears three times in narrowing areas: the full default viewport, a smaller viewport, and a
// rectangle that sticks out of that viewport. Each pixel of the frame is then checked.
TEST_F(DeviceTest, ClearWithoutRectanglesColoursExactlyTheViewport) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(viewport.Height, 480u);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, PLAIN_COLOUR, 1.0f, 0), D3D_OK);

    // Covers columns 100 to 299 and rows 50 to 199. The depth range differs from the default, so
    // that reading it back proves it was stored.
    const D3DVIEWPORT8 inner = {100, 50, 200, 150, 0.25f, 0.75f};
    ASSERT_EQ(device->SetViewport(&inner), D3D_OK);
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 100u);
    EXPECT_EQ(viewport.Height, 150u);
    EXPECT_EQ(viewport.MaxZ, 0.75f);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, MARKED_COLOUR, 1.0f, 0), D3D_OK);
    // Rectangles are cut to the viewport too.
    const D3DRECT across = {0, 0, 640, 60};
    // The rectangle spans the full width from row 0, but may paint just columns 100 to 299 of rows
    // 50 to 59.
    EXPECT_EQ(device->Clear(1, &across, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    const SSurfaceImage front = ReadFrontBuffer(device.Get(), 640, 480);
    ASSERT_FALSE(front.pixels.empty());
    for (UINT y = 0; y < 480; ++y) {
        for (UINT x = 0; x < 640; ++x) {
            const bool inside = x >= 100 && x < 300 && y >= 50 && y < 200;
            const D3DCOLOR expected = !inside ? PLAIN_COLOUR : y < 60 ? 0xFF00FF00 : MARKED_COLOUR;
            // ASSERT rather than EXPECT stops at the first wrong pixel; otherwise one fault could
            // print up to 307200 failures.
            ASSERT_TRUE(NearColour(front.At(x, y), expected)) << x << "," << y;
        }
    }
}

TEST_F(DeviceTest, ViewportsOutsideTheBackBufferAreRefused) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    // Each entry breaks one limit. 600 + 41 reaches 641 and 1 + 480 reaches 481, both one too far;
    // two others leave the depth range of 0 to 1. In the last, 0xFFFFFFFF + 2 wraps to 1 in 32
    // bits and would pass a check that simply adds.
    const D3DVIEWPORT8 refused[] = {
        {0, 0, 641, 480, 0.0f, 1.0f},  {600, 0, 41, 10, 0.0f, 1.0f}, {0, 1, 640, 480, 0.0f, 1.0f},
        {0, 0, 640, 480, -0.5f, 1.0f}, {0, 0, 640, 480, 0.0f, 1.5f}, {0xFFFFFFFF, 0, 2, 2, 0.0f, 1.0f},
    };
    for (const D3DVIEWPORT8& viewport : refused)
        EXPECT_EQ(device->SetViewport(&viewport), D3DERR_INVALIDCALL) << viewport.X << " " << viewport.Width;
    EXPECT_EQ(device->SetViewport(nullptr), D3DERR_INVALIDCALL);
    // A refused viewport must leave the earlier one in force, here the full 640 columns.
    D3DVIEWPORT8 kept = {};
    ASSERT_EQ(device->GetViewport(&kept), D3D_OK);
    EXPECT_EQ(kept.Width, 640u);
}

TEST_F(DeviceTest, ClearNeedsTheBuffersItNames) {
    struct SCase {
        D3DFORMAT depth;
        DWORD flags;
        HRESULT result;
    };
    // Clearing depth or stencil fails when the device's depth format doesn't have it. D24X8 is the
    // subtle case: it has depth, but its other 8 bits are no stencil.
    const SCase cases[] = {
        {D3DFMT_UNKNOWN, D3DCLEAR_TARGET, D3D_OK},
        {D3DFMT_UNKNOWN, D3DCLEAR_ZBUFFER, D3DERR_INVALIDCALL},
        {D3DFMT_UNKNOWN, D3DCLEAR_STENCIL, D3DERR_INVALIDCALL},
        {D3DFMT_D16, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3D_OK},
        {D3DFMT_D24X8, D3DCLEAR_STENCIL, D3DERR_INVALIDCALL},
        {D3DFMT_D24S8, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, D3D_OK},
    };
    for (const SCase& c : cases) {
        CComPtr<IDirect3DDevice8> device = CreateDevice(SDeviceSetup{64, 48, D3DFMT_X8R8G8B8, true, c.depth});
        ASSERT_TRUE(device);
        EXPECT_EQ(device->Clear(0, nullptr, c.flags, PLAIN_COLOUR, 0.5f, 1), c.result)
            << c.depth << " " << c.flags;
        // A count of 1 without a rectangle is refused, although the flags are valid for all these
        // devices.
        EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, PLAIN_COLOUR, 0.5f, 1), D3DERR_INVALIDCALL);
    }
}

// Changes a render state and the viewport, resets to a larger size without a depth buffer, and
// checks that both are back at their defaults. The screen is read at the end to show that frames
// really come out at the new size.
TEST_F(DeviceTest, ResetTakesTheNewSizeAndStartsTheStatesAfresh) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    const D3DVIEWPORT8 inner = {10, 10, 20, 20, 0.0f, 1.0f};
    EXPECT_EQ(device->SetViewport(&inner), D3D_OK);

    D3DPRESENT_PARAMETERS parameters =
        PresentParameters(SDeviceSetup{800, 600, D3DFMT_X8R8G8B8, true, D3DFMT_UNKNOWN});
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.X, 0u);
    EXPECT_EQ(viewport.Width, 800u);
    EXPECT_EQ(viewport.Height, 600u);
    // Starts as FALSE, the value set before the Reset, so a call that wrote nothing would fail the
    // check.
    DWORD lighting = FALSE;
    EXPECT_EQ(device->GetRenderState(D3DRS_LIGHTING, &lighting), D3D_OK);
    EXPECT_EQ(lighting, static_cast<DWORD>(TRUE));

    CComPtr<IDirect3DSurface8> target;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    CComPtr<IDirect3DSurface8> depth;
    // The new setup has no depth format, so the surface of the first one must be gone.
    EXPECT_EQ(device->GetDepthStencilSurface(&depth), D3DERR_NOTAVAILABLE);
    EXPECT_FALSE(depth);

    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, MARKED_COLOUR, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const SSurfaceImage screen = ReadScreen(device.Get());
    // The probes at column 800 and row 600 lie just outside the new frame, and the image has to be
    // large enough to hold them.
    ASSERT_GE(screen.width, 801u);
    ASSERT_GE(screen.height, 601u);
    EXPECT_TRUE(NearColour(screen.At(0, 0), MARKED_COLOUR));
    EXPECT_TRUE(NearColour(screen.At(799, 599), MARKED_COLOUR));
    EXPECT_EQ(screen.At(800, 0), 0xFF000000u);
    EXPECT_EQ(screen.At(0, 600), 0xFF000000u);
}

// A failed Reset must change nothing: the old size and the old depth and stencil buffer stay
// usable.
TEST_F(DeviceTest, ResetRefusesWhatCreationRefusesAndKeepsTheDevice) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    D3DPRESENT_PARAMETERS bad = PresentParameters(WINDOWED_640);
    bad.AutoDepthStencilFormat = D3DFMT_D15S1;
    EXPECT_EQ(device->Reset(&bad), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->Reset(nullptr), D3DERR_INVALIDCALL);
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 640u);
    // Succeeds only if the device still has its stencil from D24S8.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, MARKED_COLOUR, 1.0f, 0), D3D_OK);
}

TEST_F(DeviceTest, CreationRefusesWhatTheAdapterCannotMake) {
    struct SCase {
        const char* what;
        // Changes one field of parameters that are otherwise those of WINDOWED_640. The lambdas
        // capture nothing, which is what lets them convert to plain function pointers.
        void (*spoil)(D3DPRESENT_PARAMETERS&);
    };
    const SCase cases[] = {
        {"no width", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; }},
        {"no height", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferHeight = 0; }},
        {"huge", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 1u << 20; }},
        {"back buffer format", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_A1R5G5B5; }},
        {"depth format", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D24X4S4; }},
        {"multisampling",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(2); }},
        {"swap effect", [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = static_cast<D3DSWAPEFFECT>(0); }},
        {"back buffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 4; }},
    };
    for (const SCase& c : cases) {
        D3DPRESENT_PARAMETERS parameters = PresentParameters(WINDOWED_640);
        c.spoil(parameters);
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device),
                  D3DERR_INVALIDCALL)
            << c.what;
        // A refused creation must not leave an object behind, since nobody here would release it.
        EXPECT_EQ(device, nullptr) << c.what;
    }
    D3DPRESENT_PARAMETERS parameters = PresentParameters(WINDOWED_640);
    IDirect3DDevice8* device = nullptr;
    // A device type that is not offered gives a different error from an invalid argument, such as
    // the adapter number 1 below.
    EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &parameters, &device),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(pDirect3D->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, 0, &parameters, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, nullptr, &device), D3DERR_INVALIDCALL);
    // Checks the three calls above together: they share the pointer, and none may have set it.
    EXPECT_EQ(device, nullptr);
}

TEST_F(DeviceTest, StatesAreKeptAndReadBack) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    struct SInitial {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // A few of Direct3D's initial states.
    const SInitial initial[] = {
        {D3DRS_ZENABLE, TRUE},           {D3DRS_FILLMODE, D3DFILL_SOLID}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_LIGHTING, TRUE},          {D3DRS_COLORWRITEENABLE, 0xF},
    };
    for (const SInitial& state : initial) {
        // Matches none of the expected values, so a call that succeeds without writing its result
        // is noticed.
        DWORD value = 0xDEADBEEF;
        EXPECT_EQ(device->GetRenderState(state.state, &value), D3D_OK);
        EXPECT_EQ(value, state.value) << state.state;
    }
    for (D3DRENDERSTATETYPE state : {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_FOGCOLOR, D3DRS_BLENDOP}) {
        // The state's own number is mixed into the value, so two states sharing a slot would show.
        // States are stored as given: the value is no valid blend factor, yet it is accepted and
        // comes back unchanged.
        EXPECT_EQ(device->SetRenderState(state, 0x12345600 + state), D3D_OK);
        DWORD value = 0;
        EXPECT_EQ(device->GetRenderState(state, &value), D3D_OK);
        EXPECT_EQ(value, 0x12345600u + state);
    }
    DWORD value = 0;
    // 256 is the first number past the accepted states.
    EXPECT_EQ(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(256), &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetRenderState(D3DRS_LIGHTING, nullptr), D3DERR_INVALIDCALL);

    // Stages 0 to 7 exist, and stage 8 is the first to be refused. A null texture is valid and
    // leaves the stage empty.
    for (DWORD stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(device->SetTexture(stage, nullptr), D3D_OK);
        EXPECT_EQ(device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT), D3D_OK);
    }
    EXPECT_EQ(device->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(8, D3DTSS_MINFILTER, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetStreamSource(0, nullptr, 4), D3D_OK);
    EXPECT_EQ(device->SetIndices(nullptr, 0), D3D_OK);

    const D3DMATRIX matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
    for (D3DTRANSFORMSTATETYPE state :
         {D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE7, D3DTS_WORLD, D3DTS_WORLDMATRIX(255)})
        EXPECT_EQ(device->SetTransform(state, &matrix), D3D_OK) << state;
    // Values just outside the accepted ones: 24 follows D3DTS_TEXTURE7, and the world matrices end
    // with index 255.
    for (D3DTRANSFORMSTATETYPE state : {static_cast<D3DTRANSFORMSTATETYPE>(0),
                                        static_cast<D3DTRANSFORMSTATETYPE>(24), D3DTS_WORLDMATRIX(256)})
        EXPECT_EQ(device->SetTransform(state, &matrix), D3DERR_INVALIDCALL) << state;
    EXPECT_EQ(device->SetTransform(D3DTS_VIEW, nullptr), D3DERR_INVALIDCALL);
}

// BeginScene and EndScene must alternate. The refused second BeginScene leaves the first scene
// open, so the EndScene after it still succeeds.
TEST_F(DeviceTest, ScenesPairAndTheDeviceIsNeverLost) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
}

TEST_F(DeviceTest, TheDeviceDescribesItsBuffersAndOutlivesDirect3D) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    // Gives up the fixture's Direct3D object while the device is in use. From here on CreateDevice
    // and ReadScreen would go through a null pointer; ReadFrontBuffer needs the device alone.
    pDirect3D.Reset();

    CComPtr<IDirect3DSurface8> target;
    CComPtr<IDirect3DSurface8> depth;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(target->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Width, 640u);
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(desc.Height, 480u);
    D3DLOCKED_RECT locked;
    // The back buffer was not made lockable, so pixels have to be read through the front buffer.
    EXPECT_FALSE(SUCCEEDED(target->LockRect(&locked, nullptr, 0)));

    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, MARKED_COLOUR, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // Drawing, presenting and reading still work after the Direct3D pointer is gone.
    EXPECT_TRUE(NearColour(ReadFrontBuffer(device.Get(), 640, 480).At(320, 240), MARKED_COLOUR));
}

}  // namespace
