/*
 * Checks how SRMTemplate is saved to and read from its binary and XML forms. SmallTemplate
 * supplies a filled record, whose written layout is compared chunk by chunk and element by
 * element, and which is read back in both forms and compared by ExpectSameTemplate. Further tests
 * read sparse input over a prepared template to show which members are kept, reset or filled with
 * defaults. The last one goes through LoadRMTemplate and real files in a temporary storage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/map/serial/SaverForms.h"
#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMTemplate.h"
#include "tests/game/mapgen/records/ChunkWalk.h"
#include "tests/game/mapgen/records/RecordRoundTrips.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr int SEASON_WINTER = 2;

// The layout tests spell out these values literally, so a change here has to be repeated in their
// expected chunks and XML parts.
SRMTemplate SmallTemplate() {
    SRMTemplate tmpl;
    // Running sums again: 3, 3, 5 mean weights 3, 0 and 2, so an entry of weight zero has to
    // survive the round trip too.
    tmpl.Fields = {{"fields\\meadow", "fields\\swamp", "fields\\wood"}, {3, 3, 5}};
    tmpl.Graphs = {{"graphs\\ring"}, {1}};
    SRMVSODesc road;
    road.Desc = "roads\\dirt";
    road.Width = 12.5f;
    road.Opacity = 0.5f;
    // Widths that the XML form's decimal floats hold exactly.
    SRMVSODesc river = road;
    river.Desc = "rivers\\brook";
    river.Width = 64.0f;
    // The river starts as a copy of the road, so the two share the opacity and differ in
    // description and width. Their sums 2 and 6 mean weights 2 and 4.
    tmpl.VSO = {{road, river}, {2, 6}};
    tmpl.Size = {4, 6};
    tmpl.Season = SEASON_WINTER;
    tmpl.SeasonFolder = "winter";
    tmpl.Place = "Forest";
    // Given out of order on purpose: both written forms must list them as -3, 7, 12.
    tmpl.UsedScriptIDs = {7, -3, 12};
    tmpl.UsedScriptAreas = {"west", "bridge"};
    tmpl.DefaultFieldIndex = 1;
    tmpl.Scripts = "scripts\\ring";
    tmpl.CameraAnchor = {10.0f, 20.0f, 1.5f};
    // Not empty, so reading the template back does not trigger the filling of defaults, which
    // would cut the three sides below to two.
    tmpl.Diplomacies = {1, 0, 2, 2};
    tmpl.UnitCreations.Resize(3);
    tmpl.UnitCreations.FillDefaults();
    // Index 2 exists because of the Resize(3) above; the differing party name makes the third side
    // recognizable after a round trip.
    tmpl.UnitCreations.Units[2].PartyName = "German";
    tmpl.ForestCircleSounds = "circle";
    tmpl.ForestAmbientSounds = "ambient";
    tmpl.ChapterName = "chapter1";
    tmpl.MissionIndex = 3;
    tmpl.GameType = 1;
    tmpl.AttackingSide = 1;
    tmpl.MODName = "mod";
    tmpl.MODVersion = "1.2";
    return tmpl;
}

// Reduces the list to its party names in order, which shows both the number of sides and which
// side is where.
std::vector<std::string> Parties(const SUnitCreationList& list) {
    std::vector<std::string> parties;
    for (const SUnitCreationInfo& unit : list.Units)
        parties.push_back(unit.PartyName);
    return parties;
}

// Uses one EXPECT per member, so a failure names the member and the rest are still compared. Unit
// creations are compared by party names only, and the camera anchor by its components. A new
// template member needs a line here to be covered by the round trips.
void ExpectSameTemplate(const SRMTemplate& a, const SRMTemplate& b) {
    EXPECT_EQ(a.Fields.Elements, b.Fields.Elements);
    EXPECT_EQ(a.Fields.Weights, b.Fields.Weights);
    EXPECT_EQ(a.Graphs.Elements, b.Graphs.Elements);
    EXPECT_EQ(a.Graphs.Weights, b.Graphs.Weights);
    EXPECT_EQ(a.VSO.Elements, b.VSO.Elements);
    EXPECT_EQ(a.VSO.Weights, b.VSO.Weights);
    EXPECT_EQ(a.Size, b.Size);
    EXPECT_EQ(a.Season, b.Season);
    EXPECT_EQ(a.SeasonFolder, b.SeasonFolder);
    EXPECT_EQ(a.Place, b.Place);
    EXPECT_EQ(a.UsedScriptIDs, b.UsedScriptIDs);
    EXPECT_EQ(a.UsedScriptAreas, b.UsedScriptAreas);
    EXPECT_EQ(a.DefaultFieldIndex, b.DefaultFieldIndex);
    EXPECT_EQ(a.Scripts, b.Scripts);
    EXPECT_EQ(a.CameraAnchor.x, b.CameraAnchor.x);
    EXPECT_EQ(a.CameraAnchor.y, b.CameraAnchor.y);
    EXPECT_EQ(a.CameraAnchor.z, b.CameraAnchor.z);
    EXPECT_EQ(a.Diplomacies, b.Diplomacies);
    EXPECT_EQ(Parties(a.UnitCreations), Parties(b.UnitCreations));
    EXPECT_EQ(a.ForestCircleSounds, b.ForestCircleSounds);
    EXPECT_EQ(a.ForestAmbientSounds, b.ForestAmbientSounds);
    EXPECT_EQ(a.ChapterName, b.ChapterName);
    EXPECT_EQ(a.MissionIndex, b.MissionIndex);
    EXPECT_EQ(a.GameType, b.GameType);
    EXPECT_EQ(a.AttackingSide, b.AttackingSide);
    EXPECT_EQ(a.MODName, b.MODName);
    EXPECT_EQ(a.MODVersion, b.MODVersion);
}

// Takes the template by value, because the serializer wants a non-const reference and callers pass
// constants and temporaries.
std::string TemplateXml(SRMTemplate tmpl) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, "Template", tmpl); });
}

// The binary form as written, read back into `into`.
void ReadSavedTemplate(const Bytes& saved, SRMTemplate& into) {
    SerializeRecord(Open(saved).Get(), RECORD_CHUNK, into);
}

// Reads over the caller's template instead of returning a new one, so tests can prepare values and
// see what the read does to them.
void ReadTemplateXml(const std::string& xml, SRMTemplate& into) {
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeRecord(tree, "Template", into); });
}

TEST(TemplateFormsTest, BinaryChunksComeInNumberOrderWithoutChunk21) {
    SRMTemplate tmpl = SmallTemplate();
    const std::vector<SWalkedChunk> chunks =
        SavedRecordChunks([&](IStructureSaver* saver) { SerializeRecord(saver, RECORD_CHUNK, tmpl); });
    std::vector<int> ids;
    // Collects the numbers in stream order, so the comparison below catches a missing, repeated or
    // misplaced chunk as well as an unexpected 21.
    for (const SWalkedChunk& chunk : chunks)
        ids.push_back(chunk.id);
    const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                       12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23};
    EXPECT_EQ(ids, expected);
    // Place, as a string: its length, then its bytes.
    EXPECT_EQ(ChunkData(chunks, 18),
              Concat({Chunk(1, Int32(6)), Chunk(2, Bytes{'F', 'o', 'r', 'e', 's', 't'})}));
    // The sample's MissionIndex, stored as a bare 32-bit number without inner chunks.
    EXPECT_EQ(ChunkData(chunks, 17), Int32(3));
    // Diplomacies are stored as a count of 4 in chunk 1, followed by one byte per value in chunk
    // 2.
    EXPECT_EQ(ChunkData(chunks, 12), Concat({Chunk(1, Int32(4)), Chunk(2, Bytes{1, 0, 2, 2})}));
    // The sets in ascending order, one occurrence of chunk 1 each.
    EXPECT_EQ(ChunkData(chunks, 7), Concat({Chunk(1, Int32(-3)), Chunk(1, Int32(7)), Chunk(1, Int32(12))}));
}

// The numbers written as attributes come first, in the opening tag; the other members follow as
// child elements. For the larger ones only the opening tag is looked for, since the round-trip
// test covers their contents.
TEST(TemplateFormsTest, XmlHoldsTheMembersInTableOrder) {
    const std::string xml = TemplateXml(SmallTemplate());
    const std::vector<std::string> order = {
        "<Template Season=\"2\" DefaultFieldIndex=\"1\" MissionIndex=\"3\" GameType=\"1\" "
        "AttackingSide=\"1\">",
        "<Fields>",
        "<Graphs>",
        "<VSO>",
        "<Size x=\"4\" y=\"6\"/>",
        "<SeasonFolder>winter</SeasonFolder>",
        "<Place>Forest</Place>",
        "<UsedScriptIDs><item data=\"-3\"/><item data=\"7\"/><item data=\"12\"/></UsedScriptIDs>",
        "<UsedScriptAreas><item>bridge</item><item>west</item></UsedScriptAreas>",
        "<Scripts>scripts\\ring</Scripts>",
        "<CameraAnchor x=\"10\" y=\"20\" z=\"1.5\"/>",
        "<Diplomacies><item data=\"1\"/><item data=\"0\"/><item data=\"2\"/><item data=\"2\"/></Diplomacies>",
        "<UnitCreations>",
        "<ForestCircleSounds>circle</ForestCircleSounds>",
        "<ForestAmbientSounds>ambient</ForestAmbientSounds>",
        "<ChapterName>chapter1</ChapterName>",
        "<MODName>mod</MODName>",
        "<MODVersion>1.2</MODVersion></Template>",
    };
    // Each search begins behind the previous match, so a part that exists but stands too early
    // counts as missing.
    size_t from = 0;
    for (const std::string& part : order) {
        const size_t at = xml.find(part, from);
        // Has to stop the test: continuing would add the part's length to npos, which wraps to a
        // small offset and makes the later searches meaningless.
        ASSERT_NE(at, std::string::npos) << part << " after offset " << from << " in " << xml;
        from = at + part.size();
    }
}

// Both reads start from a default template, so whatever matches the filled sample afterwards came
// from the saved form or was the default already.
TEST(TemplateFormsTest, RoundTripsInBothForms) {
    const SRMTemplate tmpl = SmallTemplate();
    SRMTemplate fromBinary;
    ReadSavedTemplate(SaveBinary(tmpl), fromBinary);
    ExpectSameTemplate(fromBinary, tmpl);
    SRMTemplate fromXml;
    ReadTemplateXml(TemplateXml(tmpl), fromXml);
    ExpectSameTemplate(fromXml, tmpl);
}

// The defaults depend on the Diplomacies being empty after the read, whether the element is absent
// or present without items. They then become 0, 1, 2 and the sides become two. A single value is
// enough to prevent this: the last case keeps its one value and all three sides, although the
// numbers do not match.
TEST(TemplateFormsTest, ReadingFillsOnlyEmptyDiplomacies) {
    const struct {
        const char* what;
        std::string xml;
        std::vector<uint8_t> diplomacies;
        std::vector<std::string> parties;
    } cases[] = {
        {"no Diplomacies", "<base><Template/></base>", {0, 1, 2}, {"USSR", "USSR"}},
        {"an empty Diplomacies",
         "<base><Template><Diplomacies/></Template></base>",
         {0, 1, 2},
         {"USSR", "USSR"}},
        {"one value, three sides",
         "<base><Template><Diplomacies><item data=\"1\"/></Diplomacies><UnitCreations><Units>"
         "<item><PartyName>German</PartyName></item><item><PartyName>USSR</PartyName></item>"
         "<item><PartyName>Polish</PartyName></item></Units></UnitCreations></Template></base>",
         {1},
         {"German", "USSR", "Polish"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Four sides and no diplomacies before reading: filling the
        // defaults cuts the sides to two.
        SRMTemplate tmpl;
        tmpl.UnitCreations.Resize(4);
        tmpl.UnitCreations.FillDefaults();
        // Cleared explicitly, so the first case really reaches the end of reading with an empty
        // list.
        tmpl.Diplomacies.clear();
        ReadTemplateXml(c.xml, tmpl);
        EXPECT_EQ(tmpl.Diplomacies, c.diplomacies);
        EXPECT_EQ(Parties(tmpl.UnitCreations), c.parties);
    }
}

// Season is the exception to keeping members that the input lacks: in both forms it is reset to 0.
TEST(TemplateFormsTest, ReadingWithoutSeasonGivesSeasonZero) {
    const struct {
        const char* what;
        std::function<void(SRMTemplate&)> read;
    } cases[] = {
        {"XML",
         [](SRMTemplate& tmpl) { ReadTemplateXml("<base><Template SeasonFolder=\"x\"/></base>", tmpl); }},
        {"binary",
         [](SRMTemplate& tmpl) {
             // Builds a record whose only chunk is number 6, a string, so the stream is valid but
             // holds no season.
             ReadSavedTemplate(SavedInChunkOne([](IStructureSaver* saver) {
                                   std::string folder = "summer";
                                   // A named variable, since the string serializer works in both
                                   // directions and needs something it can write to.
                                   SerializeString(saver, 6, folder);
                               }),
                               tmpl);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SRMTemplate tmpl;
        // Starts from 2, so the 0 expected below can only come from the read.
        tmpl.Season = SEASON_WINTER;
        c.read(tmpl);
        EXPECT_EQ(tmpl.Season, 0);
    }
}

// The input does contain a field, yet the index stays at -1: it is not derived from the number of
// fields. The season is present this time and is taken over.
TEST(TemplateFormsTest, TemplateWithoutDefaultFieldIndexKeepsMinusOne) {
    SRMTemplate tmpl;
    ReadTemplateXml(
        "<base><Template Season=\"1\"><Fields><Elements><item>a</item></Elements></Fields></Template></base>",
        tmpl);
    EXPECT_EQ(tmpl.DefaultFieldIndex, -1);
    EXPECT_EQ(tmpl.Season, 1);
}

// The packed flag chooses between the .bin and the .xml file for the same template name. The place
// column shows the effect on the record: "Forest" when it was read, and the earlier "kept" when
// loading failed.
TEST(TemplateFormsTest, LoadRMTemplateReadsEitherFile) {
    const struct {
        const char* what;
        const char* file;
        std::string contents;
        bool packed;
        bool loaded;
        std::string place;
    } cases[] = {
        {"XML", "data/templates/ring.xml", TemplateXml(SmallTemplate()), false, true, "Forest"},
        {"binary", "data/templates/ring.bin",
         [] {
             // Kept in a variable so that both iterators below belong to the same buffer. Building
             // the string from a range also preserves zero bytes, at which a C string would end.
             const Bytes saved = SaveBinary(SmallTemplate());
             return std::string(saved.begin(), saved.end());
         }(),
         true, true, "Forest"},
        {"a missing file", "data/templates/other.xml", "", false, false, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMainStorageFolder folder;
        // In the missing-file row this writes other.xml, so the storage and its templates folder
        // exist and only ring.xml is absent.
        folder.Write(c.file, c.contents);
        SRMTemplate tmpl;
        tmpl.Place = "kept";
        EXPECT_EQ(LoadRMTemplate("templates\\ring", ".bin", c.packed, RECORD_CHUNK, "Template", &tmpl),
                  c.loaded);
        EXPECT_EQ(tmpl.Place, c.place);
    }
}

}  // namespace
