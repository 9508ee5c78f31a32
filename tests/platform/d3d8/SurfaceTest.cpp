/*
 * Checks system-memory image surfaces: their description, whole and partial locks, and the sizes,
 * formats and rectangles that must be refused. Locks must alternate strictly with unlocks, and a
 * rejected lock must leave the current state as it was.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

class SurfaceTest : public CDirect3DTest {};

TEST_F(SurfaceTest, ImageSurfacesLockWholeOrByRectangle) {
    CComPtr<IDirect3DDevice8> device =
        CreateDevice(SDeviceSetup{64, 48, D3DFMT_X8R8G8B8, true, D3DFMT_UNKNOWN});
    ASSERT_TRUE(device);
    CComPtr<IDirect3DSurface8> surface;
    ASSERT_EQ(device->CreateImageSurface(30, 20, D3DFMT_A8R8G8B8, &surface), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(desc.Width, 30u);
    EXPECT_EQ(desc.Height, 20u);

    D3DLOCKED_RECT whole;
    ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), D3D_OK);
    EXPECT_GE(whole.Pitch, 30 * 4);
    D3DLOCKED_RECT again;
    // A second lock fails without ending the first, so the next unlock succeeds and the one after
    // it does not.
    EXPECT_EQ(surface->LockRect(&again, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL);

    const RECT part = {5, 3, 25, 19};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, &part, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, whole.Pitch);
    // The pointer must lie 3 rows and 5 pixels of 4 bytes into the surface; with a pitch of 120
    // that is 380 bytes. This also needs the storage to stay put between locks.
    EXPECT_EQ(static_cast<BYTE*>(locked.pBits), static_cast<BYTE*>(whole.pBits) + 3 * whole.Pitch + 5 * 4);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);

    // One column too wide, one row too high, a negative edge, an empty width and a reversed one.
    for (const RECT& outside :
         {RECT{0, 0, 31, 20}, RECT{0, 0, 30, 21}, RECT{-1, 0, 5, 5}, RECT{5, 5, 5, 6}, RECT{6, 5, 5, 6}})
        EXPECT_EQ(surface->LockRect(&locked, &outside, 0), D3DERR_INVALIDCALL)
            << outside.left << "," << outside.top << "," << outside.right << "," << outside.bottom;
}

TEST_F(SurfaceTest, ImageSurfacesNeedASizeAndA8R8G8B8) {
    CComPtr<IDirect3DDevice8> device =
        CreateDevice(SDeviceSetup{64, 48, D3DFMT_X8R8G8B8, true, D3DFMT_UNKNOWN});
    ASSERT_TRUE(device);
    struct SCase {
        UINT width;
        UINT height;
        D3DFORMAT format;
    };
    // The last entry would need 2^42 bytes, which wraps to 0 in 32 bits, so its size must not be
    // judged by a 32-bit product.
    const SCase refused[] = {
        {0, 10, D3DFMT_A8R8G8B8},
        {10, 0, D3DFMT_A8R8G8B8},
        {10, 10, D3DFMT_DXT1},
        {10, 10, D3DFMT_R5G6B5},
        {0x100000, 0x100000, D3DFMT_A8R8G8B8},
    };
    for (const SCase& c : refused) {
        IDirect3DSurface8* surface = nullptr;
        EXPECT_EQ(device->CreateImageSurface(c.width, c.height, c.format, &surface), D3DERR_INVALIDCALL)
            << c.width << "x" << c.height << " " << c.format;
        EXPECT_EQ(surface, nullptr);
    }
    EXPECT_EQ(device->CreateImageSurface(10, 10, D3DFMT_A8R8G8B8, nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
