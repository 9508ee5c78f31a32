/*
 * Loads screens on a live device and turns them into pixels a test can compare. SetUp starts the
 * device first and then registers both class tables, because LoadScreen makes the screen and its
 * windows by class identifier. Shoot lays a screen out over the device, draws it in one frame,
 * reads the frame back and writes it as a picture. Pixel and Near then work on the image that
 * Shoot returns.
 */
#include "tests/outside/screens/SampleScreenFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "tests/outside/screens/ScreenPixelsFixture.h"
#include "tools/png/PngWriter.h"
#include "ui/UIClasses.h"

namespace {

// The interface module's classes, which the windows also make by class
// identifier while they read a screen file, once per process. The test
// program links several modules, each exporting the same-named descriptor,
// so the module's table is registered in a factory of the test's own.
void AddInterfaceClasses() {
    static const bool added = [] {
        // Static because the factory is registered by address and must outlive this call.
        static CBasicObjectFactory classes;
        for (const SUIClass& each : GetUIClasses())
            classes.RegisterType(each.classID, each.creator);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

}  // namespace

void CSampleScreenFixture::SetUp() {
    CSampleDeviceFixture::SetUp();
    ASSERT_TRUE(StartDevice(SCREEN_WIDTH, SCREEN_HEIGHT));
    AddInterfaceClasses();
    CScreenPixelsFixture::AddTextClasses();
}

void CSampleScreenFixture::TearDown() {
    vScreens.clear();
    CSampleDeviceFixture::TearDown();
}

CRefPtr<IUIScreen> CSampleScreenFixture::LoadScreen(const char* name) {
    COwnerPtr<IUIScreen> screen = CreateCommonObject<IUIScreen>(CLASS_ID_UI_SCREEN);
    if (!screen) {
        ADD_FAILURE() << "no screen class in the common factory";
        return nullptr;
    }
    // Stored before Load, so a screen that fails to load is still released in TearDown. That
    // failure is not fatal and the screen is returned all the same.
    vScreens.push_back(screen);
    if (screen->Load(name, true) == 0)
        ADD_FAILURE() << "screen \"" << name << "\" did not load";
    return screen.Get();
}

CRefPtr<CTestImage> CSampleScreenFixture::Shoot(IUIScreen* screen, const char* picture) {
    const CTRect<float> whole = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    screen->Reposition(&whole);
    CScreenPixelsFixture::DrawFrame(pEngine, SCREEN_WIDTH, SCREEN_HEIGHT, 0xFF000000 | CLEAR_COLOUR,
                                    [&](CUIDrawingVisitor& visitor) { screen->Visit(&visitor); });
    CRefPtr<CTestImage> image = PresentedImage();
    const std::filesystem::path folder = SCREENSHOT_FOLDER;
    // An error here is dropped; a folder that could not be made shows up as a failed WritePng
    // below.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (std::string(picture) + ".png")).string();
    EXPECT_TRUE(WritePng(path, SCREEN_WIDTH, SCREEN_HEIGHT, image->Pixels().data())) << path;
    return image;
}

uint32_t CSampleScreenFixture::Pixel(const CTestImage& image, int x, int y) {
    // Rows follow one another: x 10, y 2 is element 2 * 800 + 10 = 1610. The mask drops alpha.
    return image.Pixels()[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF;
}

bool CSampleScreenFixture::Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        // Signed, so a smaller first channel gives a negative difference instead of wrapping.
        const int difference = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (std::abs(difference) > tolerance)
            return false;
    }
    return true;
}
