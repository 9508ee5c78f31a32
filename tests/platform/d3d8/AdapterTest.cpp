/*
 * Checks what the Direct3D 8 interface reports about its single adapter before any device exists:
 * identity, display modes, capabilities and supported formats. Expectations that depend on the
 * graphics driver come from ProbeGLAdapter, and those that depend on the display run only under
 * SDL's offscreen driver. Most format checks are tables that pair a query with whether it should
 * succeed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d8/gl/context/GLAdapter.h"
#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

class AdapterTest : public CDirect3DTest {};

// The driver name is null while SDL video is not initialised, and that counts as not headless.
bool IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") == 0;
}

TEST_F(AdapterTest, OneAdapterNamedByItsRenderer) {
    EXPECT_EQ(pDirect3D->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER8 identifier;
    // Fill the structure with a nonzero pattern, so that the zero identifiers and string ends
    // checked below must have been written by the call.
    std::memset(&identifier, 0xAB, sizeof identifier);
    ASSERT_EQ(pDirect3D->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier), D3D_OK);
    EXPECT_GT(std::strlen(identifier.Description), 0u);
    // A length below the array size shows that the terminator lies inside the array.
    EXPECT_LT(std::strlen(identifier.Description), sizeof identifier.Description);
    EXPECT_GT(std::strlen(identifier.Driver), 0u);
    // No PCI identifiers: an unknown card to the engine.
    EXPECT_EQ(identifier.VendorId, 0u);
    EXPECT_EQ(identifier.DeviceId, 0u);
    // With one adapter, index 1 is the first invalid one.
    EXPECT_EQ(pDirect3D->GetAdapterIdentifier(1, 0, &identifier), D3DERR_INVALIDCALL);
}

TEST_F(AdapterTest, HeadlessModesAreTheFixedListAt60Hz) {
    if (!IsHeadless())
        GTEST_SKIP() << "the display's own modes";
    // Modes become text such as "640x480/" followed by the format number, so that both lists can
    // be sorted and compared whatever order the adapter reports them in.
    std::vector<std::string> modes;
    const UINT count = pDirect3D->GetAdapterModeCount(0);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode;
        ASSERT_EQ(pDirect3D->EnumAdapterModes(0, i, &mode), D3D_OK);
        EXPECT_EQ(mode.RefreshRate, 60u);
        modes.push_back(std::to_string(mode.Width) + "x" + std::to_string(mode.Height) + "/" +
                        std::to_string(mode.Format));
    }
    std::vector<std::string> expected;
    // Six sizes in two formats make twelve modes. Comparing whole lists also catches an extra or a
    // repeated mode.
    for (const char* size : {"640x400", "640x480", "800x600", "1024x768", "1280x1024", "1600x1200"})
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            expected.push_back(std::string(size) + "/" + std::to_string(format));
    std::sort(modes.begin(), modes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(modes, expected);
    D3DDISPLAYMODE mode;
    // Valid indices run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(pDirect3D->EnumAdapterModes(0, count, &mode), D3DERR_INVALIDCALL);
    // An unknown adapter has no modes; this call returns a count and has no error code to give.
    EXPECT_EQ(pDirect3D->GetAdapterModeCount(1), 0u);
}

TEST_F(AdapterTest, HeadlessDesktopIsTheHeadlessScreen) {
    if (!IsHeadless())
        GTEST_SKIP() << "the display's own mode";
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(pDirect3D->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1024u);
    EXPECT_EQ(mode.Height, 768u);
    EXPECT_EQ(mode.RefreshRate, 60u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(AdapterTest, CapsDescribeAHardwareDeviceWithFullScreenGamma) {
    D3DCAPS8 caps = {};
    ASSERT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(caps.DevCaps & (D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT),
              D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    // Either kind of texture memory will do, so the test asks only that one of the bits is set.
    EXPECT_NE(caps.DevCaps & (D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY), 0u);
    // Both bits are masked but only one is expected, so this also requires that gamma calibration
    // is not claimed.
    EXPECT_EQ(caps.Caps2 & (D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANCALIBRATEGAMMA), D3DCAPS2_FULLSCREENGAMMA);
    // Neither restriction may be reported: textures need not be square or have sides that are
    // powers of two.
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    // GL 3.3 guarantees textures of 1024 texels a side.
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    EXPECT_GE(caps.MaxTextureHeight, 1024u);
    // A device type that is not offered answers D3DERR_NOTAVAILABLE, while a bad adapter index is
    // an invalid call.
    for (D3DDEVTYPE type : {D3DDEVTYPE_REF, D3DDEVTYPE_SW})
        EXPECT_EQ(pDirect3D->GetDeviceCaps(0, type, &caps), D3DERR_NOTAVAILABLE) << type;
    EXPECT_EQ(pDirect3D->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
}

TEST_F(AdapterTest, DeviceTypesPairTheDisplayWithItsBackBuffer) {
    struct SCase {
        D3DDEVTYPE type;
        D3DFORMAT display;
        D3DFORMAT backBuffer;
        bool available;
    };
    // The back buffer has to match the display format, except that a 32-bit display also accepts
    // one with alpha. The alpha format is refused as a display format even when the back buffer
    // matches it.
    const SCase cases[] = {
        {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, true},
        {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true},
        {D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, true},
        {D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, false},
        {D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, false},
        {D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, false},
        {D3DDEVTYPE_HAL, D3DFMT_R8G8B8, D3DFMT_R8G8B8, false},
        {D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false},
    };
    for (const SCase& c : cases) {
        // Windowed and full screen are expected to give the same answer for each row.
        for (BOOL windowed : {FALSE, TRUE})
            EXPECT_EQ(SUCCEEDED(pDirect3D->CheckDeviceType(0, c.type, c.display, c.backBuffer, windowed)),
                      c.available)
                << c.type << " " << c.display << " " << c.backBuffer << " " << windowed;
    }
}

TEST_F(AdapterTest, FormatsByUsage) {
    // S3TC textures and 32-bit depth depend on the driver, so the table takes those expectations
    // from the probed adapter instead of fixing them.
    const std::optional<SGLAdapter> adapter = ProbeGLAdapter();
    ASSERT_TRUE(adapter);
    struct SCase {
        DWORD usage;
        D3DRESOURCETYPE resource;
        D3DFORMAT format;
        bool available;
    };
    // Each row pairs a usage and a resource type with a format. The same format may pass in one
    // role and fail in another: D3DFMT_X8R8G8B8 is a render target and a texture but not a depth
    // buffer, and D3DFMT_D24S8 is refused once the depth and render target usages are combined.
    const SCase cases[] = {
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_A8R8G8B8, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_R5G6B5, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X1R5G5B5, false},
        {D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_D24S8, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_R5G6B5, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A1R5G5B5, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4, true},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT1, adapter->hasS3tc},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT2, adapter->hasS3tc},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT3, adapter->hasS3tc},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT4, adapter->hasS3tc},
        {0, D3DRTYPE_TEXTURE, D3DFMT_DXT5, adapter->hasS3tc},
        {0, D3DRTYPE_TEXTURE, D3DFMT_P8, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_L8, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_V8U8, false},
        {0, D3DRTYPE_TEXTURE, D3DFMT_L6V5U5, false},
        {0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_A8R8G8B8, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, true},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X8, true},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8, true},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D32, adapter->hasDepth32},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D15S1, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24X4S4, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16_LOCKABLE, false},
        {D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8, false},
        {D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_D24S8, false},
    };
    for (const SCase& c : cases) {
        // The answer must not depend on which of the two display formats is current.
        for (D3DFORMAT display : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            EXPECT_EQ(SUCCEEDED(pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, display, c.usage, c.resource,
                                                             c.format)),
                      c.available)
                << c.usage << " " << c.resource << " " << c.format << " on " << display;
        // The reference device refuses every row, even those the hardware device accepts.
        EXPECT_FALSE(SUCCEEDED(
            pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_REF, D3DFMT_X8R8G8B8, c.usage, c.resource, c.format)));
    }
    // The texture format is one accepted above, so the refusal comes from the palettised display
    // format.
    EXPECT_FALSE(SUCCEEDED(
        pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_P8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8)));
}

TEST_F(AdapterTest, DepthStencilMatchesTheDepthFormats) {
    const std::optional<SGLAdapter> adapter = ProbeGLAdapter();
    ASSERT_TRUE(adapter);
    struct SCase {
        D3DFORMAT depth;
        bool available;
    };
    // The same depth formats as in the usage table, so that the two queries cannot disagree about
    // what a depth buffer may be.
    const SCase cases[] = {
        {D3DFMT_D16, true},    {D3DFMT_D24X8, true},
        {D3DFMT_D24S8, true},  {D3DFMT_D32, adapter->hasDepth32},
        {D3DFMT_D15S1, false}, {D3DFMT_D24X4S4, false},
    };
    for (const SCase& c : cases) {
        // One format serves as both display and render target, as when drawing to the back buffer.
        for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
            EXPECT_EQ(
                SUCCEEDED(pDirect3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, format, format, c.depth)),
                c.available)
                << c.depth << " with " << format;
    }
    // The depth format is a supported one; the match fails because a compressed format cannot be a
    // render target.
    EXPECT_FALSE(SUCCEEDED(
        pDirect3D->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_DXT1, D3DFMT_D24S8)));
}

}  // namespace
