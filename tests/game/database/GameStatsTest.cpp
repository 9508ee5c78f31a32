/*
 * Checks the campaign, chapter, mission, medal and plain records that the database makes from XML
 * files. The fixture loads a database over a folder of its own and registers it as a singleton,
 * through which a chapter's entries reach their missions and a campaign's entries their chapters.
 * Tests write the files first and then ask by name and kind, and pointer comparisons tell kept
 * records from new ones. The later tests leave the files aside and send records through their
 * binary and XML forms directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "tests/game/database/RecordText.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The template map is what marks a mission as random: with a text here RemoveRandomMissions drops
// its entry, with an empty one the entry stays.
std::string Mission(const std::string& templateMap) {
    return RecordXML("RPG", "", "<TemplateMap>" + templateMap + "</TemplateMap>");
}

// Every entry gets Difficulty 2 and the chapter Season 3, values the tests look for to see that
// fields were read even when a mission has no file.
std::string Chapter(const std::vector<std::string>& missions) {
    std::string items;
    for (const std::string& mission : missions)
        items += "<item Difficulty=\"2\"><Mission>" + mission + "</Mission></item>";
    return RecordXML("RPG", "Season=\"3\"", "<Missions>" + items + "</Missions>");
}

std::vector<std::string> MissionNames(const SChapterStats* chapter) {
    std::vector<std::string> names;
    for (const SChapterStats::SMission& mission : chapter->Missions)
        names.push_back(mission.Mission);
    return names;
}

// The database has to be registered while records are read, since SMission::Serialize is given
// just a saver and still finds its mission record. Each test gets a new folder and database, so no
// record kept by one test can answer in another.
class GameStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty list is enough for Load to succeed; with neither a list nor a cache it fails.
        data.Write("objects.xml", ObjectsXML({}));
        ASSERT_TRUE(database->Load());
        GetKavioBinding().pSingleton->Register(SINGLETON_OBJECTS_DB, database);
    }
    // Removed before the members go, so the singleton table does not hold on to a database whose
    // folder is gone.
    void TearDown() override { GetKavioBinding().pSingleton->Remove(SINGLETON_OBJECTS_DB); }

    // The cast relies on the kind asked for: GAME_STATS_CHAPTER gives an SChapterStats or null.
    // The record stays with the database, so callers must not delete it.
    SChapterStats* GetChapter(const char* name) {
        return static_cast<SChapterStats*>(database->GetGameStats(name, GAME_STATS_CHAPTER));
    }

    // Declared before the database so that it is destroyed after it; the folder's storage then
    // outlasts the fixture's reference to the database.
    CDataFolder data;
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
};

// The same pointer for three spellings shows one record behind them, found by kind or by type
// name. A name without a file and the kind 5 both give null.
TEST_F(GameStatsTest, RecordsAreKeptByLowerCasedName) {
    data.Write("missions/Bridge.xml", Mission("Templates\\River"));
    SBasicGameStats* mission = database->GetGameStats("missions\\Bridge", GAME_STATS_MISSION);
    ASSERT_NE(mission, nullptr);
    EXPECT_STREQ(mission->GetTypeName(), "Mission");
    EXPECT_STREQ(mission->GetName(), "missions\\bridge");
    EXPECT_EQ(mission->GetCheckSum(), 0);
    EXPECT_EQ(static_cast<SMissionStats*>(mission)->TemplateMap, "templates\\river");
    EXPECT_EQ(database->GetGameStats("MISSIONS\\BRIDGE", GAME_STATS_MISSION), mission);
    EXPECT_EQ(database->GetRecord("mission", "Missions\\bridge"), mission);
    EXPECT_EQ(database->GetGameStats("missions\\none", GAME_STATS_MISSION), nullptr);
    EXPECT_EQ(database->GetGameStats("missions\\bridge", 5), nullptr);
}

// One file is asked for under two kinds. If records were kept by name alone, the second call would
// hand back the mission, and the cast to SChapterStats below would read an object of the wrong
// type.
TEST_F(GameStatsTest, AChapterAskedForUnderAMissionsNameIsAChapter) {
    data.Write("shared.xml", Chapter({}));
    SBasicGameStats* mission = database->GetGameStats("shared", GAME_STATS_MISSION);
    SBasicGameStats* chapter = database->GetGameStats("shared", GAME_STATS_CHAPTER);
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(chapter, nullptr);
    EXPECT_STREQ(mission->GetTypeName(), "Mission");
    EXPECT_STREQ(chapter->GetTypeName(), "Chapter");
    EXPECT_EQ(static_cast<SChapterStats*>(chapter)->Season, 3);
}

TEST_F(GameStatsTest, PlainRecordsAreMadeAnewForTheCaller) {
    data.Write("plain.xml", RecordXML("RPG", "", "<HeaderText>Head</HeaderText>"));
    // The caller owns a basic record and has to delete it, hence the unique_ptr. Mission, chapter
    // and campaign records are kept by the database and must not be held this way.
    std::unique_ptr<SBasicGameStats> first(database->GetGameStats("Plain", GAME_STATS_BASIC));
    std::unique_ptr<SBasicGameStats> second(database->GetGameStats("plain", GAME_STATS_BASIC));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_STREQ(first->GetTypeName(), "Basic");
    EXPECT_EQ(first->HeaderText, "head");
}

// Of the four entries, Random1 and random2 have a template map and go, Fixed has an empty one and
// stays, and Lost has no file, so its null record must be passed over and the entry kept.
TEST_F(GameStatsTest, RandomMissionsAreRemovedAndMissionsWithoutAFileKept) {
    data.Write("random1.xml", Mission("t\\a"));
    data.Write("random2.xml", Mission("t\\b"));
    data.Write("fixed.xml", Mission(""));
    data.Write("chapter.xml", Chapter({"Random1", "Fixed", "Lost", "random2"}));
    SChapterStats* chapter = GetChapter("chapter");
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(chapter->Missions.size(), 4u);
    EXPECT_NE(chapter->Missions[0].missionStats, nullptr);
    EXPECT_EQ(chapter->Missions[2].missionStats, nullptr);  // the entry stays without a record
    EXPECT_EQ(chapter->Missions[2].Difficulty, 2);
    chapter->RemoveRandomMissions();
    EXPECT_EQ(MissionNames(chapter), (std::vector<std::string>{"fixed", "lost"}));
    // A second call finds nothing more to remove and must leave the list as it is.
    chapter->RemoveRandomMissions();
    EXPECT_EQ(MissionNames(chapter), (std::vector<std::string>{"fixed", "lost"}));

    data.Write("allrandom.xml", Chapter({"random1", "random2"}));
    SChapterStats* allRandom = GetChapter("allrandom");
    allRandom->RemoveRandomMissions();
    EXPECT_TRUE(allRandom->Missions.empty());
    // A list emptied by the removal still takes new entries.
    allRandom->AddMission(chapter->Missions[0]);
    EXPECT_EQ(MissionNames(allRandom), (std::vector<std::string>{"fixed"}));
}

// The entry's pointer equals the one GetChapter gives, so the campaign shares the kept chapter
// record instead of reading its own copy. The entry for c2 has no file and stays with a null
// record.
TEST_F(GameStatsTest, ACampaignFindsItsChapters) {
    data.Write("c1.xml", Chapter({}));
    data.Write("campaign.xml", RecordXML("RPG", "",
                                         "<AllChapters><item Visible=\"1\"><Chapter>C1</Chapter></item>"
                                         "<item Secret=\"5\"><Chapter>c2</Chapter></item></AllChapters>"));
    const auto* campaign =
        static_cast<SCampaignStats*>(database->GetGameStats("campaign", GAME_STATS_CAMPAIGN));
    ASSERT_NE(campaign, nullptr);
    ASSERT_EQ(campaign->AllChapters.size(), 2u);
    EXPECT_EQ(campaign->AllChapters[0].chapterStats, GetChapter("c1"));
    EXPECT_TRUE(campaign->AllChapters[0].Visible);
    EXPECT_EQ(campaign->AllChapters[1].chapterStats, nullptr);
    // The attribute holds 5, not 1, and still reads as true.
    EXPECT_TRUE(campaign->AllChapters[1].Secret);
}

// The pointer to the mission record is not among the five saved chunks. Reading looks it up again
// by the saved name, which is why the database must hold or find that mission at that moment.
TEST_F(GameStatsTest, MissionEntriesSaveTheirFieldsAndFindTheirMissionAgain) {
    data.Write("m1.xml", Mission(""));
    SChapterStats::SMission entry;
    entry.Mission = "m1";
    entry.PosOnMap = {1.5f, -2.0f};
    entry.Difficulty = 3;
    entry.MissionBonus = "tank";
    entry.AllBonuses = {"a", "bc"};
    const Bytes saved = Save([&](IStructureSaver* saver) { entry.Serialize(saver); });

    // A string is saved as a length chunk followed by a chunk of its characters.
    auto text = [](const std::string& s) {
        return Concat({Chunk(1, Int32(static_cast<int32_t>(s.size()))), Chunk(2, Bytes(s.begin(), s.end()))});
    };
    // 1.5 is 0x3FC00000 and -2 is 0xC0000000, low byte first; both floats share one chunk.
    const Bytes position = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0};
    EXPECT_EQ(saved, SavedStream(Concat({Chunk(1, text("m1")), Chunk(2, position), Chunk(3, Int32(3)),
                                         Chunk(4, text("tank")),
                                         Chunk(5, Concat({Chunk(1, text("a")), Chunk(1, text("bc"))}))})));

    SChapterStats::SMission read;
    read.Serialize(Open(saved));
    EXPECT_EQ(read.Mission, "m1");
    EXPECT_EQ(read.PosOnMap.y, -2.0f);
    EXPECT_EQ(read.Difficulty, 3);
    EXPECT_EQ(read.MissionBonus, "tank");
    EXPECT_EQ(read.AllBonuses, (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(read.missionStats, database->GetGameStats("m1", GAME_STATS_MISSION));

    // The saved name outlives its mission: reading keeps "gone" and leaves the pointer null rather
    // than failing.
    entry.Mission = "gone";
    SChapterStats::SMission lost;
    lost.Serialize(Open(Save([&](IStructureSaver* saver) { entry.Serialize(saver); })));
    EXPECT_EQ(lost.Mission, "gone");
    EXPECT_EQ(lost.missionStats, nullptr);
}

// Each record written out and read back keeps every field; texts that name
// files or texts come back lower-cased.
TEST_F(GameStatsTest, FormsOfEveryRecordReadBackWhatTheyWrite) {
    // Mixed case in the values shows which fields are lower-cased on the way back. Header, image
    // and map names are; KeyName, the music lists, SettingName and MODVersion keep their case.
    SMissionStats mission;
    mission.KeyName = "Key";
    mission.HeaderText = "Head";
    mission.MapImage = "Maps\\Image";
    mission.MapImageRect = {1, 2, 3, 4};
    mission.CombatMusics = {"Fight"};
    mission.ExplorMusics = {"x", "Y"};
    // Filled by position: header, description, place on the map, Secret, AnchorScriptID. A field
    // added in the middle of the struct would shift these values.
    mission.Objectives.push_back({"Obj", "Desc", {5, 6}, true, 7});
    mission.TemplateMap = "TEMPLATE";
    mission.FinalMap = "Final";
    mission.SettingName = "Summer";
    mission.MODName = "Mod";
    mission.MODVersion = "1.0";
    const std::string missionText = WriteRecordText(mission, "RPG");
    EXPECT_NE(
        missionText.find("<KeyName>Key</KeyName><StatsType>Mission</StatsType><HeaderText>Head</HeaderText>"),
        std::string::npos)
        << missionText;
    // TEMPLATE is still in capitals here, so the lower-casing belongs to reading and not to
    // writing.
    EXPECT_NE(missionText.find("<MapImageRect x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\"/><TemplateMap>TEMPLATE</"),
              std::string::npos)
        << missionText;
    SMissionStats readMission;
    ReadRecordText(readMission, missionText, "RPG");
    EXPECT_EQ(readMission.KeyName, "Key");
    EXPECT_EQ(readMission.HeaderText, "head");
    EXPECT_EQ(readMission.MapImage, "maps\\image");
    EXPECT_EQ(readMission.MapImageRect.y2, 4.0f);
    EXPECT_EQ(readMission.CombatMusics, (std::vector<std::string>{"Fight"}));
    EXPECT_EQ(readMission.ExplorMusics, (std::vector<std::string>{"x", "Y"}));
    ASSERT_EQ(readMission.Objectives.size(), 1u);
    EXPECT_EQ(readMission.Objectives[0].Header, "obj");
    EXPECT_EQ(readMission.Objectives[0].PosOnMap.y, 6.0f);
    EXPECT_TRUE(readMission.Objectives[0].Secret);
    EXPECT_EQ(readMission.Objectives[0].AnchorScriptID, 7);
    EXPECT_EQ(readMission.TemplateMap, "template");
    EXPECT_EQ(readMission.FinalMap, "final");
    EXPECT_EQ(readMission.SettingName, "Summer");
    EXPECT_EQ(readMission.MODVersion, "1.0");

    SChapterStats chapter;
    chapter.Season = 2;
    chapter.InterfaceMusic = "Music";
    // The leading null is the pointer to the mission record, which the text does not carry. The
    // name "M" comes back as "m", while the bonuses "Bonus" and "B1" keep their case.
    chapter.Missions.push_back({nullptr, "M", {1, 1}, 4, "Bonus", {"B1"}});
    chapter.PlaceHolders = {{7, 8}};
    chapter.Script = "Script";
    chapter.ContextName = "Context";
    chapter.PlayerSide = "Side";
    const std::string chapterText = WriteRecordText(chapter, "RPG");
    // A placeholder is a bare point in memory, but its text wraps it in a Position element inside
    // each item.
    EXPECT_NE(chapterText.find("<PlaceHolders><item><Position x=\"7\" y=\"8\"/></item></PlaceHolders>"),
              std::string::npos)
        << chapterText;
    SChapterStats readChapter;
    ReadRecordText(readChapter, chapterText, "RPG");
    EXPECT_EQ(readChapter.Season, 2);
    EXPECT_EQ(readChapter.InterfaceMusic, "music");
    ASSERT_EQ(readChapter.Missions.size(), 1u);
    EXPECT_EQ(readChapter.Missions[0].Mission, "m");
    EXPECT_EQ(readChapter.Missions[0].MissionBonus, "Bonus");
    EXPECT_EQ(readChapter.Missions[0].AllBonuses, (std::vector<std::string>{"B1"}));
    ASSERT_EQ(readChapter.PlaceHolders.size(), 1u);
    EXPECT_EQ(readChapter.PlaceHolders[0].y, 8.0f);
    EXPECT_EQ(readChapter.Script, "script");
    EXPECT_EQ(readChapter.ContextName, "context");
    EXPECT_EQ(readChapter.PlayerSide, "Side");

    SCampaignStats campaign;
    // The last two values are Visible and Secret, in that order.
    campaign.AllChapters.push_back({nullptr, "Ch", {2, 3}, true, false});
    campaign.Templates = {"T1", "t2"};
    campaign.IntroMovie = "Intro";
    campaign.PlayerAllianceSide = "Allies";
    const std::string campaignText = WriteRecordText(campaign, "RPG");
    SCampaignStats readCampaign;
    ReadRecordText(readCampaign, campaignText, "RPG");
    ASSERT_EQ(readCampaign.AllChapters.size(), 1u);
    EXPECT_EQ(readCampaign.AllChapters[0].Chapter, "ch");
    EXPECT_TRUE(readCampaign.AllChapters[0].Visible);
    // Unlike a mission's music lists, the names in this list are lower-cased.
    EXPECT_EQ(readCampaign.Templates, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(readCampaign.IntroMovie, "intro");
    EXPECT_EQ(readCampaign.PlayerAllianceSide, "Allies");

    SMedalStats medal;
    medal.Texture = "Medals\\Gold";
    // 0.5 and 0.25 are exact in binary, so they can be compared for equality after the trip
    // through text.
    medal.ImageRect = {0, 0, 0.5f, 0.25f};
    medal.PicturePos = {10, 20};
    medal.TextPos = {30, 40};
    const std::string medalText = WriteRecordText(medal, "RPG");
    SMedalStats readMedal;
    ReadRecordText(readMedal, medalText, "RPG");
    EXPECT_STREQ(readMedal.GetTypeName(), "Medal");
    EXPECT_EQ(readMedal.Texture, "medals\\gold");
    EXPECT_EQ(readMedal.ImageRect.x2, 0.5f);
    EXPECT_EQ(readMedal.TextPos.y, 40.0f);
}

}  // namespace
