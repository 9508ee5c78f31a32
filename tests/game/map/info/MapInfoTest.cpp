/*
 * Pins down the two stored forms of a map, the packed chunk stream and the XML tree, by comparing
 * exact output, reading it back and writing it again. Small helpers write a copy of a map or read
 * into a map the caller has prepared, so a test can preset members and see which of them a read
 * replaces. The forms differ when data is absent: a packed map zeroes its plain numbers, an XML
 * map leaves them. A read ends with repairs to the season, its folder, the roads and empty lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/map/info/MapInfo.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Writer and reader must use the same number to find the record. The test for a missing map chunk
// stores chunk 3 instead, so this must not become 3.
constexpr uint8_t MAP_INFO_CHUNK = 1;

// The bytes a write leaves inside the stream's main data chunk.
Bytes Piece(const std::function<void(IStructureSaver*)>& write) {
    const Bytes saved = Save(write);
    size_t at = 2;
    size_t size = saved[1] / 2;
    // The length follows the chunk's number byte and is stored doubled, with the lowest bit
    // choosing its width. An even byte is the whole length: 6 means 3 bytes of data from offset 2.
    // An odd byte starts a four-byte little-endian value: 91 01 00 00 (hex) is 401, so (401 - 1) /
    // 2 = 200 bytes of data from offset 5.
    if (saved[1] % 2 != 0) {
        // The top byte is made unsigned before its shift, because a byte of 128 or more shifted by
        // 24 does not fit in an int.
        const uint32_t doubled =
            saved[1] | saved[2] << 8 | saved[3] << 16 | static_cast<uint32_t>(saved[4]) << 24;
        at = 5;
        size = (doubled - 1) / 2;
    }
    return Bytes(saved.begin() + static_cast<ptrdiff_t>(at),
                 saved.begin() + static_cast<ptrdiff_t>(at + size));
}

// Reading and writing go through the same SerializeRecord call, which needs a record it may
// change. Taking the map by value lets callers pass a const map and keeps theirs untouched.
Bytes SaveMap(CMapInfo map) {
    return Save([&](IStructureSaver* saver) { SerializeRecord(saver, MAP_INFO_CHUNK, map); });
}
std::string WriteMap(CMapInfo map) {
    return WriteTree([&](IDataTree* tree) { map.SerializeTree(tree); });
}
// What Open returns lives until the end of this statement, so the raw pointer from Get() stays
// usable for the whole read.
void LoadMap(const Bytes& bytes, CMapInfo& map) { SerializeRecord(Open(bytes).Get(), MAP_INFO_CHUNK, map); }
void ReadMap(const std::string& xml, CMapInfo& map) {
    ReadTree(xml, [&](IDataTree* tree) { map.SerializeTree(tree); });
}

// What the read map held before the call matters: members that the stored form does not carry keep
// their old values, and some tests prepare it for just that.
void RoundTripMap(const CMapInfo& map, EForm form, CMapInfo& read) {
    if (form == EForm::BINARY)
        LoadMap(SaveMap(map), read);
    else
        ReadMap(WriteMap(map), read);
}

SMapObjectInfo Crate() {
    // Members not set here keep their defaults, and these show up in the exact XML below, such as
    // Player -1 and HP 1.
    SMapObjectInfo crate;
    crate.Name = "Crate";
    crate.Position = {128.0f, 256.0f, 0.0f};
    crate.Link.LinkID = 7;
    return crate;
}

// A small map with a value in every member that is not a record of its own.
CMapInfo TinyMap() {
    CMapInfo map;
    map.Terrain.tileset = "t";
    map.Objects = {Crate()};
    map.Bridges = {{7, 8}};
    map.Scripts = "s";
    map.CameraAnchor = {1.0f, 2.0f, 3.0f};
    // One anchor, where a new map has two, so a read that fell back to the default list would fail
    // the round trip.
    map.PlayerCameraAnchors = {{4.0f, 5.0f, 6.0f}};
    map.Season = 1;
    map.SeasonFolder = "f";
    // Two entries for the same reason: a new map has three, and only an empty list is refilled
    // after a read.
    map.Diplomacies = {0, 1};
    map.ForestCircleSounds = "fc";
    map.ForestAmbientSounds = "fa";
    map.ChapterName = "c";
    map.MissionIndex = 2;
    map.GameType = 2;
    map.AttackingSide = 1;
    map.MODName = "m";
    map.MODVersion = "1.0";
    return map;
}

TEST(MapInfoTest, ANewMapHoldsItsDefaults) {
    const CMapInfo map;
    EXPECT_TRUE(map.Terrain.tileset.empty());
    EXPECT_EQ(map.Terrain.patches.GetSizeX(), 0);
    EXPECT_EQ(map.Terrain.Altitudes.GetSizeY(), 0);
    EXPECT_TRUE(map.Objects.empty());
    EXPECT_TRUE(map.SeasonFolder.empty());
    EXPECT_EQ(map.Season, 0);
    // The default is -1, but a packed map without a mission chunk reads as 0, so the two cases can
    // be told apart.
    EXPECT_EQ(map.MissionIndex, -1);
    EXPECT_EQ(map.GameType, 0);
    EXPECT_EQ(map.AttackingSide, 0);
    EXPECT_EQ(map.CameraAnchor.x, 0.0f);
    EXPECT_EQ(map.Diplomacies, (std::vector<uint8_t>{0, 1, 2}));
    ASSERT_EQ(map.UnitCreations.Units.size(), 2u);
    EXPECT_EQ(map.UnitCreations.Units[1].PartyName, DEFAULT_PARTY_NAME);
    EXPECT_EQ(map.AIGeneral.Sides.size(), 2u);
    ASSERT_EQ(map.PlayerCameraAnchors.size(), 2u);
    EXPECT_EQ(map.PlayerCameraAnchors[1].z, 0.0f);
}

TEST(MapInfoTest, TheTablesNameTheSeasonsFoldersAndGameTypes) {
    EXPECT_STREQ(SEASON_NAMES[0], "Summer");
    EXPECT_STREQ(SEASON_NAMES[3], "Spring");
    // Folder numbers run one ahead of the season's index: season 1 uses set 2.
    EXPECT_STREQ(SEASON_FOLDERS[1], "terrain\\sets\\2\\");
    EXPECT_STREQ(GAME_TYPE_NAMES[2], "Assault");
}

TEST(MapInfoTest, ATinyMapHasTheseExactBytesInChunkOrder) {
    CMapInfo map = TinyMap();
    // Terrain, objects and unit creations come from their own serializers, so for them this checks
    // number and place, not inner layout; the rest is spelled out. The second argument of
    // RawVectorForm counts elements, not bytes: 2 for two one-byte diplomacies, 1 for an anchor of
    // three floats. Empty lists still write a chunk, and number 25 is left out between 24 and 26.
    // Changing a number or the order here means that stored maps no longer match.
    const Bytes expected = SavedStream(Chunk(
        MAP_INFO_CHUNK,
        Concat({
            Piece([&](IStructureSaver* saver) { SerializeRecord(saver, 1, map.Terrain); }),
            Piece([&](IStructureSaver* saver) { SerializeRecordVector(saver, 2, map.Objects); }),
            Chunk(3, {}),
            Chunk(4, Chunk(1, Concat({Chunk(1, Int32(2)), Chunk(2, Concat({Int32(7), Int32(8)}))}))),
            Chunk(5, Chunk(1, {})),
            StringForm(6, "s"),
            Chunk(7, {}),
            Chunk(8, FloatBytes({1.0f, 2.0f, 3.0f})),
            Chunk(9, Int32(1)),
            StringForm(10, "f"),
            RawVectorForm(11, 2, {0, 1}),
            Chunk(12, {}),
            Piece([&](IStructureSaver* saver) { SerializeUnitCreationList(saver, 13, map.UnitCreations); }),
            Chunk(14, {}),
            StringForm(15, "c"),
            Chunk(16, Int32(2)),
            Chunk(17, Chunk(1, {})),
            StringForm(18, "fc"),
            StringForm(19, "fa"),
            Chunk(20, {}),
            Chunk(21, Chunk(1, Concat({Chunk(1, Concat({Chunk(1, Chunk(1, Int32(0))), Chunk(2, {})})),
                                       Chunk(1, Concat({Chunk(1, Chunk(1, Int32(0))), Chunk(2, {})}))}))),
            RawVectorForm(22, 1, FloatBytes({4.0f, 5.0f, 6.0f})),
            Chunk(23, Int32(2)),
            Chunk(24, Int32(1)),
            StringForm(26, "m"),
            StringForm(27, "1.0"),
        })));
    const Bytes bytes = SaveMap(map);
    EXPECT_EQ(bytes, expected);

    CMapInfo read;
    LoadMap(bytes, read);
    // Writing the read map again compares all stored members at once, without naming each of them.
    EXPECT_EQ(SaveMap(read), bytes);
}

// The text a write leaves inside the root element.
std::string Inside(const std::string& xml) {
    // The search starts at the root tag because the XML declaration before it has a '>' of its
    // own. From a document whose root is <base><A/></base> this returns <A/>.
    const size_t open = xml.find('>', xml.find("<base")) + 1;
    return xml.substr(open, xml.rfind("</base>") - open);
}

TEST(MapInfoTest, ATinyMapHasThisExactXML) {
    CMapInfo map = TinyMap();
    // The unit creations are long, so their text is made by their own serializer and spliced into
    // the expected document at its place.
    const std::string unitCreations = Inside(WriteTree(
        [&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", map.UnitCreations); }));
    // The four plain numbers are attributes of the root, while the rest are child elements. The
    // order of the elements is not that of the chunk numbers: PlayerCameraAnchors is chunk 22 but
    // comes right after CameraAnchor. An empty string keeps its opening and closing tags, an empty
    // list becomes a single closed tag.
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<base Season=\"1\" MissionIndex=\"2\" GameType=\"2\" AttackingSide=\"1\">"
        "<Terrain><tileset>t</tileset><crosset></crosset><noise></noise>"
        "<patches><item size_x=\"0\" size_y=\"0\"/></patches><tiles><item size_x=\"0\" size_y=\"0\"/></tiles>"
        "<Rivers/><Roads/><Altitudes><item size_x=\"0\" size_y=\"0\"/></Altitudes></Terrain>"
        "<Objects><item Direction=\"0\" Player=\"-1\" ScriptID=\"-1\" HP=\"1\" "
        "FrameIndex=\"-1\"><Name>Crate</Name>"
        "<Position x=\"128\" y=\"256\" z=\"0\"/><Link LinkID=\"7\" Intention=\"0\" "
        "LinkWith=\"0\"/></item></Objects>"
        "<ScenarioObjects/><Entrenchments/>"
        "<Bridges><item><data><item data=\"7\"/><item data=\"8\"/></data></item></Bridges>"
        "<ReinforcementGroup><Reinforcements/></ReinforcementGroup>"
        "<Scripts>s</Scripts><ScriptAreas/><CameraAnchor x=\"1\" y=\"2\" z=\"3\"/>"
        "<PlayerCameraAnchors><item x=\"4\" y=\"5\" z=\"6\"/></PlayerCameraAnchors>"
        "<SeasonFolder>f</SeasonFolder><Diplomacies><item data=\"0\"/><item data=\"1\"/></Diplomacies>"
        "<ReservePositions/>" +
        unitCreations +
        "<StartCommands/><ChapterName>c</ChapterName><MapSounds><Sounds/></MapSounds>"
        "<ForestCircleSounds>fc</ForestCircleSounds><ForestAmbientSounds>fa</ForestAmbientSounds>"
        "<AIGeneral><Sides><item><MobileReinforcement/><Parcels/></item>"
        "<item><MobileReinforcement/><Parcels/></item></Sides></AIGeneral>"
        "<MODName>m</MODName><MODVersion>1.0</MODVersion></base>\n";
    // Searching backwards from position 0 can match only at the very start. This makes sure that
    // real unit creation text was spliced in; an empty string would weaken the comparison below.
    ASSERT_EQ(unitCreations.rfind("<UnitCreations><Units><item>", 0), 0u);
    const std::string xml = WriteMap(map);
    EXPECT_EQ(xml, expected);

    CMapInfo read;
    ReadMap(xml, read);
    EXPECT_EQ(WriteMap(read), xml);
    // The packed form keeps every bit of a float, so it shows differences that the shortened
    // numbers of the XML would hide.
    EXPECT_EQ(SaveMap(read), SaveMap(map));
}

// Chunk 1 of a stream holding only these chunks of a map.
Bytes MapWith(std::initializer_list<Bytes> chunks) {
    return SavedStream(Chunk(MAP_INFO_CHUNK, Concat(chunks)));
}

TEST(MapInfoTest, APackedMapWithoutChunksZeroesItsNumbersAndKeepsTheRest) {
    CMapInfo map = TinyMap();
    // Four entries match neither the tiny map's two nor the default three, so a kept list cannot
    // be mistaken for a refilled one.
    map.Diplomacies = {2, 2, 2, 2};
    // The map's chunk is there but empty, so the record is read and its absent numbers become 0.
    // With no map chunk at all, as in the next test, even the numbers stay.
    LoadMap(MapWith({}), map);
    EXPECT_EQ(map.CameraAnchor.x, 0.0f);
    EXPECT_EQ(map.CameraAnchor.z, 0.0f);
    EXPECT_EQ(map.Season, 0);
    // This is 0 and not the -1 of a new map, since the read itself clears the number.
    EXPECT_EQ(map.MissionIndex, 0);
    EXPECT_EQ(map.GameType, 0);
    EXPECT_EQ(map.AttackingSide, 0);
    // Chunks of their own leave their members as they were.
    EXPECT_EQ(map.Terrain.tileset, "t");
    EXPECT_EQ(map.Objects.size(), 1u);
    EXPECT_EQ(map.Bridges, (std::vector<std::vector<int>>{{7, 8}}));
    EXPECT_EQ(map.Scripts, "s");
    EXPECT_EQ(map.SeasonFolder, "f");
    EXPECT_EQ(map.Diplomacies, (std::vector<uint8_t>{2, 2, 2, 2}));
    EXPECT_EQ(map.PlayerCameraAnchors.size(), 1u);
    EXPECT_EQ(map.ChapterName, "c");
    EXPECT_EQ(map.MODVersion, "1.0");
}

TEST(MapInfoTest, AMissingMapChunkLeavesTheWholeRecord) {
    CMapInfo map = TinyMap();
    const Bytes before = SaveMap(map);
    // The stream holds only chunk 3, so the record is never entered: no number is zeroed and no
    // repair changes the saved bytes.
    SerializeRecord(Open(SavedStream(Chunk(3, {}))).Get(), MAP_INFO_CHUNK, map);
    EXPECT_EQ(SaveMap(map), before);
}

TEST(MapInfoTest, AnXMLMapWithoutElementsLeavesTheMembers) {
    CMapInfo map;
    ReadMap("<base/>", map);
    EXPECT_EQ(map.MissionIndex, -1);
    CMapInfo expected;
    // The folder is the one difference from a new map: the repairs run even when the XML has no
    // elements, and season 0 supplies its folder for the empty string.
    expected.SeasonFolder = SEASON_FOLDERS[0];
    EXPECT_EQ(SaveMap(map), SaveMap(expected));
}

TEST(MapInfoTest, ChunkTwentyFiveIsIgnored) {
    CMapInfo read;
    // The extra chunk stands between two known ones, so the test also shows that skipping it does
    // not disturb the chunk read after it.
    LoadMap(MapWith({Chunk(16, Int32(4)), StringForm(25, "unused"), Chunk(23, Int32(1))}), read);
    EXPECT_EQ(read.MissionIndex, 4);
    EXPECT_EQ(read.GameType, 1);
}

TEST(MapInfoTest, NamedPointsAreNeverStored) {
    CMapInfo map = TinyMap();
    map.NamedPoints = {{"Hill", {1.0f, 2.0f, 3.0f}}};
    for (EForm form : {EForm::BINARY, EForm::XML}) {
        CMapInfo fresh;
        RoundTripMap(map, form, fresh);
        EXPECT_TRUE(fresh.NamedPoints.empty());
        // A fresh map only shows that the points are not written. Points already in the target
        // show that a read does not clear them either.
        CMapInfo existing;
        existing.NamedPoints = {{"Ford", {}}, {"Mill", {}}};
        RoundTripMap(map, form, existing);
        ASSERT_EQ(existing.NamedPoints.size(), 2u);
        EXPECT_EQ(existing.NamedPoints[1].Name, "Mill");
    }
}

TEST(MapInfoTest, PositionsKeepSixDigitsInXMLAndEveryBitWhenPacked) {
    CMapInfo map;
    // XML text keeps six significant digits, so 1234.56789 comes back as 1234.57, while the packed
    // form copies the float itself.
    map.CameraAnchor = {1234.56789f, 0.0f, 0.0f};
    CMapInfo packed;
    RoundTripMap(map, EForm::BINARY, packed);
    EXPECT_EQ(packed.CameraAnchor.x, 1234.56789f);
    CMapInfo xml;
    RoundTripMap(map, EForm::XML, xml);
    EXPECT_EQ(xml.CameraAnchor.x, 1234.57f);
}

SVectorStripeObject StripeOfPassability(float passability) {
    SVectorStripeObject stripe;
    stripe.Passability = passability;
    return stripe;
}

TEST(MapInfoTest, ReadingEitherFormEndsWithTheFixes) {
    struct SCase {
        const char* name;
        int season;
        std::string seasonFolder;
        float roadPassability;
        int expectedSeason;
        std::string expectedFolder;
        float expectedRoadPassability;
    };
    // The season is repaired before the folder is chosen: 7 becomes 0, and the empty folder then
    // becomes that of season 0. A folder that is not empty is kept whatever the season. Only a
    // road passability equal to zero is raised to 1, and -0.0f compares equal to zero; 0.25 stays.
    const SCase cases[] = {
        {"empty folder from the season", 1, "", 0.5f, 1, "terrain\\sets\\2\\", 0.5f},
        {"last season", 3, "", 0.5f, 3, "terrain\\sets\\4\\", 0.5f},
        {"folder kept", 2, "custom\\", 0.5f, 2, "custom\\", 0.5f},
        {"impassable road made passable", 0, "x", 0.0f, 0, "x", 1.0f},
        {"negative zero is zero", 0, "x", -0.0f, 0, "x", 1.0f},
        {"season past the tables", 7, "", 0.25f, 0, "terrain\\sets\\1\\", 0.25f},
        {"negative season", -1, "x", 0.25f, 0, "x", 0.25f},
    };
    for (const SCase& test : cases) {
        for (EForm form : {EForm::BINARY, EForm::XML}) {
            SCOPED_TRACE(test.name + std::string(form == EForm::BINARY ? " (packed)" : " (XML)"));
            CMapInfo map;
            map.Season = test.season;
            map.SeasonFolder = test.seasonFolder;
            // The second road and the river are controls: the repair must leave a road at 0.5
            // alone and must not touch rivers, even at 0.
            map.Terrain.Roads = {StripeOfPassability(test.roadPassability), StripeOfPassability(0.5f)};
            map.Terrain.Rivers = {StripeOfPassability(0.0f)};
            // The stored map carries empty lists, so the full lists expected at the end can only
            // come from the repairs or from what the target already held.
            map.Diplomacies.clear();
            map.AIGeneral.Sides.clear();
            map.PlayerCameraAnchors.clear();
            map.UnitCreations.Units.clear();
            CMapInfo read;
            // A new map starts with default lists. Without these clears the checks below could
            // pass on values the read never filled in.
            read.Diplomacies.clear();
            read.AIGeneral.Sides.clear();
            read.PlayerCameraAnchors.clear();
            RoundTripMap(map, form, read);
            EXPECT_EQ(read.Season, test.expectedSeason);
            EXPECT_EQ(read.SeasonFolder, test.expectedFolder);
            ASSERT_EQ(read.Terrain.Roads.size(), 2u);
            EXPECT_EQ(read.Terrain.Roads[0].Passability, test.expectedRoadPassability);
            EXPECT_EQ(read.Terrain.Roads[1].Passability, 0.5f);
            ASSERT_EQ(read.Terrain.Rivers.size(), 1u);
            EXPECT_EQ(read.Terrain.Rivers[0].Passability, 0.0f);
            // These are a new map's defaults again: three diplomacies, two sides and two camera
            // anchors.
            EXPECT_EQ(read.Diplomacies, (std::vector<uint8_t>{0, 1, 2}));
            EXPECT_EQ(read.UnitCreations.Units.size(), 2u);
            EXPECT_EQ(read.AIGeneral.Sides.size(), 2u);
            EXPECT_EQ(read.PlayerCameraAnchors.size(), 2u);
        }
    }
}

TEST(MapInfoTest, WritingFixesNothing) {
    CMapInfo map;
    map.Season = 1;
    map.Terrain.Roads = {StripeOfPassability(0.0f)};
    map.Diplomacies.clear();
    SaveMap(map);
    const std::string xml = WriteMap(map);
    EXPECT_TRUE(map.SeasonFolder.empty());
    EXPECT_EQ(map.Terrain.Roads[0].Passability, 0.0f);
    EXPECT_TRUE(map.Diplomacies.empty());
    EXPECT_NE(xml.find("<SeasonFolder></SeasonFolder>"), std::string::npos);
    EXPECT_NE(xml.find("<Diplomacies/>"), std::string::npos);
}

}  // namespace
