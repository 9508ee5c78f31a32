/*
 * Builds a whole map description in memory from fixed values, so the same patch counts give the
 * same map. Object and area coordinates are written in tiles and scaled by OBJECT_TILE; they do
 * not move with the map's size, while the ground and the stripes do. The LAN map starts as the
 * finished sample and then has its parties, cameras, diplomacies and script replaced, so a change
 * to the sample reaches it too. The quick-load description is filled from whichever finished map
 * it is given.
 */
#include "tools/maps/SampleMap.h"

#include <iterator>
#include <string>

namespace {

// Map units per tile for objects and areas.
constexpr float OBJECT_TILE = 64.0f;
constexpr uint16_t NEW_TILE_WORD = 256;

// A straight stripe along x with a point at every fourth tile from 0 up to `tiles`. With 32 tiles,
// i runs 0, 4, ... 32, which gives nine points, the last at x = 1448. `tiles` must not be
// negative, since front() and back() below need at least one point.
SVectorStripeObject Stripe(int id, float passability, float y, int tiles) {
    SVectorStripeObject stripe;
    stripe.Passability = passability;
    stripe.ID = id;
    for (int i = 0; i <= tiles; i += 4) {
        SVSOPoint point;
        // Four tiles of 45.25 units are 181: whole numbers, which XML keeps.
        point.Pos = {static_cast<float>(i) * 45.25f, y, 0.0f};
        point.Norm = {0.0f, 0.0f, 1.0f};
        point.Width = 90.0f;
        // Every second point is a key point: i = 0, 8, 16 and so on.
        point.KeyPoint = i % 8 == 0;
        stripe.Points.push_back(point);
    }
    // The two ends are enough here because all the points share one y.
    stripe.ControlPoints = {stripe.Points.front().Pos, stripe.Points.back().Pos};
    return stripe;
}

// Position is given in tiles: (3, 4) becomes (192, 256) in map units. The direction follows from
// the link ID, so that each object faces its own way: ID 1 gives 4096, ID 4 gives 16384.
SMapObjectInfo Object(const char* name, float x, float y, int linkID, int player) {
    SMapObjectInfo object;
    object.Name = name;
    object.Position = {x * OBJECT_TILE, y * OBJECT_TILE, 0.0f};
    object.Direction = linkID * 4096;
    object.Player = player;
    object.Link.LinkID = linkID;
    return object;
}

}  // namespace

CMapInfo MakeSampleMap(int patchesX, int patchesY) {
    CMapInfo map;
    const int tilesX = patchesX * PATCH_TILES;
    const int tilesY = patchesY * PATCH_TILES;
    map.Season = 3;
    map.SeasonFolder = SEASON_FOLDERS[3];
    // The names are appended to the folder as they stand, so any separator between them has to
    // come with the folder.
    map.Terrain.tileset = map.SeasonFolder + "tileset";
    map.Terrain.crosset = map.SeasonFolder + "crosset";
    map.Terrain.noise = map.SeasonFolder + "noise";
    map.Terrain.patches.SetSizes(patchesX, patchesY);
    for (int j = 0; j < patchesY; ++j) {
        for (int i = 0; i < patchesX; ++i) {
            STerrainPatchInfo& patch = map.Terrain.patches(i, j);
            // Patch origins count in tiles, not patches: patch (1, 0) starts at x = PATCH_TILES.
            patch.start_x = static_cast<int16_t>(i * PATCH_TILES);
            patch.start_y = static_cast<int16_t>(j * PATCH_TILES);
            patch.BaseCrosses = {SCrossInfo{1, 2, 3, 4, 0}};
            patch.LayerCrosses = {{SCrossInfo{5, 6, 1, 2, 1}}};
        }
    }
    map.Terrain.tiles.SetSizes(tilesX, tilesY, NEW_TILE_WORD);
    // Blocks of 4 by 4 tiles cycle through the words 256, 257 and 258 along both axes. Tile (4, 4)
    // gets (1 + 1) % 3 = 2, so 258, and tile (8, 4) gets 3 % 3 = 0, so 256.
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX; ++x)
            map.Terrain.tiles(x, y) = static_cast<uint16_t>(NEW_TILE_WORD + (x / 4 + y / 4) % 3);
    // Heights belong to tile corners, so there is one more of them than tiles each way; the loops
    // below therefore run up to and including tilesX and tilesY.
    map.Terrain.Altitudes.SetSizes(tilesX + 1, tilesY + 1);
    for (int y = 0; y <= tilesY; ++y)
        for (int x = 0; x <= tilesX; ++x)
            map.Terrain.Altitudes(x, y).Height = static_cast<float>(x + y) * 0.25f;
    map.Terrain.Roads = {Stripe(0, 0.75f, 200.0f, tilesX)};
    map.Terrain.Rivers = {Stripe(0, 0.0f, 600.0f, tilesX)};

    // The link IDs run from 1 to 5 without repeats across Objects and ScenarioObjects. Index and
    // ID differ by one, so Objects[3] below is the crate with ID 4, and its LinkWith holds 3, the
    // ID of the crate before it.
    map.Objects = {Object("Birch", 3, 4, 1, 0), Object("Birch", 5, 9, 2, 0), Object("Crate", 8, 8, 3, 1),
                   Object("Crate", 9, 8, 4, 1)};
    map.ScenarioObjects = {Object("Crate", 12, 2, 5, 0)};
    map.Objects[3].Link.LinkWith = 3;
    map.Entrenchments.resize(1);
    map.Entrenchments[0].Sections = {{1, 2}, {5}};
    map.Bridges = {{3, 4}};
    map.ReinforcementGroup.Reinforcements[2].Groups = {1, 2};
    map.ReinforcementGroup.Reinforcements[7].Groups = {3};
    map.Scripts = "maps\\sample";
    SScriptArea area;
    area.AreaType = SScriptArea::RECTANGLE;
    area.Name = "Crossing";
    area.Center = {8 * OBJECT_TILE, 8 * OBJECT_TILE};
    // Half sizes reach out from the centre both ways: with the centre at (512, 512) the area
    // covers x from 384 to 640 and y from 448 to 576.
    area.AABBHalfSize = {2 * OBJECT_TILE, 1 * OBJECT_TILE};
    map.ScriptAreas = {area};
    map.CameraAnchor = {4 * OBJECT_TILE, 4 * OBJECT_TILE, 0.0f};
    map.PlayerCameraAnchors = {{2 * OBJECT_TILE, 2 * OBJECT_TILE, 0.0f},
                               {10 * OBJECT_TILE, 10 * OBJECT_TILE, 0.0f}};
    map.Diplomacies = {0, 1, 2};
    map.UnitCreations.Units[1].PartyName = "German";
    SStartCommand command;
    command.Type = 1;
    command.Units = {3, 4};
    command.Pos = {6 * OBJECT_TILE, 6 * OBJECT_TILE};
    map.StartCommands = {command};
    SReservePosition reserve;
    reserve.Artillery = 3;
    reserve.Truck = 4;
    reserve.Pos = {9 * OBJECT_TILE, 10 * OBJECT_TILE};
    map.ReservePositions = {reserve};
    map.ForestCircleSounds = "forest_circle";
    map.ForestAmbientSounds = "forest_ambient";
    map.ChapterName = "sample";
    map.MissionIndex = 0;
    map.GameType = 1;
    map.AttackingSide = 1;
    SMapSoundInfo sound;
    sound.Sound = "birds";
    sound.Position = {3 * OBJECT_TILE, 4 * OBJECT_TILE, 0.0f};
    sound.Interval = 5000;
    sound.MaxRadius = 10;
    map.MapSounds.Sounds = {sound};
    map.AIGeneral.Sides[0].MobileReinforcement = {2};
    SAIGeneralParcelInfo parcel;
    parcel.Center = {8 * OBJECT_TILE, 8 * OBJECT_TILE};
    parcel.Radius = 4 * OBJECT_TILE;
    parcel.ReinforcePoints.resize(1);
    map.AIGeneral.Sides[1].Parcels = {parcel};
    return map;
}

CMapInfo MakeLanMap(int patchesX, int patchesY) {
    CMapInfo map = MakeSampleMap(patchesX, patchesY);
    // The two teams alternate, so that the first players of a game face each other.
    const char* const parties[LAN_MAP_PLAYERS] = {"USSR", "German", "USSR", "German"};
    // The list has to hold all four parties before the loop writes to them by index.
    map.UnitCreations.Resize(std::size(parties));
    // The sample's two anchors must go first, as the loop appends one for each player.
    map.PlayerCameraAnchors.clear();
    for (int player = 0; player < LAN_MAP_PLAYERS; ++player) {
        map.UnitCreations.Units[static_cast<size_t>(player)].PartyName = parties[player];
        // The anchors step along the map's diagonal at tiles 2, 10, 18 and 26, the last at 1664
        // units on both axes. The step is fixed, so the map has to reach past tile 26 for the last
        // one to lie on it.
        const auto corner = static_cast<float>(2 + 8 * player);
        map.PlayerCameraAnchors.push_back({corner * OBJECT_TILE, corner * OBJECT_TILE, 0.0f});
    }
    // One entry more than players, which belongs to nobody.
    map.Diplomacies = {0, 1, 0, 1, 2};
    map.Scripts.clear();
    return map;
}

SQuickLoadMapInfo MakeSampleQuickLoad(const CMapInfo& map) {
    SQuickLoadMapInfo quick;
    quick.FillFromMapInfo(map);
    return quick;
}
