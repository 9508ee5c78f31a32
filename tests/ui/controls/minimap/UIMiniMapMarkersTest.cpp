// The marker descriptions read from the marker file, the markers made from
// them, how long each is drawn, how the caller shows, hides and removes
// them, and the players' colours read at Init.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TreeTestSupport.h"
#include "tests/ui/controls/minimap/MiniMapTestSupport.h"

namespace {

// Follows a marker from its description in the marker file to its removal, and checks the player
// colours in the palette. Descriptions, marker texture and colours are in place once NewActiveMap
// returns, so the marker file and the global variables must be set before it. AddMarker copies a
// description's rectangle and texture coordinates into a new marker; showing or hiding a marker
// later restarts its time. Draw compares the markers with the fixture's clock and also drops the
// expired ones, so tests look at vMarkers after drawing. Most tests count markers by the corners
// sent with the marker texture.
constexpr int FLAG_ID = 7;

class UIMiniMapMarkersTest : public CMiniMapFixture {
protected:
    // Adds a "flag" marker at the map's origin.
    static int AddFlag(CTestMiniMap* map, int id, int start, int life, uint8_t visible = 1) {
        const std::string name = "flag";
        const float position[] = {0, 0};
        // The last argument is false, so the position is in world units and not a fraction of the
        // map.
        return map->AddMarker(&name, position, visible, id, &start, &life, false);
    }
    // The markers of the last Draw, by the number of their batch's corners.
    int DrawnMarkers(CTestMiniMap* map, unsigned now) {
        // The clock is set first because Draw decides by it which markers are due. Each marker is
        // a quad of four corners and all share one batch, so 12 corners mean 3 markers. No batch
        // with the marker texture means none was drawn.
        SetRealTime(now);
        pGFX->vDraws.clear();
        map->Draw(pGFX);
        for (const CMemoryTextureGFX::SDraw& draw : pGFX->vDraws) {
            if (draw.texture == pMarkerTexture)
                return draw.vertexLock.count / 4;
        }
        return 0;
    }
};

TEST_F(UIMiniMapMarkersTest, DescriptionsComeFromTheMarkerFileWithTheirPixelsAroundTheHotSpot) {
    // The file has to be set before the map is made, since the map has its descriptions as soon as
    // it is active. Of the five items only three survive: a width of 0 or a missing size leaves
    // nothing to divide the pixels by.
    SetMarkerFile(
        MarkerFile(MarkerItem("flag", FLAG_PIXELS) +
                       MarkerItem("corner", R"(<Size x="32" y="32"/><Rect x1="0" y1="0" x2="4" y2="8"/>)") +
                       MarkerItem("sizeless", R"(<Size x="0" y="32"/><Rect x1="0" y1="0" x2="4" y2="8"/>)") +
                       MarkerItem("unsized", R"(<Rect x1="0" y1="0" x2="4" y2="8"/>)") +
                       MarkerItem("far", R"(<Size x="32" y="32"/><Rect x1="0" y1="-5" x2="4" y2="8"/>)"
                                         R"(<HotSpot x="-2147483648" y="2147483647"/>)"),
                   MARKER_TEXTURE));
    CTestMiniMap* map = NewActiveMap(64, 64);
    struct SCase {
        const char* name;
        // Pixel sides moved by half a pixel and divided by the texture's size: the flag's left
        // side at pixel 8 of 64 gives 8.5 / 64.
        CTRect<float> uv;
        // Pixel sides less the hot spot. For "far" the top is -5 - 2147483647, below the range of
        // int and so held at INT32_MIN, while the bottom, 8 - 2147483647, still fits as
        // -2147483639.
        CTRect<int32_t> rect;
    };
    const SCase cases[] = {
        {"flag", {8.5f / 64, 4.5f / 32, 24.5f / 64, 20.5f / 32}, {-8, -16, 8, 0}},
        // Without a hot spot the picture hangs from its top-left corner.
        {"corner", {0.5f / 32, 0.5f / 32, 4.5f / 32, 8.5f / 32}, {0, 0, 4, 8}},
        // A hot spot at the ends of int: the sides stop at those ends.
        {"far",
         {0.5f / 32, -4.5f / 32, 4.5f / 32, 8.5f / 32},
         {INT32_MAX, INT32_MIN, INT32_MAX, -2147483639}},
    };
    EXPECT_EQ(map->mMarkerDescriptions.size(), std::size(cases));
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const auto found = map->mMarkerDescriptions.find(test.name);
        ASSERT_NE(found, map->mMarkerDescriptions.end());
        EXPECT_FLOAT_EQ(found->second.uv.x1, test.uv.x1);
        EXPECT_FLOAT_EQ(found->second.uv.y1, test.uv.y1);
        EXPECT_FLOAT_EQ(found->second.uv.x2, test.uv.x2);
        EXPECT_FLOAT_EQ(found->second.uv.y2, test.uv.y2);
        EXPECT_EQ(found->second.Rect, test.rect);
    }
    EXPECT_EQ(map->pMarkerTexture.Get(), pMarkerTexture);

    // Written back, a description gives the file's pixels again.
    const std::string written = WriteTree([&](IDataTree* tree) {
        tree->StartChunk("flag");
        // The loop above has already asserted that "flag" exists, so operator[] inserts no empty
        // description here.
        map->mMarkerDescriptions["flag"].SerializeTree(tree);
        tree->FinishChunk();
    });
    STextureMarker reread;
    ReadTree(written, [&](IDataTree* tree) {
        tree->StartChunk("flag");
        reread.SerializeTree(tree);
        tree->FinishChunk();
    });
    // Size and hot spot must survive the writing too, or the reread sides and coordinates would
    // differ from the first reading.
    EXPECT_EQ(reread.Rect, (CTRect<int32_t>{-8, -16, 8, 0}));
    EXPECT_FLOAT_EQ(reread.uv.x1, 8.5f / 64);
    EXPECT_FLOAT_EQ(reread.uv.y2, 20.5f / 32);
}

TEST_F(UIMiniMapMarkersTest, AMissingOrDamagedFileDescribesNothing) {
    for (const char* file : {"", "<base><MiniMapMarkers><item>", "<other/>"}) {
        SCOPED_TRACE(file);
        SetMarkerFile(file);
        CTestMiniMap* map = NewActiveMap(64, 64);
        EXPECT_TRUE(map->mMarkerDescriptions.empty());
        EXPECT_EQ(map->pMarkerTexture.Get(), nullptr);
        // Without a description the marker is refused with -1, although its identifier is valid.
        EXPECT_EQ(AddFlag(map, FLAG_ID, 0, 0), -1);
        EXPECT_TRUE(map->vMarkers.empty());
    }
}

TEST_F(UIMiniMapMarkersTest, AMarkerTakesItsDescriptionAndItsPlaceAndAnUnknownNameNone) {
    // An oblong map, so that a normalized x scaled by the height, or y by the width, would give a
    // wrong place.
    CTestMiniMap* map = NewActiveMap(64, 32);
    const std::string flag = "flag";
    const std::string unknown = "banner";
    const float half[] = {0.5f, 0.25f};
    const int start = 40;
    const int life = 300;
    EXPECT_EQ(map->AddMarker(&unknown, half, 1, FLAG_ID, &start, &life, false), -1);
    EXPECT_TRUE(map->vMarkers.empty());
    EXPECT_EQ(map->AddMarker(&flag, half, 1, FLAG_ID, &start, &life, true), FLAG_ID);
    // The same numbers without normalizing stay as they are, as world units.
    EXPECT_EQ(map->AddMarker(&flag, half, 0, FLAG_ID + 1, &start, &life, false), FLAG_ID + 1);
    ASSERT_EQ(map->vMarkers.size(), 2u);
    const SMiniMapMarker& normalized = map->vMarkers[0];
    EXPECT_EQ(normalized.name, flag);
    EXPECT_FLOAT_EQ(normalized.position.x, 0.5f * 64 * fMapCellSize);
    EXPECT_FLOAT_EQ(normalized.position.y, 0.25f * 32 * fMapCellSize);
    EXPECT_EQ(normalized.Rect, (CTRect<int32_t>{-8, -16, 8, 0}));
    EXPECT_FLOAT_EQ(normalized.uv.x2, 24.5f / 64);
    EXPECT_EQ(normalized.bVisible, 1);
    EXPECT_EQ(normalized.nStartTime, start);
    EXPECT_EQ(normalized.nLifeTime, life);
    const SMiniMapMarker& placed = map->vMarkers[1];
    EXPECT_FLOAT_EQ(placed.position.x, 0.5f);
    EXPECT_FLOAT_EQ(placed.position.y, 0.25f);
    EXPECT_EQ(placed.bVisible, 0);
    EXPECT_EQ(placed.nID, FLAG_ID + 1);
}

TEST_F(UIMiniMapMarkersTest, AMarkerIsDrawnFromItsStartForItsLifetimeAndRemovedAfter) {
    struct SCase {
        // Unsigned so that the table can name moments in the clock's upper half; the cast at
        // AddFlag hands the same 32 bits over as an int.
        uint32_t start;
        int life;
        uint32_t now;
        int drawn;
        size_t kept;
        // When set, the marker is shown again at that moment first.
        std::optional<uint32_t> shownAt = {};
    };
    // Both ends are included: start 500 with life 1000 is drawn from 500 to 1500 and dropped at
    // 1501. Before its start a marker is kept but not drawn, and a life of 0 sets no end. Across
    // the wrap, 0xFFFFFF00 is 256 before 0, so a life of 1000 ends at 744.
    const SCase cases[] = {
        {500, 1000, 499, 0, 1},
        {500, 1000, 500, 1, 1},
        {500, 1000, 1500, 1, 1},
        {500, 1000, 1501, 0, 0},
        {500, 0, 499, 0, 1},
        {500, 0, 500, 1, 1},
        {500, 0, 1000000, 1, 1},
        // The clock's milliseconds wrap: past the largest int, in the
        // clock's upper half, and round to 0.
        {0x7FFFFF00, 1000, 0x80000000, 1, 1},
        {0x7FFFFF00, 1000, 0x7FFFFF00u + 1001, 0, 0},
        {0x80000100, 1000, 0x80000200, 1, 1},
        {0xFFFFFF00, 1000, 0xFFFFFF80, 1, 1},
        {0xFFFFFF00, 1000, 744, 1, 1},
        {0xFFFFFF00, 1000, 745, 0, 0},
        {0x10, 1000, 0xFFFFFFF0, 0, 1},
        {0xFFFFFF00, 0, 0x7FFFFE00, 1, 1},
        {100, 1000, 0x3D0, 1, 1, 0xFFFFFFF0},
        {100, 1000, 0x3D9, 0, 0, 0xFFFFFFF0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "start " << test.start << ", life " << test.life << " at " << test.now);
        CTestMiniMap* map = NewActiveMap(64, 64);
        ASSERT_EQ(AddFlag(map, FLAG_ID, static_cast<int>(test.start), test.life), FLAG_ID);
        // Showing replaces the start of 100 by 0xFFFFFFF0, which is 16 before 0. The life of 1000
        // then ends at 984, or 0x3D8, so the marker is drawn at 0x3D0 and gone at 0x3D9. From the
        // old start it would have lasted until 1100.
        if (test.shownAt) {
            SetRealTime(*test.shownAt);
            map->SetMarkerVisible(FLAG_ID, 1);
        }
        EXPECT_EQ(DrawnMarkers(map, test.now), test.drawn);
        EXPECT_EQ(map->vMarkers.size(), test.kept);
    }
}

TEST_F(UIMiniMapMarkersTest, MarkersAreShownHiddenAndRemovedByIdentifierOrByName) {
    SetMarkerFile(
        MarkerFile(MarkerItem("flag", FLAG_PIXELS) + MarkerItem("ring", FLAG_PIXELS), MARKER_TEXTURE));
    enum EAction { HIDE_ID, HIDE_NAME, SHOW_ID, SHOW_NAME, REMOVE_ID, REMOVE_NAME };
    struct SCase {
        EAction action;
        // Markers 1 and 2 are flags, 3 a ring with identifier 1.
        int drawn;
        size_t kept;
        // Hiding stamps the current time as well as showing does. After a removal the first marker
        // left was not touched and keeps its start of 0.
        int startOfFirst;
    };
    constexpr unsigned NOW = 2000;
    const SCase cases[] = {
        {HIDE_ID, 1, 3, static_cast<int>(NOW)},
        {HIDE_NAME, 2, 3, static_cast<int>(NOW)},
        {SHOW_ID, 3, 3, static_cast<int>(NOW)},
        {SHOW_NAME, 3, 3, static_cast<int>(NOW)},
        {REMOVE_ID, 1, 1, 0},
        {REMOVE_NAME, 1, 1, 0},
    };
    const std::string flag = "flag";
    const std::string ring = "ring";
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.action);
        CTestMiniMap* map = NewActiveMap(64, 64);
        const float origin[] = {0, 0};
        const int start = 0;
        // No end to the lifetime, so a marker can be missing from the drawing only because it was
        // hidden or removed.
        const int life = 0;
        map->AddMarker(&flag, origin, 1, 1, &start, &life, false);
        map->AddMarker(&flag, origin, 1, 2, &start, &life, false);
        map->AddMarker(&ring, origin, 1, 1, &start, &life, false);
        // Set before the action, so that a start stamped by it is told apart from the original 0.
        SetRealTime(NOW);
        switch (test.action) {
            case HIDE_ID:
                // Identifier 1: the first flag and the ring.
                map->SetMarkerVisible(1, 0);
                break;
            case HIDE_NAME:
                map->SetMarkerVisibleByName(&flag, 0);
                // Brings back the second flag alone: with the ring, which the name did not match,
                // two are drawn.
                map->SetMarkerVisible(2, 1);
                break;
            case SHOW_ID:
                map->SetMarkerVisible(1, 0);
                map->SetMarkerVisible(1, 1);
                break;
            case SHOW_NAME:
                map->SetMarkerVisibleByName(&flag, 0);
                map->SetMarkerVisibleByName(&flag, 1);
                break;
            case REMOVE_ID:
                map->RemoveMarkers(1);
                break;
            case REMOVE_NAME:
                map->RemoveMarkersByName(&flag);
                // An identifier that no marker has removes nothing, so the ring stays.
                map->RemoveMarkers(5);
                break;
        }
        EXPECT_EQ(DrawnMarkers(map, NOW), test.drawn);
        ASSERT_EQ(map->vMarkers.size(), test.kept);
        EXPECT_EQ(map->vMarkers[0].nStartTime, test.startOfFirst);
    }
}

// Counted from its first start the marker would end at 1100. Shown again at 1500 it lasts until
// 2500, so it is drawn at 2400 and removed by the draw at 2501.
TEST_F(UIMiniMapMarkersTest, AMarkerShownAgainStartsAnewAtThatMoment) {
    CTestMiniMap* map = NewActiveMap(64, 64);
    AddFlag(map, FLAG_ID, 100, 1000);
    SetRealTime(900);
    map->SetMarkerVisible(FLAG_ID, 0);
    EXPECT_EQ(DrawnMarkers(map, 1000), 0);
    SetRealTime(1500);
    map->SetMarkerVisible(FLAG_ID, 1);
    // Its lifetime now counts from 1500.
    EXPECT_EQ(DrawnMarkers(map, 2400), 1);
    EXPECT_EQ(DrawnMarkers(map, 2501), 0);
    EXPECT_TRUE(map->vMarkers.empty());
}

TEST_F(UIMiniMapMarkersTest, TheFirstSeventeenPlayersTakeTheirColoursFromTheGlobalVariables) {
    // The slots must exist before the maps are made, since the colours are read at Init.
    const CGlobalVarSlot first("Scene.PlayerColors.Player0", "0xFF102030");
    const CGlobalVarSlot second("Scene.PlayerColors.Player1", "0x80F0E0D0");
    const CGlobalVarSlot third("Scene.PlayerColors.Player2", "0xFFFFFFFF");
    const CGlobalVarSlot black("Scene.PlayerColors.Player3", "0");
    const CGlobalVarSlot last("Scene.PlayerColors.Player16", "0xFFABCDEF");
    const CGlobalVarSlot beyond("Scene.PlayerColors.Player17", "0xFF00FF00");
    struct SCase {
        int players;
        // Each 8-bit channel keeps its upper four bits, alpha first: 0xFF102030 becomes 0xF123 and
        // 0xFFABCDEF becomes 0xFACE.
        std::vector<uint16_t> colours;
    };
    // Players 0, 1, 2, 3, 7 and 16. Player 7 has no variable and gets no
    // colour, as does player 3 whose variable says 0; players past the count
    // keep the built-in ones.
    const SCase cases[] = {
        {2, {0xF123, 0x8FED, 0xF00F, 0xFFF0, 0xFF80, 0x0000}},
        {4, {0xF123, 0x8FED, 0xFFFF, 0x0000, 0xFF80, 0x0000}},
        {25, {0xF123, 0x8FED, 0xFFFF, 0x0000, 0x0000, 0xFACE}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.players);
        CTestMiniMap* map = NewActiveMap(64, 64, test.players);
        // A player's colour lies at the player's number plus 8, after the fog levels, so player 16
        // is at 24.
        const std::vector<uint16_t> colours = {map->vPalette[8],  map->vPalette[9],  map->vPalette[10],
                                               map->vPalette[11], map->vPalette[15], map->vPalette[24]};
        EXPECT_EQ(colours, test.colours);
        // The fog levels are no players'.
        EXPECT_EQ(map->vPalette[7], 0x0000);
        EXPECT_EQ(map->vPalette[0], 0x8000);
    }
}

}  // namespace
