// The fog of war arriving row by row from the bottom of the fog texture,
// the cells it leaves alone, the rows it cannot place, and the copy to its
// picture once the picture is complete.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/controls/minimap/MiniMapTestSupport.h"

namespace {

using Row = std::vector<uint16_t>;

constexpr uint16_t FOG_0 = 0x8000;
constexpr uint16_t FOG_1 = 0x7000;
constexpr uint16_t FOG_2 = 0x6000;
constexpr uint16_t FOG_3 = 0x5000;
constexpr uint16_t FOG_4 = 0x4000;
constexpr uint16_t FOG_5 = 0x3000;
constexpr uint16_t FOG_6 = 0x2000;
constexpr uint16_t FOG_7 = 0x0000;

class UIMiniMapFogTest : public CMiniMapFixture {
protected:
    static CMemoryTexture* FogTexture(CTestMiniMap* map) {
        return dynamic_cast<CMemoryTexture*>(map->pFogTexture.Get());
    }
    // Exactly `cells` in a block of their own, so that a read past them shows.
    static bool Send(CTestMiniMap* map, const std::vector<unsigned char>& cells) {
        const std::vector<unsigned char> exact(cells);
        return map->UpdateWarFog(exact.data(), static_cast<int>(exact.size()));
    }
};

TEST_F(UIMiniMapFogTest, RowsArriveFromTheBottomUntilThePictureIsCompleteAndThenStartAgain) {
    struct SStep {
        std::vector<unsigned char> cells;
        bool complete;
        std::vector<Row> rows;
    };
    const SStep steps[] = {
        {{1, 2, 3, 4}, false, {{FOG_0, FOG_0, FOG_0, FOG_0}, {FOG_1, FOG_2, FOG_3, FOG_4}}},
        {{5, 6, 7, 0}, true, {{FOG_5, FOG_6, FOG_7, FOG_0}, {FOG_1, FOG_2, FOG_3, FOG_4}}},
        {{2, 2, 2, 2}, false, {{FOG_5, FOG_6, FOG_7, FOG_0}, {FOG_2, FOG_2, FOG_2, FOG_2}}},
    };
    CTestMiniMap* map = NewActiveMap(4, 2);
    CMemoryTexture* fog = FogTexture(map);
    ASSERT_NE(fog, nullptr);
    ASSERT_EQ(fog->nWidth, 4);
    ASSERT_EQ(fog->nHeight, 2);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Send(map, steps[i].cells), steps[i].complete);
        EXPECT_EQ(fog->Row(0), steps[i].rows[0]);
        EXPECT_EQ(fog->Row(1), steps[i].rows[1]);
        EXPECT_TRUE(fog->IsPaddingIntact());
        EXPECT_FALSE(fog->bLocked);
    }
}

TEST_F(UIMiniMapFogTest, CellsWithoutAColourAndPiecesOfRowsWriteNothing) {
    CTestMiniMap* map = NewActiveMap(4, 2);
    CMemoryTexture* fog = FogTexture(map);
    ASSERT_NE(fog, nullptr);
    // Palette indices past the last player's colour keep the cell's own;
    // players' colours are colours like any other.
    map->vPalette[24] = 0xF0F0;
    EXPECT_FALSE(Send(map, {25, 255, 24, 3}));
    EXPECT_EQ(fog->Row(1), (Row{FOG_0, FOG_0, 0xF0F0, FOG_3}));
    // Three cells are no whole row: nothing is read or written, but they count.
    EXPECT_FALSE(Send(map, {1, 1, 1}));
    EXPECT_EQ(map->nFogProgress, 7);
    EXPECT_TRUE(Send(map, {1}));
    EXPECT_EQ(fog->Row(0), (Row{FOG_0, FOG_0, FOG_0, FOG_0}));
    EXPECT_TRUE(fog->IsPaddingIntact());
    // Nothing to write: no map, or no cells.
    EXPECT_FALSE(Send(map, {}));
    EXPECT_FALSE(Send(NewMiniMap(), {1, 1, 1, 1}));
}

TEST_F(UIMiniMapFogTest, RowsOutsideTheTextureAndTexturesThatCannotBeUsedAreSkippedButCounted) {
    enum EFault { SHORT_TEXTURE, NO_TEXTURE, NO_LOCK };
    for (EFault fault : {SHORT_TEXTURE, NO_TEXTURE, NO_LOCK}) {
        SCOPED_TRACE(fault);
        pGFX->nHeightDivisor = fault == SHORT_TEXTURE ? 2 : 1;
        pGFX->bRefuseTextures = fault == NO_TEXTURE;
        CTestMiniMap* map = NewActiveMap(4, 4);
        CMemoryTexture* fog = FogTexture(map);
        if (fault == NO_LOCK)
            fog->bRefuseLock = true;
        // Map rows 0 and 1 would lie below a texture of two rows.
        const std::vector<unsigned char> rows = {1, 1, 1, 1, 2, 2, 2, 2};
        EXPECT_FALSE(Send(map, rows));
        EXPECT_TRUE(Send(map, {3, 3, 3, 3, 4, 4, 4, 4}));
        if (fault == SHORT_TEXTURE) {
            EXPECT_EQ(fog->Row(0), (Row{FOG_4, FOG_4, FOG_4, FOG_4}));
            EXPECT_EQ(fog->Row(1), (Row{FOG_3, FOG_3, FOG_3, FOG_3}));
            EXPECT_TRUE(fog->IsPaddingIntact());
        } else if (fault == NO_LOCK) {
            EXPECT_EQ(fog->Row(3), (Row{FOG_0, FOG_0, FOG_0, FOG_0}));
        } else {
            EXPECT_EQ(fog, nullptr);
        }
    }
}

TEST_F(UIMiniMapFogTest, ACompletePictureIsCopiedToTheDrawnOneAtTheNextUpdateOnly) {
    CTestMiniMap* map = NewActiveMap(4, 2);
    CMemoryTexture* fog = FogTexture(map);
    ASSERT_NE(fog, nullptr);
    const auto fogCopies = [&] {
        int copies = 0;
        for (const CMemoryTextureGFX::SCopy& copy : pGFX->vCopies)
            copies += copy.source == fog && copy.destination == map->pFogPicture.Get() && !copy.useUpdate;
        pGFX->vCopies.clear();
        return copies;
    };
    fogCopies();
    const unsigned time = 0;
    EXPECT_TRUE(map->Update(&time));
    EXPECT_EQ(fogCopies(), 0);
    EXPECT_FALSE(Send(map, {1, 1, 1, 1}));
    EXPECT_TRUE(map->Update(&time));
    EXPECT_EQ(fogCopies(), 0);
    fog->vDirty.clear();
    EXPECT_TRUE(Send(map, {2, 2, 2, 2}));
    EXPECT_TRUE(map->Update(&time));
    EXPECT_EQ(fogCopies(), 1);
    ASSERT_EQ(fog->vDirty.size(), 1u);
    EXPECT_EQ((std::vector<LONG>{fog->vDirty[0].left, fog->vDirty[0].top, fog->vDirty[0].right,
                                 fog->vDirty[0].bottom}),
              (std::vector<LONG>{0, 0, 4, 2}));
    auto* picture = dynamic_cast<CMemoryTexture*>(map->pFogPicture.Get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Row(0), (Row{FOG_2, FOG_2, FOG_2, FOG_2}));
    EXPECT_TRUE(map->Update(&time));
    EXPECT_EQ(fogCopies(), 0);
    // An inactive map has nothing to update.
    EXPECT_FALSE(NewMiniMap()->Update(&time));
}

}  // namespace
