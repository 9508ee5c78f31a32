/*
 * Builds the devices the Direct3D tests run on and turns their front buffer into plain pixels to
 * compare. The fixtures stack: one SetUp makes the Direct3D object, the derived one adds a device
 * from its setup. Helpers that return a value report trouble with EXPECT and hand back something
 * empty, so callers check the result before using it.
 */
#include "tests/platform/d3d8/D3D8TestSupport.h"

#include <cstdlib>
#include <cstring>

D3DPRESENT_PARAMETERS PresentParameters(const SDeviceSetup& setup) {
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = setup.width;
    parameters.BackBufferHeight = setup.height;
    parameters.BackBufferFormat = setup.format;
    parameters.BackBufferCount = 1;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    // Windowed setups copy, which leaves the back buffer's contents in place after Present;
    // full-screen ones flip.
    parameters.SwapEffect = setup.windowed ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_FLIP;
    parameters.Windowed = setup.windowed ? TRUE : FALSE;
    parameters.EnableAutoDepthStencil = setup.depth != D3DFMT_UNKNOWN ? TRUE : FALSE;
    parameters.AutoDepthStencilFormat = setup.depth;
    parameters.FullScreen_PresentationInterval =
        setup.windowed ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_ONE;
    return parameters;
}

// The pair leaves the count unchanged, and Release returns it. The object must be alive, with at
// least one reference.
ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

::testing::AssertionResult NearColour(DWORD actual, DWORD expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are compared as signed numbers, since an unsigned difference would wrap.
        // Alpha, the last of the four, counts as well.
        const int difference =
            static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(difference) > 1)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

void CDirect3DTest::SetUp() {
    // Takes over the new object's reference.
    *&pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_TRUE(pDirect3D);
}

void CDeviceTest::SetUp() {
    CDirect3DTest::SetUp();
    // A fatal failure in the base returns from the base alone; going on would use a null
    // pDirect3D.
    if (HasFatalFailure())
        return;
    pDevice = CreateDevice(oSetup);
    ASSERT_TRUE(pDevice);
}

// Returns null after a failed creation.
CComPtr<IDirect3DDevice8> CDirect3DTest::CreateDevice(const SDeviceSetup& setup) {
    D3DPRESENT_PARAMETERS parameters = PresentParameters(setup);
    CComPtr<IDirect3DDevice8> device;
    EXPECT_EQ(pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &parameters, &device),
              D3D_OK);
    return device;
}

SSurfaceImage CDirect3DTest::ReadFrontBuffer(IDirect3DDevice8* device, UINT width, UINT height) {
    SSurfaceImage image = {width, height, {}};
    CComPtr<IDirect3DSurface8> surface;
    EXPECT_EQ(device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    // The image then has its size but no pixels, and At must not be called on it.
    if (!surface)
        return image;
    EXPECT_EQ(device->GetFrontBuffer(surface.Get()), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    image.pixels.resize(static_cast<size_t>(width) * height);
    // Copies row by row, because the surface's pitch may be larger than width * 4.
    for (UINT y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * width,
                    static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    width * 4);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    return image;
}

SSurfaceImage CDirect3DTest::ReadScreen(IDirect3DDevice8* device) {
    D3DDISPLAYMODE mode = {};
    EXPECT_EQ(pDirect3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
    return ReadFrontBuffer(device, mode.Width, mode.Height);
}
