// The database makes the record of each terrain kind from its file.

#include <gtest/gtest.h>

#include <string>

#include "game/database/IObjectsDB.h"
#include "game/database/terrain/BridgeRPGStats.h"
#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "game/database/terrain/MineRPGStats.h"
#include "game/database/terrain/SoundRPGStats.h"
#include "tests/game/database/DataFolder.h"

namespace {

// Gives the dynamic cast a plain function form, so that the table below can hold one pointer per
// expected class. A null record yields false.
template <class T>
bool IsA(const SCommonRPGStats* record) {
    return dynamic_cast<const T*>(record) != nullptr;
}

TEST(TerrainRecordsDBTest, EachKindLoadsItsRecordFromItsFile) {
    CDataFolder data;
    // The paths use capitals and backslashes while the files below are written in lower case with
    // slashes; the database has to bring the two together.
    data.Write("objects.xml", ObjectsXML({{"Trench", "Fort\\Trench", "mesh", "entrenchment"},
                                          {"Bridge", "Bridges\\Stone", "mesh", "bridge"},
                                          {"Mine", "Mines\\AP", "mesh", "mine"},
                                          {"Fence", "Fences\\Wood", "sprite", "fence"},
                                          {"Birds", "Sounds\\Birds", "nonvisual", "sound"}}));
    data.Write("fort/trench/1.xml", RecordXML("RPG", "MaxHP=\"700\""));
    data.Write("bridges/stone/1.xml", RecordXML("RPG", "MaxHP=\"701\" AIClasses=\"3\""));
    data.Write("mines/ap/1.xml", RecordXML("RPG", "MaxHP=\"702\" Weight=\"1\""));
    data.Write("fences/wood/1.xml", RecordXML("RPG", "MaxHP=\"703\" AIClasses=\"3\""));
    // A sound's path names the file itself, sounds/birds.xml. The other four kinds name a folder
    // and are read from the 1.xml inside it.
    data.Write("sounds/birds.xml", RecordXML("RPG", "Looped=\"1\""));
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
    ASSERT_TRUE(database->Load());
    const struct {
        const char* name;
        const char* typeName;
        bool (*isA)(const SCommonRPGStats*);
    } kinds[] = {
        {"Trench", "Entrenchment", IsA<SEntrenchmentRPGStats>},
        {"Bridge", "Bridge", IsA<SBridgeRPGStats>},
        {"Mine", "Mine", IsA<SMineRPGStats>},
        {"Fence", "Fence", IsA<SFenceRPGStats>},
        {"Birds", "Sound", IsA<SSoundRPGStats>},
    };
    for (const auto& kind : kinds) {
        const SCommonRPGStats* record = database->GetRPGStats(database->GetDesc(kind.name));
        ASSERT_NE(record, nullptr) << kind.name;
        EXPECT_TRUE(kind.isA(record)) << kind.name;
        EXPECT_STREQ(record->GetTypeName(), kind.typeName);
        EXPECT_STREQ(record->GetName(), kind.name);
        // The stored value must match one calculated now. A fence's value includes AIClasses, so a
        // value taken before the conversion from 3 to 12 would differ.
        EXPECT_EQ(record->GetCheckSum(), record->CalcCheckSum()) << kind.name;
    }
    // Here records are asked for by class and object name instead of by description. The static
    // casts rely on the types tested in the loop above.
    const auto* trench = static_cast<const SEntrenchmentRPGStats*>(database->GetRecord("RPG", "Trench"));
    EXPECT_EQ(trench->MaxHP, 700.0f);
    const auto* bridge = static_cast<const SBridgeRPGStats*>(database->GetRecord("RPG", "Bridge"));
    // The same 3 in the file ends as 0 for a bridge but as 12 for the fence below, so the
    // conversion belongs to the kind of record.
    EXPECT_EQ(bridge->AIClasses, 0);  // converted
    const auto* mine = static_cast<const SMineRPGStats*>(database->GetRecord("RPG", "Mine"));
    EXPECT_EQ(mine->HasWeight, 1);
    const auto* fence = static_cast<const SFenceRPGStats*>(database->GetRecord("RPG", "Fence"));
    EXPECT_EQ(fence->AIClasses, 12);
    const auto* sound = static_cast<const SSoundRPGStats*>(database->GetRecord("RPG", "Birds"));
    EXPECT_TRUE(sound->Looped);
    // A sound's check value is 0 whatever it holds, even with Looped set.
    EXPECT_EQ(sound->GetCheckSum(), 0);
}

}  // namespace
