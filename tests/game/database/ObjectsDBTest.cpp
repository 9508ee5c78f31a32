/*
 * Checks the object database from the list files on disk to finished records. Load takes the
 * descriptions from objects.gdb when its stamp matches that of objects.xml, and otherwise reads
 * the XML and writes the cache anew; entries of modobjects.xml are added after the base list.
 * Records are made from their own files when first asked for and then kept, so tests compare
 * pointers to see that no second one is made. File stamps are set by hand, which makes the choice
 * between cache and XML independent of the clock.
 */
#include <fenv.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/database/ObjectsCache.h"
#include "game/database/ObjectsDB.h"
#include "game/database/RecordClasses.h"
#include "game/database/stats/ObjectBaseRPGStats.h"
#include "tests/game/database/DataFolder.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Birch appears twice with different paths, to show that the list keeps both while a lookup by
// name finds the first.
const std::vector<SDescText> BASE_OBJECTS = {
    {"Birch", "Trees\\Birch", "sprite", "terraobj"},
    {"T-34", "Units\\T34", "mesh", "unit"},
    {"Birch", "trees\\other", "mesh", "object"},
};

std::vector<std::string> Names(IObjectsDB* database) {
    std::vector<std::string> names;
    for (int i = 0; i < database->GetNumDescs(); ++i)
        names.push_back(database->GetDescByIndex(i)->name);
    return names;
}

class ObjectsDBTest : public ::testing::Test {
protected:
    // The stamp is set after the write, since writing the file would change its time again.
    void WriteObjects(const std::vector<SDescText>& descs, uint32_t stamp) {
        data.Write("objects.xml", ObjectsXML(descs));
        SetStamp(data.Folder(), "objects.xml", stamp);
    }
    // The descriptions the cache on disk holds for the stamp; none when it is stale or damaged.
    std::vector<std::string> CachedNames(uint32_t stamp) {
        // The result of the read can be ignored because a refused cache leaves this list empty. An
        // empty answer therefore does not tell a refused cache from one that holds no
        // descriptions.
        std::vector<SGDBObjectDesc> descs;
        const std::string bytes = data.Folder().Read("objects.gdb");
        ReadObjectsCache(Open(Bytes(bytes.begin(), bytes.end())), stamp, descs);
        std::vector<std::string> names;
        for (const SGDBObjectDesc& desc : descs)
            names.push_back(desc.name + ":" + desc.path);
        return names;
    }

    CDataFolder data;
    CRefPtr<IObjectsDB> database = CreateObjectsDB();
};

// Three base entries and one of the three mod entries make four: the mod's T-34 is already known
// and its second Tiger repeats the first. Duplicates within the base list stay, so Tiger has index
// 3. The paths are lower-cased in memory but not in the cache.
TEST_F(ObjectsDBTest, LoadsTheXMLAndWritesItsCache) {
    WriteObjects(BASE_OBJECTS, OLD);
    data.Write("modobjects.xml", ObjectsXML({{"T-34", "mod\\T34", "mesh", "unit"},
                                             {"Tiger", "Mod\\Tiger", "mesh", "unit"},
                                             {"Tiger", "mod\\tiger2", "mesh", "unit"}}));
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(Names(database), (std::vector<std::string>{"Birch", "T-34", "Birch", "Tiger"}));
    EXPECT_EQ(database->GetDesc("Birch")->path, "trees\\birch");
    EXPECT_EQ(database->GetDesc("T-34")->path, "units\\t34");  // the mod's entry is dropped
    EXPECT_EQ(database->GetDesc("Tiger")->path, "mod\\tiger");
    EXPECT_EQ(database->GetDesc("birch"), nullptr);  // names are case-sensitive
    EXPECT_EQ(database->GetIndex("Tiger"), 3);
    EXPECT_EQ(database->GetIndex("none"), -1);
    EXPECT_EQ(database->GetDescIndex(nullptr), -1);
    // The descriptions lie in one array in index order, so the second is one step from the first.
    EXPECT_EQ(database->GetAllDescs() + 1, database->GetDesc("T-34"));
    // A description answers to its own name as the type and "Desc" as the name. With the two the
    // other way round, as used further down, GetRecord gives the object's record instead.
    EXPECT_EQ(database->GetRecord("T-34", "Desc"), database->GetDesc("T-34"));
    // The cache holds the base list only, with its paths as written.
    EXPECT_EQ(CachedNames(OLD),
              (std::vector<std::string>{"Birch:Trees\\Birch", "T-34:Units\\T34", "Birch:trees\\other"}));
}

// The stamp alone decides: a changed list under the old stamp goes unnoticed, and Oak appears once
// the file's time moves on. Loading again replaces the earlier descriptions rather than adding to
// them.
TEST_F(ObjectsDBTest, ACurrentCacheIsReadAndAStaleOneRebuilt) {
    WriteObjects(BASE_OBJECTS, OLD);
    ASSERT_TRUE(database->Load());
    // Another list under the same stamp: the cache answers for it.
    WriteObjects({{"Oak", "trees\\oak", "sprite", "object"}}, OLD);
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(Names(database), (std::vector<std::string>{"Birch", "T-34", "Birch"}));
    // A newer list is read, and cached under its stamp.
    SetStamp(data.Folder(), "objects.xml", NEW);
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(Names(database), (std::vector<std::string>{"Oak"}));
    EXPECT_EQ(CachedNames(NEW), (std::vector<std::string>{"Oak:trees\\oak"}));
}

TEST_F(ObjectsDBTest, ADamagedCacheIsRebuiltFromTheXML) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    for (const std::string& damaged : {std::string("\x01\x08\x10\x00", 4), std::string(300, '\xff')}) {
        WriteObjects(BASE_OBJECTS, NEW);
        data.Write("objects.gdb", damaged);
        // The cache is made later than the XML, so its age gives no cause to rebuild it and the
        // refusal must come from its contents.
        SetStamp(data.Folder(), "objects.gdb", NEWER);
        ASSERT_TRUE(database->Load());
        EXPECT_EQ(database->GetNumDescs(), 3);
        EXPECT_EQ(CachedNames(NEW).size(), 3u);
    }
}

// Load still succeeds, with an empty list. Not writing a cache matters: one stored under this
// stamp would go on answering with nothing for as long as the stamp stayed the same.
TEST_F(ObjectsDBTest, AListThatDoesNotParseGivesNoDescriptionsAndNoCache) {
    data.Write("objects.xml", "<ObjectDB><Objects><item><name>a</name></item>");
    data.Write("modobjects.xml", "<ObjectDB");
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(database->GetNumDescs(), 0);
    EXPECT_FALSE(data.Exists("objects.gdb"));
}

// With the XML gone, the cache from the first load must not bring the old objects back. It is
// written over without descriptions, and looking under the old stamp as well shows that the
// earlier list has gone from it.
TEST_F(ObjectsDBTest, WithoutTheXMLTheCacheIsRewrittenEmpty) {
    WriteObjects(BASE_OBJECTS, OLD);
    ASSERT_TRUE(database->Load());
    std::filesystem::remove(data.Folder().Path() / "objects.xml");
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(database->GetNumDescs(), 0);
    EXPECT_TRUE(data.Exists("objects.gdb"));
    EXPECT_TRUE(CachedNames(0).empty());
    EXPECT_TRUE(CachedNames(OLD).empty());
}

// This is the one case here in which Load reports failure; an empty or broken list file is enough
// for it to succeed.
TEST_F(ObjectsDBTest, WithNeitherFileLoadFails) {
    EXPECT_FALSE(database->Load());
    EXPECT_EQ(database->GetNumDescs(), 0);
}

// A record is read from 1.xml in the folder the description names, out of its "desc" element.
// Conversion turns AIClasses 1 into 14 and an origin of 12 into 17, and the stored check value is
// that of the converted fields.
TEST_F(ObjectsDBTest, ObjectRecordsAreMadeOnceAndConverted) {
    WriteObjects(
        {{"Birch", "Trees\\Birch", "sprite", "terraobj"}, {"Ghost", "units\\ghost", "effect", "unit"}}, OLD);
    data.Write("Trees/Birch/1.xml",
               RecordXML("desc", "MaxHP=\"40\" AIClasses=\"1\"", "<origin x=\"12\" y=\"0\"/>"));
    data.Write("units/ghost/1.xml", RecordXML("RPG", "MaxHP=\"40\""));
    ASSERT_TRUE(database->Load());
    // Stands for a caller that left another rounding mode behind, which would otherwise affect the
    // converted figures and the check values made from them.
    fesetround(FE_UPWARD);
    const SCommonRPGStats* record = database->GetRPGStats(database->GetDesc("Birch"));
    EXPECT_EQ(fegetround(), FE_TONEAREST);  // records are made under the database's setting
    ASSERT_NE(record, nullptr);
    const auto* object = static_cast<const SObjectRPGStats*>(record);
    EXPECT_STREQ(object->GetTypeName(), "ObjDesc");
    EXPECT_STREQ(object->GetName(), "Birch");
    EXPECT_EQ(object->MaxHP, 40.0f);
    EXPECT_EQ(object->AIClasses, 14);
    EXPECT_EQ(object->origin.x, 17.0f);
    EXPECT_EQ(object->GetCheckSum(), object->CalcCheckSum());
    // Asking again gives the same record. GetRecord finds it by the object's name even under a
    // type name it does not know, but an unknown object name gives null.
    EXPECT_EQ(database->GetRPGStats(database->GetDesc("Birch")), record);
    EXPECT_EQ(database->GetRecord("Desc", "Birch"), record);
    EXPECT_EQ(database->GetRecord("anything", "Birch"), record);
    EXPECT_EQ(database->GetRecord("Desc", "Oak"), nullptr);
    EXPECT_EQ(database->GetRPGStats(database->GetDesc("Ghost")), nullptr);  // a unit drawn as an effect
    EXPECT_EQ(database->GetRPGStats(nullptr), nullptr);
}

// A failed lookup is not remembered: once the file appears, the same description gives a record
// without another Load.
TEST_F(ObjectsDBTest, AMissingRecordFileCachesNothing) {
    WriteObjects({{"Stone", "props\\stone", "mesh", "object"}}, OLD);
    ASSERT_TRUE(database->Load());
    EXPECT_EQ(database->GetRPGStats(database->GetDesc("Stone")), nullptr);
    data.Write("props/stone/1.xml", RecordXML("desc", "MaxHP=\"7\""));
    const SCommonRPGStats* record = database->GetRPGStats(database->GetDesc("Stone"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const SObjectRPGStats*>(record)->MaxHP, 7.0f);
}

// Both files exist but yield no usable "desc" element, so the 7 is not taken and MaxHP stays at
// 100. Conversion still runs, which gives AIClasses 15. The misspelt "flagg" reads as an unknown
// kind and still gets an object record.
TEST_F(ObjectsDBTest, ARecordFileWithoutItsElementOrThatDoesNotParseGivesDefaults) {
    WriteObjects({{"a", "a", "mesh", "flag"}, {"b", "b", "mesh", "flagg"}}, OLD);
    data.Write("a/1.xml", RecordXML("RPG", "MaxHP=\"7\""));
    data.Write("b/1.xml", "<base><desc MaxHP=\"7\"");
    ASSERT_TRUE(database->Load());
    for (const char* name : {"a", "b"}) {
        const auto* record =
            static_cast<const SObjectRPGStats*>(database->GetRPGStats(database->GetDesc(name)));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->MaxHP, 100.0f) << name;
        EXPECT_EQ(record->AIClasses, 15) << name;
    }
}

// Records of two kinds as the weapon and acknowledgement records plug in.
struct STestWeapon : public SObjectBaseRPGStats {
    // The text passed to the base is what GetTypeName answers, and GetRecord finds the record by
    // it.
    STestWeapon() : SObjectBaseRPGStats("Weapon") {}
};
struct STestAck : public SObjectBaseRPGStats {
    STestAck() : SObjectBaseRPGStats("Ack") {}
};

// Each row gives a kind, the folder put before the name and the function that makes the record.
// "gun" is thus read from weapons\gun.xml as a weapon and from gun.xml as an acknowledgement set.
constexpr SRecordKind TEST_KINDS[] = {
    {RPG_STATS_WEAPON, "weapons\\", CreateRecord<STestWeapon>},
    {RPG_STATS_ACK, "", CreateRecord<STestAck>},
};

TEST_F(ObjectsDBTest, AWeaponAndAnAcknowledgementSetOfOneNameAreTwoRecords) {
    WriteObjects({}, OLD);
    data.Write("weapons/gun.xml", RecordXML("RPG", "MaxHP=\"11\""));
    data.Write("gun.xml", RecordXML("RPG", "MaxHP=\"22\""));
    // Both orders are tried, each on a new database, so that neither kind can take the place of
    // the other by being made first.
    for (const int first : {RPG_STATS_WEAPON, RPG_STATS_ACK}) {
        CRefPtr<IObjectsDB> kinds = new CObjectsDB(TEST_KINDS);
        ASSERT_TRUE(kinds->Load());
        // Works as long as the two kinds are numbered 0 and 1.
        const int second = 1 - first;
        const SCommonRPGStats* firstRecord = kinds->GetRPGStatsByKind("gun", first);
        const SCommonRPGStats* secondRecord = kinds->GetRPGStatsByKind("gun", second);
        ASSERT_NE(firstRecord, secondRecord);
        const SCommonRPGStats* weapon = kinds->GetRPGStatsByKind("gun", RPG_STATS_WEAPON);
        const SCommonRPGStats* ack = kinds->GetRPGStatsByKind("gun", RPG_STATS_ACK);
        EXPECT_STREQ(weapon->GetTypeName(), "Weapon");
        EXPECT_STREQ(ack->GetTypeName(), "Ack");
        EXPECT_EQ(static_cast<const STestWeapon*>(weapon)->MaxHP, 11.0f);
        EXPECT_EQ(static_cast<const STestAck*>(ack)->MaxHP, 22.0f);
        EXPECT_STREQ(weapon->GetName(), "gun");
        EXPECT_EQ(static_cast<const STestAck*>(ack)->AIClasses, 15);  // converted
        // The type name is matched without regard to case, so WEAPON and ack find the same records
        // as the calls by kind.
        EXPECT_EQ(kinds->GetRecord("WEAPON", "gun"), weapon);
        EXPECT_EQ(kinds->GetRecord("ack", "gun"), ack);
    }
}

// In contrast to an object's record, a missing file here gives a record of defaults, and that
// record is kept: the second call returns the same pointer. Kind 2 has no row in TEST_KINDS and
// gives null, as does a null name.
TEST_F(ObjectsDBTest, AMissingWeaponFileGivesACachedRecordOfDefaults) {
    WriteObjects({}, OLD);
    CRefPtr<IObjectsDB> kinds = new CObjectsDB(TEST_KINDS);
    ASSERT_TRUE(kinds->Load());
    const SCommonRPGStats* record = kinds->GetRPGStatsByKind("none", RPG_STATS_WEAPON);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<const STestWeapon*>(record)->MaxHP, 100.0f);
    EXPECT_EQ(kinds->GetRPGStatsByKind("none", RPG_STATS_WEAPON), record);
    EXPECT_EQ(kinds->GetRPGStatsByKind("none", 2), nullptr);
    EXPECT_EQ(kinds->GetRPGStatsByKind(nullptr, RPG_STATS_WEAPON), nullptr);
}

// The fixture's CRefPtr keeps the object in memory but does not count as an owner. Once the one
// COwnerPtr lets go, the database is no longer valid and drops its contents, yet calls through the
// remaining reference still work and find nothing.
TEST_F(ObjectsDBTest, LosingTheLastOwnerEmptiesTheDatabase) {
    WriteObjects(BASE_OBJECTS, OLD);
    COwnerPtr<IObjectsDB> owner = database.Get();
    ASSERT_TRUE(database->Load());
    ASSERT_EQ(database->GetNumDescs(), 3);
    owner.Reset();
    EXPECT_EQ(database->IsValid(), 0);
    EXPECT_EQ(database->GetNumDescs(), 0);
    EXPECT_EQ(database->GetDesc("Birch"), nullptr);
}

}  // namespace
