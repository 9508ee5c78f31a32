/*
 * Follows a presented frame to the two places it can be seen: the window's own framebuffer, read
 * with OpenGL, and the front buffer that Direct3D hands out. The gamma ramp must change the first
 * and leave the second alone. Other tests cover where the frame lies on the screen, what the front
 * buffer holds before a Present, and which surfaces may receive it. Window reads depend on SDL's
 * offscreen driver and are left out under another one.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d8/gl/device/GammaBlit.h"
#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

class DeviceFrameTest : public CDirect3DTest {};

// Red, green and blue all differ, so swapped channels show. Inverted it is 0xFFCF7F3F.
constexpr D3DCOLOR COLOUR = 0xFF3080C0;
constexpr DWORD OPAQUE_BLACK = 0xFF000000;

// Multiplying by 257 spreads 8 bits over 16, so that 255 becomes 65535. Entry 0x30 holds 207 * 257
// = 0xCFCF, which is 0xCF in 8 bits: the same as inverting the byte.
D3DGAMMARAMP InvertedRamp() {
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>((255 - i) * 257);
    return ramp;
}

// What the window's own framebuffer shows at its centre. SDL's offscreen
// driver draws into a pixel buffer that keeps its contents through the swap.
DWORD WindowCentre() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    DWORD pixel = 0;
    // This format and type pack a pixel as 0xAARRGGBB, the layout of a D3DCOLOR, so no conversion
    // is needed.
    glReadPixels(320, 240, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    return pixel;
}

// The whole window, top row first, with alpha set: the window keeps none.
std::vector<DWORD> WindowPixels(int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // With a pack buffer bound, glReadPixels would take the pointer for an offset into it. The
    // pack settings are also put to known values, so that rows arrive without gaps.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    std::vector<DWORD> bottomUp(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<DWORD> pixels;
    // OpenGL delivers the bottom row first; walking the rows backwards puts the top one in front,
    // as the expected frame has it.
    for (int y = height - 1; y >= 0; --y)
        pixels.insert(pixels.end(), bottomUp.begin() + y * width, bottomUp.begin() + (y + 1) * width);
    for (DWORD& pixel : pixels)
        pixel |= OPAQUE_BLACK;
    return pixels;
}

TEST_F(DeviceFrameTest, TheWindowShowsEveryPixelOfTheFrameThroughTheRamp) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The check comes before a device is made, since the whole test rests on reading the window
    // after the swap.
    if (driver == nullptr || std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "only SDL's offscreen driver keeps the window's pixels through the swap";
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    // Rectangles at the corners tell the rows and columns apart.
    struct SMark {
        // The right and bottom edges are exclusive: {633, 0, 640, 1} is seven pixels of the top
        // row.
        D3DRECT rect;
        D3DCOLOR colour;
    };
    const SMark marks[] = {{{0, 0, 7, 3}, 0xFF102030},
                           {{633, 0, 640, 1}, 0xFFE0C0A0},
                           {{0, 477, 2, 480}, 0xFF00FF00},
                           {{320, 200, 321, 201}, 0xFFFF0000}};
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, COLOUR, 1.0f, 0), D3D_OK);
    // A model of the frame, painted with the same rectangles as the device. The comparisons below
    // are exact, without NearColour's tolerance.
    std::vector<DWORD> frame(640 * 480, COLOUR);
    for (const SMark& mark : marks) {
        EXPECT_EQ(device->Clear(1, &mark.rect, D3DCLEAR_TARGET, mark.colour, 1.0f, 0), D3D_OK);
        for (LONG y = mark.rect.y1; y < mark.rect.y2; ++y)
            std::fill_n(frame.begin() + y * 640 + mark.rect.x1, mark.rect.x2 - mark.rect.x1, mark.colour);
    }
    std::vector<DWORD> inverted = frame;
    // 255 - v equals ~v in 8 bits, so this is what the inverted ramp makes of each channel; alpha
    // stays opaque.
    for (DWORD& pixel : inverted)
        pixel = OPAQUE_BLACK | (~pixel & 0xFFFFFF);

    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixels(640, 480), frame);
    const D3DGAMMARAMP ramp = InvertedRamp();
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    // Nothing is cleared again: the windowed swap effect copies, so the back buffer still holds
    // the frame.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixels(640, 480), inverted);
    EXPECT_EQ(ReadFrontBuffer(device.Get(), 640, 480).pixels, frame);
}

TEST_F(DeviceFrameTest, TheRampReachesTheWindowButNotTheFrontBuffer) {
    const D3DGAMMARAMP identity = IdentityGammaRamp();
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    D3DGAMMARAMP ramp;
    device->GetGammaRamp(&ramp);
    for (int i = 0; i < 256; ++i) {
        // A new device starts with the identity ramp, in which entry i is i * 257.
        ASSERT_EQ(ramp.red[i], i * 257) << i;
        ASSERT_EQ(ramp.green[i], i * 257) << i;
        ASSERT_EQ(ramp.blue[i], i * 257) << i;
    }
    const D3DGAMMARAMP inverted = InvertedRamp();
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &inverted);
    device->GetGammaRamp(&ramp);
    // The ramp is three arrays of WORD without padding, so comparing the memory compares the
    // values.
    EXPECT_EQ(std::memcmp(&ramp, &inverted, sizeof ramp), 0);

    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, COLOUR, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const char* driver = SDL_GetCurrentVideoDriver();
    // The window checks alone hang on the driver; the front buffer is checked under any.
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        EXPECT_TRUE(NearColour(WindowCentre(), OPAQUE_BLACK | (~COLOUR & 0xFFFFFF)));
    }
    EXPECT_TRUE(NearColour(ReadFrontBuffer(device.Get(), 640, 480).At(320, 240), COLOUR));

    // Back to the identity, the frame reaches the window as it is.
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &identity);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
        EXPECT_TRUE(NearColour(WindowCentre(), COLOUR));
    }
}

TEST_F(DeviceFrameTest, TheFrameLiesOnTheScreenWhereItWasPresented) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, COLOUR, 1.0f, 0), D3D_OK);
    const RECT source = {0, 0, 640, 480};
    // Covers columns 100 to 739 and rows 50 to 529, the same size as the source, so nothing is
    // stretched.
    const RECT destination = {100, 50, 740, 530};
    EXPECT_EQ(device->Present(&source, &destination, nullptr, nullptr), D3D_OK);
    const SSurfaceImage screen = ReadScreen(device.Get());
    // At doesn't check its arguments, and the probes below reach column 740 and row 530.
    ASSERT_GE(screen.width, 741u);
    ASSERT_GE(screen.height, 531u);
    EXPECT_TRUE(NearColour(screen.At(100, 50), COLOUR));
    EXPECT_TRUE(NearColour(screen.At(739, 529), COLOUR));
    // One pixel beyond each side: left, top, right and bottom.
    const UINT outside[][2] = {{99, 50}, {100, 49}, {740, 529}, {739, 530}};
    for (const auto& [x, y] : outside)
        EXPECT_EQ(screen.At(x, y), OPAQUE_BLACK) << x << "," << y;
    // A smaller surface holds the part of the frame that falls on it.
    const SSurfaceImage corner = ReadFrontBuffer(device.Get(), 120, 60);
    EXPECT_EQ(corner.At(99, 49), OPAQUE_BLACK);
    EXPECT_TRUE(NearColour(corner.At(119, 59), COLOUR));

    // Moves the frame's first 100 columns and 50 rows off the screen, so the visible part ends
    // before column 540 and row 430.
    const RECT aboveLeft = {-100, -50, 540, 430};
    EXPECT_EQ(device->Present(&source, &aboveLeft, nullptr, nullptr), D3D_OK);
    const SSurfaceImage shifted = ReadScreen(device.Get());
    EXPECT_TRUE(NearColour(shifted.At(0, 0), COLOUR));
    EXPECT_TRUE(NearColour(shifted.At(539, 429), COLOUR));
    EXPECT_EQ(shifted.At(540, 0), OPAQUE_BLACK);
    EXPECT_EQ(shifted.At(0, 430), OPAQUE_BLACK);

    // The coordinates lie near the largest LONG, where adding a frame's size would overflow. The
    // result must be an empty screen, with nothing left of the frame presented before.
    const RECT farOff = {0x7FFFFF00, 0x7FFFFF00, 0x7FFFFFFF, 0x7FFFFFFF};
    EXPECT_EQ(device->Present(&source, &farOff, nullptr, nullptr), D3D_OK);
    const SSurfaceImage empty = ReadScreen(device.Get());
    EXPECT_TRUE(std::all_of(empty.pixels.begin(), empty.pixels.end(),
                            [](DWORD pixel) { return pixel == OPAQUE_BLACK; }));
}

TEST_F(DeviceFrameTest, BeforeTheFirstPresentTheFrontBufferIsBlack) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    // Clear paints the back buffer alone. Without a Present the colour must not turn up in the
    // front buffer.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, COLOUR, 1.0f, 0), D3D_OK);
    const SSurfaceImage front = ReadFrontBuffer(device.Get(), 640, 480);
    ASSERT_FALSE(front.pixels.empty());
    EXPECT_EQ(front.At(0, 0), OPAQUE_BLACK);
    EXPECT_EQ(front.At(639, 479), OPAQUE_BLACK);
}

TEST_F(DeviceFrameTest, TheFrontBufferGoesOnlyIntoLockableA8R8G8B8Surfaces) {
    CComPtr<IDirect3DDevice8> device = CreateDevice(WINDOWED_640);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->GetFrontBuffer(nullptr), D3DERR_INVALIDCALL);
    CComPtr<IDirect3DSurface8> target;
    ASSERT_EQ(device->GetRenderTarget(&target), D3D_OK);
    EXPECT_EQ(device->GetFrontBuffer(target.Get()), D3DERR_INVALIDCALL);
    CComPtr<IDirect3DSurface8> image;
    ASSERT_EQ(device->CreateImageSurface(16, 16, D3DFMT_A8R8G8B8, &image), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), D3D_OK);
    // A locked surface is refused. The same surface is accepted once it is unlocked, so neither
    // its size nor its format is the cause.
    EXPECT_EQ(device->GetFrontBuffer(image.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(image->UnlockRect(), D3D_OK);
    EXPECT_EQ(device->GetFrontBuffer(image.Get()), D3D_OK);
}

}  // namespace
