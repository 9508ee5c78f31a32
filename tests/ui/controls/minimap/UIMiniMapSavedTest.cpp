// The mini-map in a saved game: everything it keeps comes back through the
// real saver, its textures are made anew and empty, and the units' count is
// believed only as far as their chunk holds them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <tuple>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/ui/controls/minimap/MiniMapTestSupport.h"

namespace {

// Drives the mini-map's Serialize in both directions, through a saver over plain bytes. Saved
// turns a map into bytes, and Restored reads such bytes into a second map, so the two can be
// compared side by side while both are alive. The other tests build their bytes by hand, chunk by
// chunk, to put in counts and lengths that disagree with the data. What must come back, what must
// be made anew and what must keep its value are each checked on the map's own fields.
class UIMiniMapSavedTest : public CMiniMapFixture {
protected:
    // The same Serialize call both writes and reads; the saver it is given decides the direction.
    // That is why Restored passes an identical lambda.
    Bytes Saved(CTestMiniMap* map) {
        return SavedInChunkOne([&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory);
    }
    // A new mini-map at the same place, read from the bytes.
    CTestMiniMap* Restored(const Bytes& bytes) {
        // The map is filled straight from the bytes, with no activation first, so its size,
        // players and textures can only come from loading.
        CTestMiniMap* map = NewMiniMap();
        EXPECT_TRUE(InChunkOne(
            bytes, [&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory));
        return map;
    }
};

TEST_F(UIMiniMapSavedTest, EverythingKeptComesBackAndTheTexturesAreNew) {
    CTestMiniMap* map = NewActiveMap(64, 32, 3);
    map->vPalette[0] = 0x9000;
    map->vPalette[8] = 0xF111;
    map->vPalette[24] = 0xF222;
    map->nFrameColor = 0xFF112233;
    map->nFrameShadowColor = 0xFF445566;
    map->nSize = 250;
    map->nUnitMarkSize = 3;
    map->nFogProgress = 64;
    // The tags mark these two textures, so after loading the test can tell that the reference led
    // back to the right texture and not merely to some texture.
    auto* terrain = dynamic_cast<CFakeTexture*>(Texture("ui\\window"));
    terrain->nTag = 77;
    pMarkerTexture->nTag = 78;
    map->SetTerrainTexture(terrain);
    const std::string flag = "flag";
    const float position[] = {1.5f, 2.5f};
    const int start = 10;
    const int life = 20;
    // The fifth argument is the marker's ID, which AddMarker returns. Both markers use the name
    // "flag", so they share one description while making two markers; the differing visibility
    // shows that each marker keeps its own.
    ASSERT_EQ(map->AddMarker(&flag, position, 0, 4, &start, &life, false), 4);
    ASSERT_EQ(map->AddMarker(&flag, position, 1, 5, &start, &life, true), 5);
    map->vUnits = {{1, 2, 3.5f, 4}, {5, 6, 7.5f, 8}};

    const Bytes bytes = Saved(map);
    // Forgets the textures made for the first map, so that the list compared below holds just
    // those made while loading.
    pGFX->vMade.clear();
    CTestMiniMap* loaded = Restored(bytes);
    // Saving the loaded map again must give the same bytes, which catches a value that is written
    // but not read back.
    EXPECT_EQ(Saved(loaded), bytes);

    EXPECT_EQ(loaded->vPalette, map->vPalette);
    EXPECT_EQ(loaded->nFrameColor, 0xFF112233);
    EXPECT_EQ(loaded->nFrameShadowColor, 0xFF445566);
    EXPECT_EQ(loaded->nSize, 250);
    EXPECT_EQ(loaded->nUnitMarkSize, 3);
    EXPECT_EQ(loaded->nMapWidth, 64);
    EXPECT_EQ(loaded->nMapHeight, 32);
    EXPECT_EQ(loaded->nPlayers, 3);
    EXPECT_EQ(loaded->nFogProgress, 64);
    ASSERT_EQ(loaded->vUnits.size(), 2u);
    // The records are packed and have no padding, so their bytes can be compared whole.
    EXPECT_EQ(std::memcmp(loaded->vUnits.data(), map->vUnits.data(), 2 * sizeof(SMiniMapUnit)), 0);
    ASSERT_EQ(loaded->mMarkerDescriptions.size(), 1u);
    // The size is asserted first because operator[] would add an empty description if the name
    // were missing. The rectangle is 16 by 16 and stands on the marker's point: 8 to each side, 16
    // up and none below.
    EXPECT_EQ(loaded->mMarkerDescriptions["flag"].Rect, (CTRect<int32_t>{-8, -16, 8, 0}));
    ASSERT_EQ(loaded->vMarkers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const SMiniMapMarker& was = map->vMarkers[i];
        const SMiniMapMarker& is = loaded->vMarkers[i];
        EXPECT_EQ(is.name, was.name);
        EXPECT_EQ(is.uv, was.uv);
        EXPECT_EQ(is.Rect, was.Rect);
        EXPECT_EQ(std::vector<int32_t>({is.Size.x, is.Size.y}), std::vector<int32_t>({64, 32}));
        EXPECT_EQ(is.position.x, was.position.x);
        EXPECT_EQ(is.position.y, was.position.y);
        EXPECT_EQ(is.bVisible, was.bVisible);
        EXPECT_EQ(is.nID, was.nID);
        EXPECT_EQ(is.nStartTime, 10);
        EXPECT_EQ(is.nLifeTime, 20);
    }
    const auto* loadedTerrain = dynamic_cast<CFakeTexture*>(loaded->pTerrainPicture.Get());
    ASSERT_NE(loadedTerrain, nullptr);
    EXPECT_EQ(loadedTerrain->nTag, 77);
    const auto* loadedMarkers = dynamic_cast<CFakeTexture*>(loaded->pMarkerTexture.Get());
    ASSERT_NE(loadedMarkers, nullptr);
    EXPECT_EQ(loadedMarkers->nTag, 78);

    // Fog and overlay, lockable and drawable, as Init makes them.
    const struct {
        // The rows are in the order in which loading asks for the textures, since row i is
        // compared with the i-th request. The fog pair has the map's size, 64 x 32, while the
        // overlay pair is 256 x 256.
        int width;
        int height;
        int pool;
        IGFXTexture* held;
    } made[] = {
        {64, 32, 3, loaded->pFogTexture},
        {64, 32, 2, loaded->pFogPicture},
        {256, 256, 3, loaded->pOverlayTexture},
        {256, 256, 2, loaded->pOverlayPicture},
    };
    // Exactly four requests: the terrain and marker textures are found again by reference, not
    // made.
    ASSERT_EQ(pGFX->vMade.size(), std::size(made));
    for (size_t i = 0; i < std::size(made); ++i) {
        SCOPED_TRACE(i);
        const CMemoryTextureGFX::SMade& asked = pGFX->vMade[i];
        EXPECT_EQ(std::vector<int>({asked.width, asked.height, asked.levels, asked.format, asked.pool}),
                  std::vector<int>({made[i].width, made[i].height, 1, 7, made[i].pool}));
        EXPECT_EQ(asked.texture, made[i].held);
    }
    EXPECT_NE(loaded->pFogTexture.Get(), map->pFogTexture.Get());
    // The fog starts again at the first level, saved with the palette.
    auto* fog = dynamic_cast<CMemoryTexture*>(loaded->pFogTexture.Get());
    ASSERT_NE(fog, nullptr);
    // The first and the last texel, (63, 31) in a 64 x 32 texture, stand for the whole fill;
    // 0x9000 is the value put into vPalette[0] above.
    EXPECT_EQ(fog->Pixel(0, 0), 0x9000);
    EXPECT_EQ(fog->Pixel(63, 31), 0x9000);
    EXPECT_EQ(dynamic_cast<CMemoryTexture*>(loaded->pOverlayTexture.Get())->Pixel(255, 255), 0);
}

// A record takes 9 bytes, low byte first: two for x, two for y, four for the height as a float and
// one for the player. So 0, 0, 0x60, 0x40 is 0x40600000, which is 3.5. A count that needs more
// bytes than there are gives no units at all: 3 would need 27 of the 18 present, and the two whole
// records are not kept either.
TEST_F(UIMiniMapSavedTest, UnitsAreReadOnlyAsFarAsTheirChunkHoldsThem) {
    // Two units: (1, 2) at height 3.5 of player 4, (5, 6) at 7.5 of player 8.
    const Bytes unitBytes = {1, 0, 2, 0, 0, 0, 0x60, 0x40, 4, 5, 0, 6, 0, 0, 0, 0xF0, 0x40, 8};
    using Unit = std::tuple<int, int, float, int>;
    const Unit first = {1, 2, 3.5f, 4};
    const Unit second = {5, 6, 7.5f, 8};
    struct SCase {
        const char* name;
        int32_t count;
        Bytes bytes;
        std::vector<Unit> units;
    };
    const SCase cases[] = {
        {"two whole units", 2, unitBytes, {first, second}},
        {"fewer than the bytes hold", 1, unitBytes, {first}},
        {"no units", 0, {}, {}},
        {"a count past the bytes", 3, unitBytes, {}},
        {"a count of millions", 1000000, Bytes(unitBytes.begin(), unitBytes.begin() + 9), {}},
        {"a negative count", -1, unitBytes, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMiniMap();
        ASSERT_TRUE(map->vUnits.empty());
        // The count and the bytes go in separately, so they can contradict each other. The stream
        // holds no other field of the map.
        const Bytes saved =
            SavedStream(Chunk(1, CountedForm(CUIMiniMap::CHUNK_UNITS, test.count, test.bytes)));
        ASSERT_TRUE(InChunkOne(
            saved, [&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory));
        std::vector<Unit> units;
        for (const SMiniMapUnit& unit : map->vUnits) {
            // Copied out: the record is packed.
            const float height = unit.height;
            // The braces make temporaries, because emplace_back takes references and those must
            // not bind to members of a packed record.
            units.emplace_back(int{unit.x}, int{unit.y}, height, int{unit.player});
        }
        EXPECT_EQ(units, test.units);
    }
}

// Each chunk here has a length that its field does not accept, such as one Int32 for a map size of
// width and height. Such a chunk is passed over without failing the load, and nothing of it is
// copied in part.
TEST_F(UIMiniMapSavedTest, FieldsOfTheWrongLengthLeaveTheirValues) {
    CTestMiniMap* map = NewMiniMap();
    const Bytes saved = SavedStream(Chunk(1, Concat({Chunk(CUIMiniMap::CHUNK_MAP_SIZE, Int32(64)),
                                                     Chunk(CUIMiniMap::CHUNK_PLAYER_COLORS, Bytes(32, 0xFF)),
                                                     Chunk(CUIMiniMap::CHUNK_FOG_LEVELS, Bytes(18, 0xFF)),
                                                     Chunk(CUIMiniMap::CHUNK_PLAYERS, Bytes(2, 1))})));
    // A copy taken before reading; the chunks are filled with 0xFF, so even a partly copied
    // palette would differ from it.
    const std::array<uint16_t, CUIMiniMap::PALETTE_SIZE> palette = map->vPalette;
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory));
    EXPECT_EQ(map->nMapWidth, 0);
    EXPECT_EQ(map->nMapHeight, 0);
    EXPECT_EQ(map->vPalette, palette);
    EXPECT_EQ(map->nPlayers, 2);
    // Still inactive: no textures.
    EXPECT_EQ(map->pFogTexture.Get(), nullptr);
    EXPECT_EQ(map->pOverlayTexture.Get(), nullptr);
}

}  // namespace
