#pragma once
// The game database: the one place where the program and the outside game
// modules look up what an object is. It holds the object descriptions read
// from "objects.xml" (or its binary cache "objects.gdb") and extended by
// "modobjects.xml", and makes the records of objects, weapons,
// acknowledgement sets and game statistics on their first request, once.
// Records are owned by the database; pointers to descriptions and records
// stay valid until the next Load. Start-up publishes it as singleton 1.

#include "base/RefCount.h"

class IGDBObject;
struct SAIExpLevel;
struct SBasicGameStats;
struct SCommonRPGStats;
struct SGDBObjectDesc;

constexpr int SINGLETON_OBJECTS_DB = 1;

// Kinds of GetRPGStatsByKind.
enum RPG_STATS_KIND {
    RPG_STATS_WEAPON = 0,
    RPG_STATS_ACK = 1,
};

// Kinds of GetGameStats.
enum GAME_STATS_KIND {
    GAME_STATS_MISSION = 0,
    GAME_STATS_CHAPTER = 1,
    GAME_STATS_CAMPAIGN = 2,
    GAME_STATS_MEDAL = 3,
    GAME_STATS_BASIC = 4,
};

// What a structure saver hands to the objects it loads.
class IGDB : public IRefCount {
protected:
    ~IGDB() = default;
};

class IObjectsDB : public IGDB {
public:
    // With `second` "Desc" the description named `first`; otherwise `first`
    // names the kind ("Weapon", "Ack", "Mission", "Chapter", "Campaign",
    // "Medal", "AIExpLevel", compared without regard to case) and `second`
    // the record (for "AIExpLevel" a unit-class name), and
    // any other kind gives the object record of the description `second`.
    // Null when there is none.
    virtual const IGDBObject* GetRecord(const char* first, const char* second) = 0;
    // The first description with exactly this name, or null.
    virtual const SGDBObjectDesc* GetDesc(const char* name) = 0;
    // No range check: 0 <= index < GetNumDescs().
    virtual const SGDBObjectDesc* GetDescByIndex(int index) = 0;
    virtual int GetIndex(const char* name) = 0;
    // -1 for null.
    virtual int GetDescIndex(const SGDBObjectDesc* desc) = 0;
    virtual int GetNumDescs() = 0;
    virtual const SGDBObjectDesc* GetAllDescs() = 0;
    // The object's stats record, made on first use; null when its file is
    // missing or its kind has no record.
    virtual const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc* desc) = 0;
    // A weapon or acknowledgement record (RPG_STATS_KIND), made on first use
    // with its defaults when its file is missing; null for another kind.
    virtual const SCommonRPGStats* GetRPGStatsByKind(const char* name, int kind) = 0;
    // A game statistics record (GAME_STATS_KIND) by its name in any case;
    // null when its file is missing or for another kind. A plain record (GAME_STATS_BASIC) is made
    // anew on every call and belongs to the caller; the others stay the
    // database's.
    virtual SBasicGameStats* GetGameStats(const char* name, int kind) = 0;
    // The experience levels of a unit-class code, or the default levels (one
    // level of experience 0, every bonus 1) when there are none; never null.
    virtual const SAIExpLevel* GetExpLevel(int code) = 0;
    // Reads the descriptions anew, dropping every record; false only when
    // neither "objects.xml" nor "objects.gdb" exists.
    virtual bool Load() = 0;

protected:
    ~IObjectsDB() = default;
};

// A new, empty database (count 0).
IObjectsDB* CreateObjectsDB();
