#pragma once
// What the Direct3D tests share: a fixture that holds the OpenGL layer's
// Direct3D object for one test, and helpers that make devices and read their
// front buffer back.

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"

struct SDeviceSetup {
    UINT width;
    UINT height;
    D3DFORMAT format;
    bool windowed;
    // D3DFMT_UNKNOWN: no depth buffer.
    D3DFORMAT depth;
};

constexpr SDeviceSetup WINDOWED_640 = {640, 480, D3DFMT_X8R8G8B8, true, D3DFMT_D24S8};

// The colours the device and texture tests paint: a plain ground, and the
// part they mark on it.
constexpr D3DCOLOR PLAIN_COLOUR = 0xFF204060;
constexpr D3DCOLOR MARKED_COLOUR = 0xFFE0C0A0;

D3DPRESENT_PARAMETERS PresentParameters(const SDeviceSetup& setup);

// An image of a surface, A8R8G8B8 pixels row by row.
struct SSurfaceImage {
    UINT width;
    UINT height;
    std::vector<DWORD> pixels;

    DWORD At(UINT x, UINT y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The object's reference count, left as it was.
ULONG References(IUnknown* object);

// Each channel within 1 of the other's.
::testing::AssertionResult NearColour(DWORD actual, DWORD expected);

class CDirect3DTest : public ::testing::Test {
protected:
    void SetUp() override;

    CComPtr<IDirect3DDevice8> CreateDevice(const SDeviceSetup& setup);
    // GetFrontBuffer into an image surface of the given size.
    SSurfaceImage ReadFrontBuffer(IDirect3DDevice8* device, UINT width, UINT height);
    // The display mode's size, as a screenshot takes it.
    SSurfaceImage ReadScreen(IDirect3DDevice8* device);

    CComPtr<IDirect3D8> pDirect3D;
};

// A Direct3D object and a device of the setup for each test.
class CDeviceTest : public CDirect3DTest {
protected:
    explicit CDeviceTest(const SDeviceSetup& setup) : oSetup(setup) {}
    void SetUp() override;

    CComPtr<IDirect3DDevice8> pDevice;

private:
    SDeviceSetup oSetup;
};
