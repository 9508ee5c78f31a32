// Frames of trench, bridge and fence objects through a small game database
// of our own, published as singleton 1 for the length of a test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/database/IObjectsDB.h"
#include "game/map/editing/MapEditing.h"
#include "game/map/info/MapInfo.h"
#include "tests/game/database/DataFolder.h"

namespace {

// The container `key` of int items, the numbers given apart by spaces.
std::string Numbers(const std::string& key, const std::vector<int>& numbers) {
    std::string items;
    for (int number : numbers)
        items += "<item data=\"" + std::to_string(number) + "\"/>";
    return "<" + key + ">" + items + "</" + key + ">";
}

// Trench: lines 10 11 12, fire places 20, no terminators, arcs 40 41.
// Bridge (intact spans): begins 50, lines 60 to 64, ends 70.
// Fence: direction 0 centres 80 to 83 and left damage 84; direction 1
// right damage 90 and centre damage 91.
// Ghost is a trench whose record file is missing; House is no frame kind.
class CFrameDatabase {
public:
    CFrameDatabase() {
        oData.Write("objects.xml", ObjectsXML({{"Trench", "Fort\\Trench", "mesh", "entrenchment"},
                                               {"Ghost", "Fort\\Ghost", "mesh", "entrenchment"},
                                               {"Bridge", "Bridges\\Stone", "mesh", "bridge"},
                                               {"Fence", "Fences\\Wood", "sprite", "fence"},
                                               {"House", "Houses\\A", "mesh", "object"}}));
        oData.Write("fort/trench/1.xml",
                    RecordXML("RPG", "MaxHP=\"700\"",
                              Numbers("Lines", {10, 11, 12}) + Numbers("FirePlaces", {20}) +
                                  Numbers("Terminators", {}) + Numbers("Arcs", {40, 41})));
        oData.Write("bridges/stone/1.xml",
                    RecordXML("RPG", "MaxHP=\"701\"",
                              Numbers("Begins", {50}) + Numbers("Lines", {60, 61, 62, 63, 64}) +
                                  Numbers("Ends", {70})));
        oData.Write("fences/wood/1.xml",
                    RecordXML("RPG", "MaxHP=\"703\"",
                              "<Dirs><item>" + Numbers("Centers", {80, 81, 82, 83}) +
                                  Numbers("LDamages", {84}) + "</item><item>" + Numbers("RDamages", {90}) +
                                  Numbers("CDamages", {91}) + "</item></Dirs>"));
        oData.Write("houses/a/1.xml", RecordXML("RPG", "MaxHP=\"10\""));
        pDatabase = CreateObjectsDB();
        EXPECT_TRUE(pDatabase->Load());
        GetKavioBinding().pSingleton->Register(SINGLETON_OBJECTS_DB, pDatabase);
    }
    ~CFrameDatabase() { GetKavioBinding().pSingleton->Remove(SINGLETON_OBJECTS_DB); }
    CFrameDatabase(const CFrameDatabase&) = delete;
    CFrameDatabase& operator=(const CFrameDatabase&) = delete;

private:
    CDataFolder oData;
    CRefPtr<IObjectsDB> pDatabase;
};

SMapObjectInfo FramedObject(const char* name, int frameIndex) {
    SMapObjectInfo object;
    object.Name = name;
    object.FrameIndex = frameIndex;
    return object;
}

struct SFrameCase {
    const char* name;
    int before;
    int after;
};

// The map's objects from the cases, the last `scenario` of them as scenario
// objects; then each one's FrameIndex is checked against the case's `after`.
void PutObjects(SLoadMapInfo& map, const std::vector<SFrameCase>& cases, size_t scenario) {
    for (size_t i = 0; i < cases.size(); ++i)
        (i + scenario < cases.size() ? map.Objects : map.ScenarioObjects)
            .push_back(FramedObject(cases[i].name, cases[i].before));
}

void ExpectFrames(const SLoadMapInfo& map, const std::vector<SFrameCase>& cases) {
    std::vector<SMapObjectInfo> objects = map.Objects;
    objects.insert(objects.end(), map.ScenarioObjects.begin(), map.ScenarioObjects.end());
    ASSERT_EQ(objects.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(objects[i].FrameIndex, cases[i].after)
            << i << " " << cases[i].name << " " << cases[i].before;
}

TEST(MapFrameIndicesTest, ValidationTurnsFramesIntoTheirClassCodes) {
    CFrameDatabase database;
    const std::vector<SFrameCase> cases = {
        {"Trench", 11, 1},      {"Trench", 20, 2},      {"Trench", 41, 8},      {"Trench", 99, 99},
        {"Bridge", 50, 1},      {"Bridge", 61, 2},      {"Bridge", 70, 4},      {"Bridge", 99, 99},
        {"Fence", 82, 0x10001}, {"Fence", 84, 0x20001}, {"Fence", 90, 0x40002}, {"Fence", 91, 0x80002},
        {"Fence", 5, 5},        {"House", 11, 11},      {"Ghost", 11, 11},      {"Nobody", 11, 11},
        {"Trench", -1, -1},     {"Trench", 40, 8},      {"Fence", 83, 0x10001},
    };
    CMapInfo map;
    PutObjects(map, cases, 2);
    map.ValidateFrameIndices();
    ExpectFrames(map, cases);
}

TEST(MapFrameIndicesTest, ChoiceRunsOneSeedThroughEveryObject) {
    CFrameDatabase database;
    // seed 17: 17 % 3 = 2; skipped, 19 + 17 = 36; 36 % 5 = 1; 18 % 4 = 2; an
    // unknown class leaves 19; House leaves 36; 53 % 1 = 0; 17 % 2 = 1;
    // 18 % 1 = 0; an empty list leaves 17; no record leaves 34.
    const std::vector<SFrameCase> cases = {
        {"Trench", 1, 12},  {"Trench", -1, -1}, {"Bridge", 2, 61},      {"Fence", 0x10001, 82},
        {"Trench", 16, -1}, {"House", 3, 3},    {"Fence", 0x80002, 91}, {"Trench", 8, 41},
        {"Bridge", 4, 70},  {"Trench", 4, -1},  {"Ghost", 1, 1},        {"Fence", 0x10000, -1},
    };
    CMapInfo map;
    PutObjects(map, cases, 5);
    map.ChooseFrameIndices();
    ExpectFrames(map, cases);
}

TEST(MapFrameIndicesTest, ValidatedFramesChooseFromTheirOwnClass) {
    CFrameDatabase database;
    CMapInfo map;
    map.Objects = {FramedObject("Trench", 40), FramedObject("Bridge", 64), FramedObject("Fence", 90)};
    map.ValidateFrameIndices();
    map.ChooseFrameIndices();
    // 17 % 2 = 1; 18 % 5 = 3; 20 % 1 = 0.
    EXPECT_EQ(map.Objects[0].FrameIndex, 41);
    EXPECT_EQ(map.Objects[1].FrameIndex, 63);
    EXPECT_EQ(map.Objects[2].FrameIndex, 90);
}

TEST(MapFrameIndicesTest, WithoutADatabaseNothingChanges) {
    CDataFolder data;
    CMapInfo map;
    map.Objects = {FramedObject("Trench", 11), FramedObject("Fence", 0x10001)};
    map.ValidateFrameIndices();
    map.ChooseFrameIndices();
    EXPECT_EQ(map.Objects[0].FrameIndex, 11);
    EXPECT_EQ(map.Objects[1].FrameIndex, 0x10001);
}

}  // namespace
