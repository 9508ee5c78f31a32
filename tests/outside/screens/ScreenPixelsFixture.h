#pragma once
// The real OpenGL device over the sample's archive, drawn as the program's
// screens draw: 2D mode over a projection of screen pixels, no depth test and
// the program's cull mode (clockwise faces culled); each frame starts black,
// goes through the screens' drawing visitor and ends with the elements it
// kept drawn, then is read back.

#include <cstdint>
#include <functional>

#include "outside/screens/UIDrawingVisitor.h"
#include "tests/gfx/SampleDevice.h"

class CScreenPixelsFixture : public CSampleDeviceFixture {
public:
    // The graphics module's formatted text and plain strings, which the
    // windows' states make through the common factory; once per process.
    static void AddTextClasses();

    // One frame of the program's screens on a device of that size, cleared
    // to `clear` (0xAARRGGBB), left for the caller to present.
    static void DrawFrame(IGFX* engine, int width, int height, D3DCOLOR clear,
                          const std::function<void(CUIDrawingVisitor&)>& draw);

protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    void SetUp() override;

    // The picture that `draw` leaves, given the visitor.
    CRefPtr<CTestImage> Screen(const std::function<void(CUIDrawingVisitor&)>& draw);

    // 0xRRGGBB.
    static uint32_t Pixel(const CTestImage& image, int x, int y) {
        return image.Pixels()[static_cast<size_t>(y) * WIDTH + x] & 0xFFFFFF;
    }
    // 0 red, 1 green, 2 blue.
    static int Channel(uint32_t pixel, int channel) {
        return static_cast<int>(pixel >> (16 - 8 * channel) & 0xFF);
    }
};
