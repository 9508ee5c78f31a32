/*
 * Checks the two checksums taken of a map: one over resources the map relies on, one mostly over
 * the map's own values. The fixture fills a map and a data folder with something for every part,
 * and CBytes builds by hand the byte image a part is expected to sum. Part runs one operation on a
 * fresh CMapCheckSum and Whole takes the sums of the entire map. The tests pin the order and width
 * of the summed values, which changes matter to which sum, and what missing or oversized data
 * gives. The files and records are found through the registered storage and database, so a
 * CCheckSumData has to be alive while sums are taken.
 */
#include "game/map/checksum/MapCheckSum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Crc32.h"
#include "game/map/terrainsets/TilesetDesc.h"
#include "platform/crt/Float.h"
#include "tests/game/map/checksum/CheckSumTestSupport.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RecordTrees.h"

namespace {

// The bytes of values as they lie in memory, for expected images.
class CBytes {
public:
    // The operand's type decides how many bytes are added: 2 adds four, uint8_t{2} one, 2.5f four
    // and 2.5 eight. A literal of the wrong type therefore changes the expected sum.
    template <class T>
    CBytes& operator<<(T value) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        vBytes.insert(vBytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    // Only the characters are added, without a length or a closing zero, so "T-34" followed by
    // "Po_2" gives the same image as "T-34Po_2".
    CBytes& operator<<(const std::string& text) {
        vBytes.insert(vBytes.end(), text.begin(), text.end());
        return *this;
    }
    // Without this overload a literal would match the template, which would copy the bytes of the
    // pointer instead of the text.
    CBytes& operator<<(const char* text) { return *this << std::string(text); }
    // The CRC is unsigned while the sums are handed out as int; the cast keeps the bits as they
    // are.
    int Crc() const { return std::bit_cast<int>(Crc32(0, vBytes.data(), vBytes.size())); }

private:
    std::vector<uint8_t> vBytes;
};

// The resource sum and the map sum. The script's text goes into the map sum although it is read
// from a file.
struct SSums {
    int res = 0;
    int map = 0;
    bool operator==(const SSums&) const = default;
};

// Both sums start at -1, so an operation that leaves one unwritten does not pass for one that sums
// nothing and gives 0. Each call makes its own CMapCheckSum, because that object remembers which
// records it has counted.
SSums Part(const SLoadMapInfo& map, CMapCheckSum::CPart part) {
    SSums sums{-1, -1};
    CMapCheckSum checkSum(map);
    (checkSum.*part)(&sums.res, &sums.map);
    return sums;
}

// The sums of all parts together, as opposed to one part's own sums from Part.
SSums Whole(const SLoadMapInfo& map) {
    SSums sums;
    CalcCheckSums(map, &sums.res, &sums.map);
    return sums;
}

// The width is the only difference between the road and the river of the test map, so it shows
// which of them is summed first. Radius is set although it is not summed.
SVectorStripeObject StripeOfWidth(float width) {
    SVectorStripeObject stripe;
    stripe.Passability = 0.5f;
    stripe.AIClasses = 6;
    stripe.SoilParams = 3;
    SVSOPoint point;
    point.Pos = {1.0f, 2.0f, 3.0f};
    point.Norm = {0.0f, 0.0f, 1.0f};
    point.Width = width;
    point.Radius = 7.0f;
    stripe.Points = {point, point};
    return stripe;
}

// The values differ from field to field so that two of them swapped in the sum would show. Player
// and the link's flag are both 1, but they are summed as four bytes and as one.
SMapObjectInfo FilledObject(const std::string& name, float x) {
    SMapObjectInfo object;
    object.Name = name;
    object.Position = {x, 20.0f, 0.0f};
    object.Direction = 100;
    object.Player = 1;
    object.ScriptID = 12;
    object.HP = 0.75f;
    object.FrameIndex = 2;
    object.Link = {5, true, 6};
    return object;
}

// The map names the tileset with backslashes and no extension; FillData writes it as
// terrain/sets/1/tileset.xml.
const char TILESET[] = "terrain\\sets\\1\\tileset";

// A tileset description file of two terrain types.
std::string TilesetFile(float passability) {
    // The first type has two tiles and its own values. The second changes only CanEntrench, so its
    // defaults are part of the expected sum.
    STilesetDesc tileset;
    tileset.terrtypes.resize(2);
    tileset.terrtypes[0].tiles = {{3, 0, 50}, {4, 50, 100}};
    tileset.terrtypes[0].passability = passability;
    tileset.terrtypes[0].AIClasses = 9;
    tileset.terrtypes[0].SoilParams = 2;
    tileset.terrtypes[1].CanEntrench = false;
    return WriteRecordText(tileset, "tileset");
}

// The row's attributes are put in as given. The Net element is a neighbour that must not count.
std::string ConstsFile(const std::string& aiRow) {
    return "<?xml version=\"1.0\"?><base><AI " + aiRow + "/><Net GameVersion=\"3\"/></base>";
}

// Each value is summed as a double in the order of the row: 2.5, then -7, sixteen bytes in all.
const char AI_ROW[] = "Speed=\"2.5\" Range=\"-7\"";

// The records, tileset, script and constants the map of the tests names.
void FillData(CCheckSumData& data) {
    // Each record has a value of its own, so the expected images show which records were counted
    // and in what order. Birch has a description but no record.
    data.pObjects->Add("T-34", 0x11111111);
    data.pObjects->Add("Po_2", 0x22222222);
    data.pObjects->Add("Yak-7", 0x33333333);
    data.pObjects->AddWithoutRecord("Birch");
    data.Write("terrain/sets/1/tileset.xml", TilesetFile(0.25f));
    data.Write("scripts/duel.lua", "Objectives = 3\n");
    data.Write("consts.xml", ConstsFile(AI_ROW));
}

// A map with something in every part, and the data it names.
class MapCheckSumTest : public ::testing::Test {
protected:
    // The data comes first, then each part of the map gets at least one value. Some of them, such
    // as the shades and the scenario objects, are there to show that they are left out of the
    // sums.
    MapCheckSumTest() {
        FillData(data);

        STerrainInfo& terrain = map.Terrain;
        terrain.tileset = TILESET;
        // Only the low byte of a tile is summed, so 0x0103 counts as 3. The shade of 200 in the
        // altitudes below is not summed at all.
        terrain.tiles.SetSizes(2, 2, 0x0103);
        terrain.Altitudes.SetSizes(3, 3, SAltitude{1.5f, 200});
        terrain.Roads = {StripeOfWidth(4.0f)};
        terrain.Rivers = {StripeOfWidth(9.0f)};
        map.Objects = {FilledObject("T-34", 10.0f), FilledObject("Birch", 30.0f),
                       FilledObject("T-34", 50.0f)};
        map.ScenarioObjects = {FilledObject("Yak-7", 1.0f)};
        map.Entrenchments.resize(1);
        // The empty section in the middle adds nothing, not even a count: the image is just 1, 2,
        // 3.
        map.Entrenchments[0].Sections = {{1, 2}, {}, {3}};
        map.Bridges = {{4, 5}};
        map.ReinforcementGroup.Reinforcements[2].Groups = {7, 8};
        // Read from scripts/duel.lua in the data folder: the map's name has neither the extension
        // nor forward slashes.
        map.Scripts = "scripts\\duel";
        SScriptArea area;
        area.Name = "Bridgehead";
        area.Center = {1.0f, 2.0f};
        area.Radius = 3.0f;
        map.ScriptAreas = {area};
        map.Diplomacies = {0, 1, 2};
        map.UnitCreations.Units[0].Aviation.Aircrafts[0].Name = "Po_2";
        map.UnitCreations.Units[0].Aviation.AppearPoints = {{1.0f, 2.0f, 3.0f}};
        // Fields left unset here are summed with their defaults, so a changed default of a start
        // command would change its sum.
        SStartCommand command;
        command.Units = {1, 2};
        command.Number = 2.5f;
        map.StartCommands = {command};
        map.ReservePositions = {SReservePosition{1, 2, {3.0f, 4.0f}}};
        // The game type and the attacking side have no row in the table of parts below; the table
        // of changes covers them through the whole map's sums.
        map.GameType = 1;
        map.AttackingSide = 0;
    }

    // Stands in as the main storage and the game database for as long as the fixture lives.
    CCheckSumData data;
    CMapInfo map;
};

TEST_F(MapCheckSumTest, EmptyPartsFoldToTheKnownConstants) {
    // Folding 0 into 0 gives the CRC-32 of four zero bytes.
    CMapInfo empty;
    // An empty map has no bridges, so this part gives 0 for both sums, and those zeros are what
    // gets folded in.
    CMapCheckSum checkSum(empty);
    uint32_t res = 0;
    uint32_t mapSum = 0;
    checkSum.FoldCheckSumPart(&CMapCheckSum::CheckSumBridges, res, mapSum);
    EXPECT_EQ(res, 0x2144DF1Cu);
    EXPECT_EQ(mapSum, 0x2144DF1Cu);
    // And the running values change with every further part, empty or not.
    checkSum.FoldCheckSumPart(&CMapCheckSum::CheckSumBridges, res, mapSum);
    EXPECT_NE(res, 0x2144DF1Cu);
    EXPECT_NE(res, 0u);

    // Grids of 0 by 0, no roads or rivers and a tileset that cannot be read:
    // the map image is the two grid sizes twice.
    empty.Terrain.tileset = "terrain\\nowhere";
    // Two sizes of two four-byte numbers each make sixteen zero bytes, whose CRC-32 is this
    // constant. Nothing is added to the resources, so that sum stays 0.
    EXPECT_EQ(Part(empty, &CMapCheckSum::CheckSumTerrain), (SSums{0, std::bit_cast<int>(0xECBB4B55u)}));
}

TEST_F(MapCheckSumTest, EachPartSumsItsValuesInItsOrder) {
    CBytes terrainMap;
    // The sizes say 2 by 2 although the heights lie in a grid of 3 by 3. All nine heights follow
    // the first pair of sizes, and the four tiles, a byte each, follow the second.
    terrainMap << 2 << 2;
    for (int i = 0; i < 9; ++i)
        terrainMap << 1.5f;
    terrainMap << 2 << 2 << uint8_t{3} << uint8_t{3} << uint8_t{3} << uint8_t{3};
    CBytes terrainRes;
    // A type is its tile count, the tiles' first numbers, passability, AI classes, and one byte
    // each for soil and entrenching. The number of types is not summed.
    terrainRes << 2 << 3 << 4 << 0.25f << 9 << uint8_t{2} << uint8_t{1};  // first type
    terrainRes << 0 << 1.0f << 0 << uint8_t{0} << uint8_t{0};             // second type
    // The river has the same passability values, but only the road adds them to the resources.
    terrainRes << 0.5f << 6 << uint8_t{3};                                // the road
    // The road's points come before the river's. Each stripe gives its number of points, then
    // position, normal and width for each point; the radius of 7 is left out.
    for (float width : {4.0f, 9.0f}) {
        terrainMap << 2;
        for (int point = 0; point < 2; ++point)
            terrainMap << 1.0f << 2.0f << 3.0f << 0.0f << 0.0f << 1.0f << width;
    }

    CBytes objectsMap;
    // All three objects count here, Birch too and the second T-34 again. The scenario objects do
    // not.
    for (const SMapObjectInfo& object : map.Objects)
        objectsMap << object.Name << 0.75f << uint8_t{1} << 5 << 6 << 100 << 2 << 1 << object.Position.x
                   << 20.0f << 0.0f << 12;
    CBytes objectsRes;
    objectsRes << 0x11111111 << 0;  // T-34 once; Birch has no record

    // Po_2 and Yak-7 have records; Tb-3, IL_2 and the paradrop soldier do
    // not, and count as one record of value 0. The second side names only
    // records counted already.
    CBytes creationsRes;
    // Values come in the order their names are first met, each once: Po_2, Yak-7, then a single 0
    // for the names without a record.
    creationsRes << 0x22222222 << 0x33333333 << 0;
    CBytes creationsMap;
    // Names and numbers are summed for every side, including those left at their defaults, and
    // repeated names count again.
    for (const SUnitCreationInfo& creation : map.UnitCreations.Units) {
        for (const SAircraftInfo& aircraft : creation.Aviation.Aircrafts)
            creationsMap << aircraft.Name << aircraft.FormationSize << aircraft.Planes;
        creationsMap << creation.Aviation.ParadropSoldierName << creation.Aviation.ParadropSoldierCount
                     << creation.Aviation.RelaxTime;
        // Only the first side has a point. The points have no count in front, so a side without
        // any adds nothing here.
        for (const CVec3& point : creation.Aviation.AppearPoints)
            creationsMap << point.x << point.y << point.z;
        creationsMap << creation.PartyName;
    }

    // Most parts read no resources and expect 0 as their first sum; the AI constants are the
    // reverse and leave the map sum at 0. Diplomacies are summed as single bytes and script areas
    // without their names.
    const struct {
        const char* part;
        CMapCheckSum::CPart operation;
        SSums sums;
    } CASES[] = {
        {"terrain", &CMapCheckSum::CheckSumTerrain, {terrainRes.Crc(), terrainMap.Crc()}},
        {"objects", &CMapCheckSum::CheckSumObjects, {objectsRes.Crc(), objectsMap.Crc()}},
        {"entrenchments", &CMapCheckSum::CheckSumEntrenchments, {0, (CBytes() << 1 << 2 << 3).Crc()}},
        {"bridges", &CMapCheckSum::CheckSumBridges, {0, (CBytes() << 4 << 5).Crc()}},
        {"reinforcements", &CMapCheckSum::CheckSumReinforcements, {0, (CBytes() << 2 << 7 << 8).Crc()}},
        {"script", &CMapCheckSum::CheckSumScript, {0, (CBytes() << "Objectives = 3\n").Crc()}},
        {"script areas",
         &CMapCheckSum::CheckSumScriptAreas,
         {0, (CBytes() << 1 << 1.0f << 2.0f << 0.0f << 0.0f << 3.0f).Crc()}},
        {"diplomacies",
         &CMapCheckSum::CheckSumDiplomacies,
         {0, (CBytes() << uint8_t{0} << uint8_t{1} << uint8_t{2}).Crc()}},
        {"unit creations", &CMapCheckSum::CheckSumUnitCreations, {creationsRes.Crc(), creationsMap.Crc()}},
        {"start commands",
         &CMapCheckSum::CheckSumStartCommands,
         {0, (CBytes() << 9u << 2.5f << uint8_t{0} << 0 << 0.0f << 0.0f << 1 << 2).Crc()}},
        {"reserve positions",
         &CMapCheckSum::CheckSumReservePositions,
         {0, (CBytes() << 1 << 2 << 3.0f << 4.0f).Crc()}},
        {"AI constants", &CMapCheckSum::CheckSumAIConsts, {(CBytes() << 2.5 << -7.0).Crc(), 0}},
    };
    // Part starts afresh for every row, so a record counted for the objects cannot be missing from
    // the unit creations.
    for (const auto& c : CASES)
        EXPECT_EQ(Part(map, c.operation), c.sums) << c.part;
}

TEST_F(MapCheckSumTest, ARecordCountsOnceAcrossPartsAndItsNameEveryTime) {
    // One object serves both pairs of buffers, because it is what remembers the records already
    // counted.
    CMapCheckSum checkSum(map);
    CByteBuffer objectsRes, objectsMap, creationsRes, creationsMap;
    // "Nowhere" has no description and "Birch" has one without a record. Both end in the same
    // value of 0, which is added once.
    for (const char* name : {"T-34", "T-34", "Nowhere", "Birch", "Nowhere"})
        checkSum.AddRecordCheckSum(name, objectsRes, objectsMap);
    // T-34's value, then one 0 for all names without a record.
    EXPECT_EQ(objectsRes.Crc(0), static_cast<uint32_t>((CBytes() << 0x11111111 << 0).Crc()));
    EXPECT_EQ(objectsMap.Crc(0), static_cast<uint32_t>((CBytes() << "T-34T-34NowhereBirchNowhere").Crc()));
    // An aircraft of a kind already placed adds no second value.
    checkSum.AddRecordCheckSum("T-34", creationsRes, creationsMap);
    checkSum.AddRecordCheckSum("Po_2", creationsRes, creationsMap);
    // T-34 was counted with the objects, so only Po_2 adds a value here, while the names below
    // hold both.
    EXPECT_EQ(creationsRes.Crc(0), static_cast<uint32_t>((CBytes() << 0x22222222).Crc()));
    EXPECT_EQ(creationsMap.Crc(0), static_cast<uint32_t>((CBytes() << "T-34Po_2").Crc()));
}

TEST_F(MapCheckSumTest, OneChangedFieldChangesTheChecksumsItBelongsTo) {
    // Which sum a change may touch. No case expects both to change.
    enum EChanges { NONE, RES, MAP };
    // Some cases come in pairs around a boundary: the tile 0x0203 keeps the low byte 3 and changes
    // nothing, while 0x0104 changes it to 4. The reinforcement case relies on operator[] inserting
    // an empty entry, whose key 3 alone alters the map sum.
    const struct {
        const char* change;
        std::function<void(CMapInfo&, CCheckSumData&)> apply;
        EChanges changes;
    } CASES[] = {
        {"script area name", [](CMapInfo& m, CCheckSumData&) { m.ScriptAreas[0].Name = "Ford"; }, NONE},
        {"scenario object", [](CMapInfo& m, CCheckSumData&) { m.ScenarioObjects[0].HP = 0.1f; }, NONE},
        {"tile high byte", [](CMapInfo& m, CCheckSumData&) { m.Terrain.tiles(1, 1) = 0x0203; }, NONE},
        {"altitude shade", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Altitudes(0, 0).Shade = 3; }, NONE},
        {"road radius", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Roads[0].Points[0].Radius = 1.0f; },
         NONE},
        {"road key point", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Roads[0].Points[0].KeyPoint = true; },
         NONE},
        {"road opacity", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Roads[0].Points[0].Opacity = 0.5f; },
         NONE},
        {"named point",
         [](CMapInfo& m, CCheckSumData&) {
             // Named points are in no sum, so adding one must leave both as they were.
             m.NamedPoints.push_back({"A", {}});
         },
         NONE},
        {"season", [](CMapInfo& m, CCheckSumData&) { m.Season = 2; }, NONE},
        {"object HP", [](CMapInfo& m, CCheckSumData&) { m.Objects[0].HP = 0.5f; }, MAP},
        {"height", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Altitudes(2, 1).Height = 1.25f; }, MAP},
        {"tile low byte", [](CMapInfo& m, CCheckSumData&) { m.Terrain.tiles(1, 0) = 0x0104; }, MAP},
        {"road width", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Roads[0].Points[1].Width = 5.0f; }, MAP},
        {"river point", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Rivers[0].Points[0].Pos.x = 0.5f; }, MAP},
        {"entrenchment", [](CMapInfo& m, CCheckSumData&) { m.Entrenchments[0].Sections[1] = {9}; }, MAP},
        {"bridge", [](CMapInfo& m, CCheckSumData&) { m.Bridges[0][1] = 6; }, MAP},
        {"reinforcement", [](CMapInfo& m, CCheckSumData&) { m.ReinforcementGroup.Reinforcements[3]; }, MAP},
        {"script file", [](CMapInfo&, CCheckSumData& d) { d.Write("scripts/duel.lua", "Objectives = 4\n"); },
         MAP},
        {"script area type", [](CMapInfo& m, CCheckSumData&) { m.ScriptAreas[0].AreaType = 0; }, MAP},
        {"diplomacy", [](CMapInfo& m, CCheckSumData&) { m.Diplomacies[1] = 0; }, MAP},
        {"party name", [](CMapInfo& m, CCheckSumData&) { m.UnitCreations.Units[1].PartyName = "German"; },
         MAP},
        {"relax time", [](CMapInfo& m, CCheckSumData&) { m.UnitCreations.Units[1].Aviation.RelaxTime = 5; },
         MAP},
        {"start command", [](CMapInfo& m, CCheckSumData&) { m.StartCommands[0].Exp = true; }, MAP},
        {"reserve position", [](CMapInfo& m, CCheckSumData&) { m.ReservePositions[0].Truck = 7; }, MAP},
        {"game type", [](CMapInfo& m, CCheckSumData&) { m.GameType = 2; }, MAP},
        {"attacking side", [](CMapInfo& m, CCheckSumData&) { m.AttackingSide = 1; }, MAP},
        {"record value", [](CMapInfo&, CCheckSumData& d) { d.pObjects->Add("T-34", 0x11111112); }, RES},
        {"terrain type",
         [](CMapInfo&, CCheckSumData& d) { d.Write("terrain/sets/1/tileset.xml", TilesetFile(1)); }, RES},
        {"road passability", [](CMapInfo& m, CCheckSumData&) { m.Terrain.Roads[0].Passability = 1.0f; }, RES},
        {"AI constant",
         [](CMapInfo&, CCheckSumData& d) { d.Write("consts.xml", ConstsFile("Speed=\"3\" Range=\"-7\"")); },
         RES},
        {"other row",
         [](CMapInfo&, CCheckSumData& d) {
             // The AI row stays the same while the XML declaration and the Net element go. Only
             // the row's values count, not the bytes of the file.
             d.Write("consts.xml", "<base><AI " + std::string(AI_ROW) + "/></base>");
         },
         NONE},
    };
    const SSums before = Whole(map);
    for (const auto& c : CASES) {
        // Each case gets its own folder and database, which are the ones read during its turn, so
        // an edit to a file or record does not reach the next case.
        CCheckSumData changedData;
        FillData(changedData);
        CMapInfo changed = map;
        // Comes before the change: it shows that a copied map and newly written data give the same
        // sums, so a later difference can only come from the change.
        EXPECT_EQ(Whole(changed), before) << c.change << ": the copy";
        c.apply(changed, changedData);
        const SSums after = Whole(changed);
        // Comparing the two truth values also fails a case whose change reaches a sum it should
        // leave alone.
        EXPECT_EQ(after.res != before.res, c.changes == RES) << c.change;
        EXPECT_EQ(after.map != before.map, c.changes == MAP) << c.change;
    }
}

TEST_F(MapCheckSumTest, ReinforcementsAreSummedInTheMapsWalkingOrder) {
    // Keys 1 and 194 share a bucket, whose chain starts with the newer key.
    const struct {
        // The same two entries inserted in a different order give different sums, so the order in
        // which this container is filled is part of the result.
        std::vector<int> inserted;
        int sum;
    } CASES[] = {
        {{1, 194}, (CBytes() << 194 << 20 << 1 << 10).Crc()},
        {{194, 1}, (CBytes() << 1 << 10 << 194 << 20).Crc()},
    };
    for (const auto& c : CASES) {
        CMapInfo reinforced;
        // Key 1 gets group 10 and key 194 gets group 20. Each entry is summed as its key followed
        // by its groups, so inserting 1 and then 194 gives 194, 20, 1, 10.
        for (int key : c.inserted)
            reinforced.ReinforcementGroup.Reinforcements[key].Groups = {key == 1 ? 10 : 20};
        EXPECT_EQ(Part(reinforced, &CMapCheckSum::CheckSumReinforcements), (SSums{0, c.sum}))
            << c.inserted[0];
    }
}

TEST_F(MapCheckSumTest, AMissingScriptOrConstsFileSumsNothing) {
    const SSums none{0, 0};
    // A map without a script name and one whose script file is not there both give 0, the sum of
    // no bytes.
    CMapInfo unnamed = map;
    unnamed.Scripts.clear();
    EXPECT_EQ(Part(unnamed, &CMapCheckSum::CheckSumScript), none);
    CMapInfo missing = map;
    missing.Scripts = "scripts\\nowhere";
    EXPECT_EQ(Part(missing, &CMapCheckSum::CheckSumScript), none);

    // An entry removed from the row takes its 8 bytes with it.
    data.Write("consts.xml", ConstsFile("Range=\"-7\""));
    // Only the eight bytes of -7.0 remain; no placeholder is summed for the missing Speed.
    EXPECT_EQ(Part(map, &CMapCheckSum::CheckSumAIConsts), (SSums{(CBytes() << -7.0).Crc(), 0}));
    // No AI row, a row without constants, and a file that does not parse all give the same empty
    // sum, as does the removed file below.
    for (const char* consts : {"<base><Net GameVersion=\"3\"/></base>", "<base><AI/></base>", "not xml"}) {
        data.Write("consts.xml", consts);
        EXPECT_EQ(Part(map, &CMapCheckSum::CheckSumAIConsts), none) << consts;
    }
    std::filesystem::remove(data.Folder().Path() / "consts.xml");
    EXPECT_EQ(Part(map, &CMapCheckSum::CheckSumAIConsts), none);
}

// Every constant of the row counts, however long the list of their names
// and however large the file around them: one that differs after 64 KB of
// names, or after a name longer than that, changes the resource sum.
TEST_F(MapCheckSumTest, EveryAIConstantCountsHoweverLongTheListOfNames) {
    // The second case lists 7000 names of 10 characters, 70000 in all and so past 65536. The third
    // gets there with one name, and the fourth makes the file large while the list stays short.
    const struct {
        const char* names;
        int count;  // before the last
        size_t length;
        size_t otherRowBytes;
    } CASES[] = {
        {"a few short names", 3, 8, 0},
        {"short names past 64 KB", 7000, 10, 0},
        {"a name longer than 64 KB", 1, 70000, 0},
        {"a few short names in a file of 6 MB", 3, 8, 6 * 1024 * 1024},
    };
    for (const auto& c : CASES) {
        std::string row;
        CBytes image;
        for (int i = 0; i < c.count; ++i) {
            std::string name = "E" + std::to_string(i);
            // Padding brings each name to the wanted length, so E0 becomes E0xxxxxx for a length
            // of 8. The number in front keeps the names of a row distinct, as XML requires of
            // attributes.
            name.resize(c.length, 'x');
            row += name + "=\"0.5\" ";
            image << 0.5;
        }
        SSums sums[2];
        // Two files that differ only in the value of their last constant, which stands after all
        // the long names.
        for (int last : {1, 2}) {
            const std::string otherRow = "<Other Pad=\"" + std::string(c.otherRowBytes, 'p') + "\"/>";
            std::string file = ConstsFile(row + "Last=\"" + std::to_string(last) + "\"");
            // The padding element goes in front of the AI row, so the row itself starts only after
            // those bytes.
            file.insert(file.find("<AI "), otherRow);
            data.Write("consts.xml", file);
            sums[last - 1] = Part(map, &CMapCheckSum::CheckSumAIConsts);
        }
        // The image so far holds the constants before the last; 1.0 completes it for the first
        // file. The exact match shows that none was dropped, and the next check that the last one
        // counts.
        EXPECT_EQ(sums[0], (SSums{(image << 1.0).Crc(), 0})) << c.names;
        EXPECT_NE(sums[0], sums[1]) << c.names;
    }
}

// Elements nested under repeated names list their names again for each
// repetition, so a small file can claim a list of any length: past what is
// summed, the row's constants are left out, and the reason is said.
TEST_F(MapCheckSumTest, AnAIRowListingMoreNamesThanAreSummedIsLeftOut) {
    constexpr int LEVELS = 24;  // 2^24 names of about 100 bytes
    std::string nested = "<leaf/>";
    // Built from the inside out. With two levels the result is n0 holding n1 with the leaf and an
    // empty n1, followed by an empty n0. Each level adds a few tags to the file but doubles the
    // list of names, which 24 levels bring to 2^24.
    for (int level = LEVELS - 1; level >= 0; --level) {
        const std::string name = "n" + std::to_string(level);
        nested = "<" + name + ">" + nested + "</" + name + "><" + name + "/>";
    }
    data.Write("consts.xml", "<?xml version=\"1.0\"?><base><AI Speed=\"2.5\">" + nested + "</AI></base>");
    // The capture has to exist before the sum is taken, or the message would be missed.
    const CDebugOutputCapture output;
    // Speed is left out as well: a list that is too long gives 0, not the sum of its first part.
    EXPECT_EQ(Part(map, &CMapCheckSum::CheckSumAIConsts), (SSums{0, 0}));
    EXPECT_NE(output.Text().find("\"AI\" row of consts.xml lists more names than are summed"),
              std::string::npos)
        << output.Text();
}

TEST_F(MapCheckSumTest, TheChecksumsAreTakenUnderTheAgreedFloatSetting) {
    // Sets rounding up and unmasks the exceptions, since the exception bits are in the mask but
    // not in the value. Both differ from what the sums are to be taken under.
    _controlfp(NCrt::RC_UP, NCrt::MCW_RC | NCrt::MCW_EM);
    Whole(map);
    // A mask of 0 changes nothing and just returns the setting, here the one left behind by the
    // sums.
    EXPECT_EQ(_controlfp(0, 0), NCrt::MCW_EM | NCrt::RC_NEAR);
    // The setting outlives the test, so it is put back for the ones that follow.
    _controlfp(NCrt::RC_NEAR | NCrt::MCW_EM, NCrt::MCW_RC | NCrt::MCW_EM);
}

TEST(SplitNameListTest, TakesTheNamesUpToAnEmptyOneOrTheLength) {
    const struct {
        // Built with an explicit length, because the text holds zero bytes that would otherwise
        // end it.
        std::string buffer;
        int length;
        // The length wins over the terminators: 8 characters of the Speed and Range list end
        // inside the second name and give "Ra", and 6 end right after the first name's zero and
        // add no empty name. An empty name ends the list even when more text follows.
        std::vector<std::string> names;
    } CASES[] = {
        {std::string("\0", 1), 1, {}},
        {std::string("Speed\0Range\0\0", 13), 13, {"Speed", "Range"}},
        {std::string("Speed\0\0Range\0\0", 14), 14, {"Speed"}},
        {std::string("Speed\0Range\0\0", 13), 8, {"Speed", "Ra"}},
        {std::string("Speed\0Range\0\0", 13), 6, {"Speed"}},
        {std::string("Speed", 5), 5, {"Speed"}},
    };
    for (const auto& c : CASES) {
        // The entry already present shows that names are appended to the list; it is removed
        // before the comparison.
        std::vector<std::string> names{"kept"};
        SplitNameList(c.buffer.data(), c.length, names);
        names.erase(names.begin());
        EXPECT_EQ(names, c.names) << c.length;
    }
}

}  // namespace
