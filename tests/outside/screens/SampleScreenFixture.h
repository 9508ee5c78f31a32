#pragma once
// The sample's interface screens as the program shows them: each screen
// made by class identifier and loaded from the sample's archive, drawn at
// 800 by 600 on the real OpenGL device over a clear colour no window uses,
// read back and kept as a PNG picture under the build folder, where a person
// can look at what the test saw.

#include <cstdint>
#include <vector>

#include "tests/gfx/SampleDevice.h"
#include "tests/support/UIFakes.h"
#include "ui/IUIScreen.h"

class CSampleScreenFixture : public CSampleDeviceFixture {
protected:
    static constexpr int SCREEN_WIDTH = 800;
    static constexpr int SCREEN_HEIGHT = 600;
    // 0xRRGGBB of the screen where no window draws.
    static constexpr uint32_t CLEAR_COLOUR = 0x203040;
    // Per channel: a flat colour drawn through linear filtering keeps its
    // colour but for rounding.
    static constexpr int FLAT_COLOUR_TOLERANCE = 3;

    void SetUp() override;
    // The screens hold textures and fonts of the device, so they go first.
    void TearDown() override;

    // "<name>.xml" of the sample's archive in a new screen, which the
    // fixture owns until the test ends; a failure when Load answers 0.
    CRefPtr<IUIScreen> LoadScreen(const char* name);
    // The screen over the whole device, drawn in one frame and read back;
    // also written as "<picture>.png" in the build's screenshot folder.
    CRefPtr<CTestImage> Shoot(IUIScreen* screen, const char* picture);

    // 0xRRGGBB.
    static uint32_t Pixel(const CTestImage& image, int x, int y);
    // Whether every channel of the two differs by at most `tolerance`.
    static bool Near(uint32_t a, uint32_t b, int tolerance);

    // The strings the screens' TextKey names, added by the test.
    CRefPtr<CFakeTextManager> pTexts = new CFakeTextManager;
    CRefPtr<CFakeGameTimer> pTimer = new CFakeGameTimer;
    CRefPtr<CRecordingScene> pScene = new CRecordingScene;

private:
    // Owning: a window's children hold it, so only an owner's release
    // breaks the circle.
    std::vector<COwnerPtr<IUIScreen>> vScreens;
    CRegistrySlot oTextsSlot{SINGLETON_TEXT_MANAGER, pTexts.Get()};
    CRegistrySlot oTimerSlot{SINGLETON_GAME_TIMER, pTimer.Get()};
    CRegistrySlot oSceneSlot{SINGLETON_SCENE, pScene.Get()};
};
