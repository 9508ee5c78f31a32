// The sample's mission panel drawn on the real OpenGL device: a list of
// units, a shortcut bar of orders, a status bar with a health bar and a
// time counter, and a mini-map with its terrain and markers, each filled
// through its interface and checked at the places the sample's screen files
// give, in the colours the sample's texture makers use.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "tests/outside/screens/SampleScreenFixture.h"
#include "tools/textures/MiniMapTextures.h"
#include "ui/IUIListControl.h"
#include "ui/IUIMiniMap.h"
#include "ui/IUIShortcutBar.h"
#include "ui/IUIStatusBar.h"

namespace {

constexpr int LIST_ID = 50;
constexpr int SHORTCUT_BAR_ID = 60;
constexpr int STATUS_BAR_ID = 70;
constexpr int MINI_MAP_ID = 80;
constexpr int HEALTH_ID = 20;
constexpr int UNIT_NAME_ID = 22;

// The map in cells, and the fog's palette entry that hides nothing.
constexpr int MAP_SIDE = 32;
constexpr unsigned char CLEAR_FOG = 7;

using SPanelArea = CTRect<int>;

// The list at (20, 20): rows of 22 + 2 * 3 points from 20 + 6 + 3 + 24 + 4
// down, columns of 200, 120 and 100 from 20 + 10, each cell 2 points in.
constexpr int ROW_TOP = 57;
constexpr int ROW_HEIGHT = 28;
constexpr int CELL_HEIGHT = 22;
constexpr int COLUMN_LEFT[] = {32, 232, 352};
constexpr int CELL_WIDTH[] = {196, 116, 96};
const std::vector<std::vector<std::wstring>> ROWS = {
    {L"Scouts", L"80", L"Hold"}, {L"Rifles", L"55", L"Move"}, {L"Sappers", L"30", L"Dig"}};
// Below the last row and above the panel's frame, where no row is.
constexpr SPanelArea BELOW_ROWS = {50, ROW_TOP + 3 * ROW_HEIGHT + 4, 440, 185};

// The shortcut bar at (480, 20): its header 6 + 2 points down, then the
// open bar's items 16 points further in, each band 2 + height + 2 high.
constexpr SPanelArea BAR_HEADER = {490, 28, 750, 52};
constexpr SPanelArea ICON_ITEMS[] = {{506, 56, 538, 88}, {506, 92, 538, 124}};
// As wide as the bar's content less its default scroll bar room.
constexpr SPanelArea TEXT_ITEM = {506, 128, 724, 150};

// The status bar at (20, 400): the health bar over 200 points at (40, 420)
// from red at 0 to green at 1; the time counter at (40, 460) showing 120
// of its 200 points until it is started.
constexpr float HEALTH = 0.75f;
constexpr SPanelArea HEALTH_BAR = {40, 420, 240, 440};
constexpr uint32_t HEALTH_COLOUR = 0x3FBF00;
constexpr SPanelArea TIME_COUNTER = {40, 460, 240, 472};
constexpr int TIME_COUNTER_LENGTH = 120;
constexpr uint32_t TIME_COUNTER_COLOUR = 0x2080FF;
constexpr uint32_t TIME_COUNTER_BACKGROUND = 0x101010;
constexpr SPanelArea UNIT_NAME = {40, 490, 340, 514};

// The mini-map's 256 points at (500, 320): its diamond is 256 wide and 128
// high from the control's top, the map's corner (0, H) at its top.
constexpr int MAP_CENTRE_X = 628;
constexpr int MAP_CENTRE_Y = 384;

constexpr uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

bool IsTextPixel(uint32_t pixel) {
    constexpr uint32_t LIGHT = 0xC0;
    return (pixel >> 16 & 0xFF) >= LIGHT && (pixel >> 8 & 0xFF) >= LIGHT && (pixel & 0xFF) >= LIGHT;
}

class MissionPanelScreenTest : public CSampleScreenFixture {
protected:
    void SetUp() override {
        CSampleScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        pTexts->AddString("panel_unit", L"Unit");
        pTexts->AddString("panel_health", L"Health");
        pTexts->AddString("panel_orders", L"Orders");
        pScreen = LoadScreen("ui\\sample_mission_panel");
        ASSERT_TRUE(pScreen);
        // The mini-map sizes its overlay by its place on the screen.
        const CTRect<float> whole = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        pScreen->Reposition(&whole);
    }

    // The fixture owns the screen and empties it before the device goes.
    void TearDown() override {
        pScreen.Reset();
        CSampleScreenFixture::TearDown();
    }

    template <class I>
    I* Control(int id) {
        I* control = dynamic_cast<I*>(pScreen->GetChild(id));
        EXPECT_NE(control, nullptr) << "child " << id;
        return control;
    }

    void FillList() {
        auto* list = Control<IUIListControl>(LIST_ID);
        ASSERT_NE(list, nullptr);
        for (size_t row = 0; row < ROWS.size(); ++row) {
            list->AddRow(static_cast<int>(row));
            IUIListRow* added = list->GetRow(list->GetRowCount() - 1);
            ASSERT_NE(added, nullptr);
            ASSERT_EQ(added->GetCellCount(), 3);
            for (int cell = 0; cell < 3; ++cell)
                added->GetCell(cell)->SetStateText(0, ROWS[row][cell].c_str());
        }
        list->UpdateList();
    }

    void FillShortcutBar() {
        auto* bar = Control<IUIShortcutBar>(SHORTCUT_BAR_ID);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->AddBar(), nullptr);
        bar->AddItems(2);
        ASSERT_NE(bar->AddTextItem(L"Hold the bridge"), nullptr);
        ASSERT_EQ(bar->GetNumItems(0), 3);
        bar->SetBarOpen(0, true, false);
    }

    void FillStatusBar() {
        auto* status = Control<IUIStatusBar>(STATUS_BAR_ID);
        ASSERT_NE(status, nullptr);
        status->SetChildValue(HEALTH_ID, std::bit_cast<uint32_t>(HEALTH));
        status->SetChildText(UNIT_NAME_ID, L"Scouts");
    }

    void FillMiniMap() {
        auto* map = Control<IUIMiniMap>(MINI_MAP_ID);
        ASSERT_NE(map, nullptr);
        map->Init(MAP_SIDE, MAP_SIDE, 2);
        IGFXTexture* terrain = pTextures->GetTexture(MINIMAP_TERRAIN_TEXTURE);
        ASSERT_NE(terrain, nullptr);
        map->SetTerrainTexture(terrain);
        const std::vector<unsigned char> fog(MAP_SIDE * MAP_SIDE, CLEAR_FOG);
        EXPECT_TRUE(map->UpdateWarFog(fog.data(), static_cast<int>(fog.size())));
        // The fog reaches its picture at the next update.
        const unsigned now = 0;
        map->Update(&now);
        const int start = 0;
        const int life = 0;
        const std::string flag = "flag";
        const float middle[] = {0.5f, 0.5f};
        EXPECT_EQ(map->AddMarker(&flag, middle, 1, 1, &start, &life, true), 1);
        const std::string objective = "objective";
        const float nearLeft[] = {0.25f, 0.25f};
        EXPECT_EQ(map->AddMarker(&objective, nearLeft, 1, 2, &start, &life, true), 2);
    }

    CRefPtr<CTestImage> ShootPanel() {
        FillList();
        FillShortcutBar();
        FillStatusBar();
        FillMiniMap();
        return Shoot(pScreen, "mission_panel");
    }

    static int TextPixels(const CTestImage& image, const SPanelArea& area) {
        int count = 0;
        for (int y = area.y1; y < area.y2; ++y) {
            for (int x = area.x1; x < area.x2; ++x)
                count += IsTextPixel(Pixel(image, x, y)) ? 1 : 0;
        }
        return count;
    }

    static std::string Hex(uint32_t pixel) {
        char text[8];
        std::snprintf(text, sizeof text, "%06X", pixel);
        return text;
    }

    CRefPtr<IUIScreen> pScreen;
};

// Inside each corner of the diamond the terrain's corner shows, beyond it
// the screen's clear colour; the markers sit at their map points, the
// objective's clear texels letting the terrain through.
TEST_F(MissionPanelScreenTest, TheMiniMapShowsItsTerrainCornersAndMarkers) {
    CRefPtr<CTestImage> image = ShootPanel();
    ASSERT_TRUE(image);
    const struct {
        const char* what;
        int x;
        int y;
        uint32_t expected;
    } points[] = {
        {"top corner, inside", 628, 326, Rgb(TERRAIN_TOP_LEFT_COLOR)},
        {"top corner, outside", 628, 315, CLEAR_COLOUR},
        {"left corner, inside", 510, 384, Rgb(TERRAIN_BOTTOM_LEFT_COLOR)},
        {"left corner, outside", 493, 384, CLEAR_COLOUR},
        {"bottom corner, inside", 628, 442, Rgb(TERRAIN_BOTTOM_RIGHT_COLOR)},
        {"bottom corner, outside", 628, 453, CLEAR_COLOUR},
        {"right corner, inside", 746, 384, Rgb(TERRAIN_TOP_RIGHT_COLOR)},
        {"right corner, outside", 763, 384, CLEAR_COLOUR},
        // The flag stands on the map's middle, its hot spot at its foot.
        {"flag", MAP_CENTRE_X, MAP_CENTRE_Y - 8, Rgb(FLAG_BODY_COLOR)},
        // The objective is centred on the map point (8, 8).
        {"objective", 564, 384, Rgb(OBJECTIVE_COLOR)},
        {"objective's clear corner", 557, 377, Rgb(TERRAIN_BOTTOM_LEFT_COLOR)},
    };
    for (const auto& point : points) {
        const uint32_t pixel = Pixel(*image, point.x, point.y);
        EXPECT_TRUE(Near(pixel, point.expected, FLAT_COLOUR_TOLERANCE))
            << point.what << " at " << point.x << "," << point.y << ": " << Hex(pixel) << " instead of "
            << Hex(point.expected);
    }
}

// The health bar fills three quarters of its window in the colour three
// quarters of the way from red to green; the time counter shows its end
// length over its background.
TEST_F(MissionPanelScreenTest, TheStatusBarShowsTheHealthAndTheTimeCounter) {
    CRefPtr<CTestImage> image = ShootPanel();
    ASSERT_TRUE(image);
    const int filledEnd = HEALTH_BAR.x1 + static_cast<int>((HEALTH_BAR.x2 - HEALTH_BAR.x1) * HEALTH);
    const int healthMiddle = (HEALTH_BAR.y1 + HEALTH_BAR.y2) / 2;
    const int counterMiddle = (TIME_COUNTER.y1 + TIME_COUNTER.y2) / 2;
    const int counterEnd = TIME_COUNTER.x1 + TIME_COUNTER_LENGTH;
    const struct {
        const char* what;
        int x;
        int y;
        uint32_t expected;
        bool equal;
    } points[] = {
        {"health, first point", HEALTH_BAR.x1 + 1, healthMiddle, HEALTH_COLOUR, true},
        {"health, last filled point", filledEnd - 2, healthMiddle, HEALTH_COLOUR, true},
        {"health, past the value", filledEnd + 10, healthMiddle, HEALTH_COLOUR, false},
        {"time counter, bar", TIME_COUNTER.x1 + 2, counterMiddle, TIME_COUNTER_COLOUR, true},
        {"time counter, bar's end", counterEnd - 2, counterMiddle, TIME_COUNTER_COLOUR, true},
        {"time counter, background", counterEnd + 2, counterMiddle, TIME_COUNTER_BACKGROUND, true},
        {"time counter, background's end", TIME_COUNTER.x2 - 2, counterMiddle, TIME_COUNTER_BACKGROUND, true},
    };
    for (const auto& point : points) {
        const uint32_t pixel = Pixel(*image, point.x, point.y);
        EXPECT_EQ(Near(pixel, point.expected, FLAT_COLOUR_TOLERANCE), point.equal)
            << point.what << " at " << point.x << "," << point.y << ": " << Hex(pixel)
            << (point.equal ? " instead of " : " should differ from ") << Hex(point.expected);
    }
}

// Every text the controls were given shows inside the rectangle its
// control lays it in, and the list shows nothing under its last row.
TEST_F(MissionPanelScreenTest, TheTextsShowWhereTheirControlsLayThemOut) {
    CRefPtr<CTestImage> image = ShootPanel();
    ASSERT_TRUE(image);
    struct SText {
        std::string what;
        SPanelArea area;
    };
    std::vector<SText> texts = {{"list header", {30, 24, 230, 48}},
                                {"bar header", BAR_HEADER},
                                {"text item", TEXT_ITEM},
                                {"unit name", UNIT_NAME}};
    for (int row = 0; row < static_cast<int>(ROWS.size()); ++row) {
        for (int column = 0; column < 3; ++column) {
            const int top = ROW_TOP + row * ROW_HEIGHT;
            texts.push_back(
                {"cell " + std::to_string(row) + "," + std::to_string(column),
                 {COLUMN_LEFT[column], top, COLUMN_LEFT[column] + CELL_WIDTH[column], top + CELL_HEIGHT}});
        }
    }
    constexpr int SOME_TEXT = 10;
    for (const SText& text : texts)
        EXPECT_GE(TextPixels(*image, text.area), SOME_TEXT) << text.what;
    EXPECT_EQ(TextPixels(*image, BELOW_ROWS), 0) << "below the rows";
}

// The open bar's icon items lie one under the other below its header, each
// showing its icon at its centre, and the bands between them do not.
TEST_F(MissionPanelScreenTest, TheShortcutBarShowsItsItemsWhereItLaysThemOut) {
    CRefPtr<CTestImage> image = ShootPanel();
    ASSERT_TRUE(image);
    const uint32_t icon = Rgb(MISSION_ICON_COLOR);
    for (const SPanelArea& item : ICON_ITEMS) {
        const int x = (item.x1 + item.x2) / 2;
        const int y = (item.y1 + item.y2) / 2;
        EXPECT_TRUE(Near(Pixel(*image, x, y), icon, FLAT_COLOUR_TOLERANCE)) << "item at " << x << "," << y;
        EXPECT_FALSE(Near(Pixel(*image, x, item.y1 - 2), icon, FLAT_COLOUR_TOLERANCE))
            << "above the item at " << y;
        EXPECT_FALSE(Near(Pixel(*image, item.x1 - 4, y), icon, FLAT_COLOUR_TOLERANCE))
            << "left of the item at " << y;
    }
}

}  // namespace
