// The sample's menu screen and OK box, loaded from the sample's archive and
// drawn on the real OpenGL device. Every expected colour comes from the
// texture makers' constants and every place from the screen files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/outside/screens/SampleScreenFixture.h"
#include "tools/textures/ButtonTextures.h"
#include "ui/bridges/MessageBoxBridge.h"

namespace {

struct SMenuArea {
    int x1, y1, x2, y2;

    bool Holds(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
    int CentreX() const { return (x1 + x2) / 2; }
    int CentreY() const { return (y1 + y2) / 2; }
};

// Screen places of the menu's windows: the dialog's place plus each
// child's, as sample_menu.xml gives them.
constexpr SMenuArea MENU_DIALOG = {200, 100, 600, 500};
constexpr SMenuArea MENU_TITLE = {200, 100, 600, 160};
constexpr SMenuArea MENU_BUTTONS[] = {{300, 180, 500, 220}, {300, 240, 500, 280}, {300, 300, 500, 340}};
constexpr SMenuArea MENU_HINT = {220, 360, 580, 400};
constexpr SMenuArea MENU_NAME = {220, 420, 580, 460};
// The OK box and its button, as sample_ok_box.xml gives them.
constexpr SMenuArea OK_BOX = {250, 220, 550, 380};
constexpr SMenuArea OK_TEXT = {270, 240, 530, 300};
constexpr SMenuArea OK_BUTTON = {350, 320, 450, 360};

// A text pixel: white text over a darker ground stands well above it.
constexpr int TEXT_MARGIN = 60;

constexpr char PNG_SIGNATURE[] = "\x89PNG\r\n\x1A\n";

class SampleMenuScreensTest : public CSampleScreenFixture {
protected:
    void SetUp() override {
        CSampleScreenFixture::SetUp();
        pTexts->AddString("menu_title", L"Main Menu");
        pTexts->AddString("menu_start", L"Start");
        pTexts->AddString("menu_options", L"Options");
        pTexts->AddString("menu_quit", L"Quit");
        pTexts->AddString("menu_hint", L"Pick one");
        pTexts->AddString("ok_box_text", L"Saved.");
    }

    // Pixels of the area brighter in every channel than `ground` by the
    // margin, skipping `inset` pixels at each edge.
    static int TextPixels(const CTestImage& image, const SMenuArea& area, uint32_t ground, int inset = 0) {
        int count = 0;
        for (int y = area.y1 + inset; y < area.y2 - inset; ++y) {
            for (int x = area.x1 + inset; x < area.x2 - inset; ++x) {
                const uint32_t pixel = Pixel(image, x, y);
                bool lighter = true;
                for (int shift = 0; shift <= 16; shift += 8)
                    lighter = lighter && (pixel >> shift & 0xFF) >= (ground >> shift & 0xFF) + TEXT_MARGIN;
                count += lighter ? 1 : 0;
            }
        }
        return count;
    }

    // Pixels outside the area other than the clear colour.
    static int DrawnOutside(const CTestImage& image, const SMenuArea& area) {
        int count = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                count += !area.Holds(x, y) && !Near(Pixel(image, x, y), CLEAR_COLOUR, 1) ? 1 : 0;
        }
        return count;
    }

    static void ExpectPictureWritten(const char* picture) {
        const std::string path = std::string(SCREENSHOT_FOLDER) + "/" + picture + ".png";
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << path;
        std::string start(sizeof(PNG_SIGNATURE) - 1, '\0');
        file.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, std::string(PNG_SIGNATURE, sizeof(PNG_SIGNATURE) - 1)) << path;
    }

    static IUIElement* Child(IUIElement* parent, int id) {
        auto* container = dynamic_cast<IUIContainer*>(parent);
        return container != nullptr ? container->GetChild(id) : nullptr;
    }
};

TEST_F(SampleMenuScreensTest, TheMenuDrawsItsWindowsWhereItsFilePlacesThem) {
    CRefPtr<IUIScreen> screen = LoadScreen("ui\\sample_menu");
    ASSERT_TRUE(screen);
    IUIElement* name = Child(Child(screen, 10), 31);
    ASSERT_NE(name, nullptr);
    name->SetStateText(0, L"Player One");
    CRefPtr<CTestImage> image = Shoot(screen, "sample_menu");
    ExpectPictureWritten("sample_menu");

    // The captions sit at the left, so the centres show the resting look.
    for (const SMenuArea& button : MENU_BUTTONS) {
        const uint32_t centre = Pixel(*image, button.CentreX(), button.CentreY());
        EXPECT_TRUE(Near(centre, BUTTON_BODY_COLOR & 0xFFFFFF, FLAT_COLOUR_TOLERANCE))
            << std::hex << centre << " at the centre of the button at " << std::dec << button.x1 << ","
            << button.y1;
        EXPECT_GT(TextPixels(*image, button, BUTTON_BODY_COLOR & 0xFFFFFF), 20) << "caption at " << button.y1;
    }
    // The hint is short and at the left: its right half is the clear screen.
    for (int y = MENU_HINT.y1; y < MENU_HINT.y2; y += 3) {
        for (int x = MENU_HINT.CentreX(); x < MENU_HINT.x2; x += 3)
            ASSERT_TRUE(Near(Pixel(*image, x, y), CLEAR_COLOUR, 1)) << "at " << x << "," << y;
    }
    EXPECT_GT(TextPixels(*image, MENU_HINT, CLEAR_COLOUR), 20);
    // Inside the frames of the window texture, whose lit band is light too.
    EXPECT_GT(TextPixels(*image, MENU_TITLE, 0x808080, 6), 20);
    EXPECT_GT(TextPixels(*image, MENU_NAME, 0x808080, 6), 20);
    EXPECT_EQ(DrawnOutside(*image, MENU_DIALOG), 0);
}

// The box labels its button as an OK box's and shows its text in the
// static the file gives it.
TEST_F(SampleMenuScreensTest, TheOkBoxDrawsItsButtonWhereItsFilePlacesIt) {
    CRefPtr<IUIScreen> screen = LoadScreen("ui\\sample_ok_box");
    ASSERT_TRUE(screen);
    auto* box = dynamic_cast<IUIMessageBoxOperations*>(screen->GetChild(40));
    ASSERT_NE(box, nullptr);
    box->SetType(CUIMessageBox::TYPE_OK);
    CRefPtr<CTestImage> image = Shoot(screen, "sample_ok_box");
    ExpectPictureWritten("sample_ok_box");

    const uint32_t body = BUTTON_BODY_COLOR & 0xFFFFFF;
    const int inset = 4;
    const struct {
        int x, y;
        bool button;
    } points[] = {
        {OK_BUTTON.CentreX(), OK_BUTTON.CentreY(), true},
        {OK_BUTTON.x1 + inset, OK_BUTTON.CentreY(), true},
        {OK_BUTTON.x2 - 1 - inset, OK_BUTTON.CentreY(), true},
        {OK_BUTTON.CentreX(), OK_BUTTON.y1 + inset, true},
        {OK_BUTTON.CentreX(), OK_BUTTON.y2 - 1 - inset, true},
        {OK_BUTTON.x1 - inset, OK_BUTTON.CentreY(), false},
        {OK_BUTTON.x2 + inset, OK_BUTTON.CentreY(), false},
        {OK_BUTTON.CentreX(), OK_BUTTON.y1 - inset, false},
        {OK_BUTTON.CentreX(), OK_BUTTON.y2 + inset, false},
    };
    for (const auto& point : points) {
        EXPECT_EQ(Near(Pixel(*image, point.x, point.y), body, FLAT_COLOUR_TOLERANCE), point.button)
            << std::hex << Pixel(*image, point.x, point.y) << std::dec << " at " << point.x << "," << point.y;
    }
    EXPECT_GT(TextPixels(*image, OK_BUTTON, body), 20) << "the OK label";
    EXPECT_GT(TextPixels(*image, OK_TEXT, 0x808080), 20) << "the box's text";
    EXPECT_EQ(DrawnOutside(*image, OK_BOX), 0);
}

}  // namespace
