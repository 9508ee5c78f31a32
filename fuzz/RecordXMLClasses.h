#pragma once
// The record classes of the game database that the record-XML fuzz target
// reads, one for each value of an input's first byte, with the file and the
// element the database reads each from. Beside the record it reads, the
// target's data holds the records the seeds refer to by name: a weapon, an
// acknowledgement set, a soldier, a mission and a chapter, all written by
// the records' own SerializeTree as the seed program writes its records.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/ObjectKinds.h"
#include "game/database/RecordClasses.h"
#include "game/database/gamestats/CampaignStats.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/gamestats/GameStatsKinds.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "game/database/stats/AckRPGStats.h"
#include "game/database/stats/BuildingRPGStats.h"
#include "game/database/stats/WeaponRPGStats.h"
#include "game/database/terrain/BridgeRPGStats.h"
#include "game/database/terrain/EntrenchmentRPGStats.h"
#include "game/database/terrain/FenceRPGStats.h"
#include "game/database/terrain/MineRPGStats.h"
#include "game/database/terrain/SoundRPGStats.h"
#include "game/database/units/InfantryRPGStats.h"
#include "game/database/units/MechUnitRPGStats.h"
#include "game/database/units/SquadRPGStats.h"
#include "kavio/IDataTree.h"
#include "tests/support/TreeTestSupport.h"

// How the database finds a record: by its object's description, by its kind
// and name, or as game statistics by name.
enum class ERecordLookup { DESCRIBED, BY_KIND, GAME_STATS };

struct SRecordXMLClass {
    const char* name;  // the description's or the record's
    ERecordLookup lookup;
    int32_t gameType = GAME_TYPE_UNKNOWN;  // DESCRIBED
    int32_t visualType = VISUAL_TYPE_UNKNOWN;
    int kind = 0;  // RPG_STATS_KIND or GAME_STATS_KIND
};

inline std::span<const SRecordXMLClass> RecordXMLClasses() {
    using enum ERecordLookup;
    static const SRecordXMLClass CLASSES[] = {
        {"fuzzed_object", DESCRIBED, GAME_TYPE_OBJECT, VISUAL_TYPE_MESH},
        {"fuzzed_building", DESCRIBED, GAME_TYPE_BUILDING, VISUAL_TYPE_MESH},
        {"fuzzed_entrenchment", DESCRIBED, GAME_TYPE_ENTRENCHMENT, VISUAL_TYPE_MESH},
        {"fuzzed_bridge", DESCRIBED, GAME_TYPE_BRIDGE, VISUAL_TYPE_MESH},
        {"fuzzed_mine", DESCRIBED, GAME_TYPE_MINE, VISUAL_TYPE_MESH},
        {"fuzzed_fence", DESCRIBED, GAME_TYPE_FENCE, VISUAL_TYPE_MESH},
        {"fuzzed_squad", DESCRIBED, GAME_TYPE_SQUAD, VISUAL_TYPE_SPRITE},
        {"fuzzed_sound", DESCRIBED, GAME_TYPE_SOUND, VISUAL_TYPE_NONVISUAL},
        {"fuzzed_tank", DESCRIBED, GAME_TYPE_UNIT, VISUAL_TYPE_MESH},
        {"fuzzed_soldier", DESCRIBED, GAME_TYPE_UNIT, VISUAL_TYPE_SPRITE},
        {"fuzzed_weapon", BY_KIND, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, RPG_STATS_WEAPON},
        {"fuzzed_acks", BY_KIND, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, RPG_STATS_ACK},
        {"fuzzed_mission", GAME_STATS, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, GAME_STATS_MISSION},
        {"fuzzed_chapter", GAME_STATS, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, GAME_STATS_CHAPTER},
        {"fuzzed_campaign", GAME_STATS, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, GAME_STATS_CAMPAIGN},
        {"fuzzed_medal", GAME_STATS, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, GAME_STATS_MEDAL},
        {"fuzzed_stats", GAME_STATS, GAME_TYPE_UNKNOWN, VISUAL_TYPE_UNKNOWN, GAME_STATS_BASIC},
    };
    return CLASSES;
}

// The class of the table that reads the record of that name.
inline const SRecordXMLClass& RecordXMLClass(const std::string& name) {
    for (const SRecordXMLClass& recordClass : RecordXMLClasses())
        if (name == recordClass.name)
            return recordClass;
    return RecordXMLClasses().front();
}

// The records the seeds refer to, each of a class of the table.
constexpr char REFERENCED_WEAPON[] = "cannon";
constexpr char REFERENCED_ACKS[] = "tank_acks";
constexpr char REFERENCED_SOLDIER[] = "rifleman";
constexpr char REFERENCED_MISSION[] = "missions\\m1";
constexpr char REFERENCED_CHAPTER[] = "chapters\\c1";

// The folder of a description's files: the database looks them up in lower case.
inline std::string RecordXMLDescPath(const std::string& name) { return "units\\" + name; }

inline const SRecordKind* FindRecordKind(int kind) {
    for (const SRecordKind& row : StandardRecordKinds())
        if (row.nKind == kind)
            return &row;
    return nullptr;
}

// The file the database reads the class's record of this name from.
inline std::string RecordXMLFile(const SRecordXMLClass& recordClass, const std::string& name) {
    switch (recordClass.lookup) {
        case ERecordLookup::DESCRIBED:
            return RecordXMLDescPath(name) +
                   FindRecordClass(recordClass.gameType, recordClass.visualType).pszSuffix;
        case ERecordLookup::BY_KIND:
            return FindRecordKind(recordClass.kind)->pszPrefix + name + ".xml";
        case ERecordLookup::GAME_STATS:
            break;
    }
    return name + ".xml";
}

inline const char* RecordXMLElement(const SRecordXMLClass& recordClass) {
    return recordClass.lookup == ERecordLookup::DESCRIBED
               ? FindRecordClass(recordClass.gameType, recordClass.visualType).pszElement
               : "RPG";
}

inline SGDBObjectDesc RecordXMLDesc(const SRecordXMLClass& recordClass, const std::string& name) {
    SGDBObjectDesc desc;
    desc.name = name;
    desc.path = RecordXMLDescPath(name);
    desc.gameType = recordClass.gameType;
    desc.visualType = recordClass.visualType;
    return desc;
}

// "objects.xml": the description of every described class and of the soldier.
inline std::string RecordXMLObjects() {
    std::vector<SGDBObjectDesc> descs;
    for (const SRecordXMLClass& recordClass : RecordXMLClasses()) {
        if (recordClass.lookup == ERecordLookup::DESCRIBED)
            descs.push_back(RecordXMLDesc(recordClass, recordClass.name));
    }
    descs.push_back(RecordXMLDesc(RecordXMLClass("fuzzed_soldier"), REFERENCED_SOLDIER));
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(stream, DTM_WRITE, "ObjectDB");
        SerializeDescs(tree, descs);
    }
    return StreamText(stream);
}

// Gives the record names to refer to and entries of each list, so that a
// seed reaches the database's lookups and the loops over its lists.
inline void AddReferences(SCommonRPGStats* record) {
    if (auto* unit = dynamic_cast<SUnitBaseRPGStats*>(record))
        unit->AcksRefs = {REFERENCED_ACKS, REFERENCED_ACKS};
    if (auto* tank = dynamic_cast<SMechUnitRPGStats*>(record)) {
        tank->Guns.resize(2);
        tank->Guns[0].Weapon = REFERENCED_WEAPON;
        tank->Guns[1].Weapon = REFERENCED_WEAPON;
        tank->Guns[1].Priority = 2;
    } else if (auto* soldier = dynamic_cast<SInfantryRPGStats*>(record)) {
        soldier->Guns[0].Weapon = REFERENCED_WEAPON;
    } else if (auto* building = dynamic_cast<SBuildingRPGStats*>(record)) {
        building->FireSlots.resize(2);
        building->FireSlots[0].gun.Weapon = REFERENCED_WEAPON;
    } else if (auto* mine = dynamic_cast<SMineRPGStats*>(record)) {
        mine->Weapon = REFERENCED_WEAPON;
    } else if (auto* squad = dynamic_cast<SSquadRPGStats*>(record)) {
        // A squad naming a squad as a soldier finds no record for it.
        squad->Members = {REFERENCED_SOLDIER, REFERENCED_SOLDIER, "fuzzed_squad"};
        squad->Formations.resize(1);
        squad->Formations[0].Order.resize(2);
        for (SSquadRPGStats::SPlace& place : squad->Formations[0].Order)
            place.Soldier = REFERENCED_SOLDIER;
    } else if (auto* weapon = dynamic_cast<SWeaponRPGStats*>(record)) {
        weapon->Shells.resize(2);
        weapon->Shells[1].Craters = {"crater1", "crater2"};
    } else if (auto* bridge = dynamic_cast<SBridgeRPGStats*>(record)) {
        bridge->Segments.resize(2);
        bridge->layouts[0].Spans.resize(2);
        bridge->layouts[0].Begins = {0};
        bridge->layouts[0].Lines = {1};
        bridge->FirePoints.resize(1);
    } else if (auto* fence = dynamic_cast<SFenceRPGStats*>(record)) {
        fence->Stats.resize(2);
        fence->Dirs.resize(2);
    } else if (auto* trench = dynamic_cast<SEntrenchmentRPGStats*>(record)) {
        trench->Segments.resize(2);
    } else if (auto* sound = dynamic_cast<SSoundRPGStats*>(record)) {
        sound->Sounds.resize(2);
        sound->Sounds[0].SoundPath = "sounds\\wind";
    } else if (auto* acks = dynamic_cast<SAckRPGStats*>(record)) {
        acks->Types = {{1, {{"ack_yes", 50.0f}, {"ack_go", 50.0f}}}, {3, {{"ack_dead", 100.0f}}}};
    }
}

inline void AddReferences(SBasicGameStats* record) {
    if (auto* mission = dynamic_cast<SMissionStats*>(record)) {
        mission->TemplateMap = "templates\\t1";
        mission->Objectives.resize(2);
        mission->CombatMusics = {"music\\combat"};
    } else if (auto* chapter = dynamic_cast<SChapterStats*>(record)) {
        chapter->Missions.resize(2);
        chapter->Missions[0].Mission = REFERENCED_MISSION;
        chapter->Missions[1].Mission = REFERENCED_MISSION;
        chapter->Missions[1].AllBonuses = {"bonus1"};
    } else if (auto* campaign = dynamic_cast<SCampaignStats*>(record)) {
        campaign->AllChapters.resize(1);
        campaign->AllChapters[0].Chapter = REFERENCED_CHAPTER;
        campaign->Templates = {"templates\\t1"};
    }
}

// A record of the class as its file holds it, with its defaults or with the
// references and list entries above.
inline std::string RecordXMLText(const SRecordXMLClass& recordClass, bool referring) {
    const char* element = RecordXMLElement(recordClass);
    return WriteTree([&](IDataTree* tree) {
        tree->StartChunk(element);
        if (recordClass.lookup == ERecordLookup::GAME_STATS) {
            std::unique_ptr<SBasicGameStats> record(NewGameStats(recordClass.kind));
            if (referring)
                AddReferences(record.get());
            record->SerializeTree(tree);
        } else {
            const RecordCreator create =
                recordClass.lookup == ERecordLookup::DESCRIBED
                    ? FindRecordClass(recordClass.gameType, recordClass.visualType).pfnCreate
                    : FindRecordKind(recordClass.kind)->pfnCreate;
            std::unique_ptr<SCommonRPGStats> record(create());
            if (referring)
                AddReferences(record.get());
            record->SerializeTree(tree);
        }
        tree->FinishChunk();
    });
}

// The referenced records as the files that hold them.
inline std::vector<std::pair<std::string, std::string>> ReferencedRecordFiles() {
    const std::pair<const char*, const char*> REFERENCED[] = {
        {"fuzzed_weapon", REFERENCED_WEAPON},   {"fuzzed_acks", REFERENCED_ACKS},
        {"fuzzed_soldier", REFERENCED_SOLDIER}, {"fuzzed_mission", REFERENCED_MISSION},
        {"fuzzed_chapter", REFERENCED_CHAPTER},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [className, name] : REFERENCED) {
        const SRecordXMLClass& recordClass = RecordXMLClass(className);
        files.emplace_back(RecordXMLFile(recordClass, name), RecordXMLText(recordClass, true));
    }
    return files;
}
