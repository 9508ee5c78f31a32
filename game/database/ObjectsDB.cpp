/*
 * Loads the object descriptions and makes stats records from XML files on demand. Load empties
 * everything, fills the description vector from the cache or the XML, appends the mod descriptions
 * and indexes them by name; lookups find nothing before that. GetRecord sorts a request by its two
 * strings and passes it to a more specific lookup. The record getters search their map first, then
 * create, read, finish and store a record, so that later requests get the same pointer; plain game
 * statistics are the exception and are not stored.
 */
#include "game/database/ObjectsDB.h"

#include <strings.h>

#include <algorithm>

#include "base/KavioBinding.h"
#include "base/Strings.h"
#include "game/database/HashBuckets.h"
#include "game/database/ObjectsCache.h"
#include "game/database/RecordFiles.h"
#include "game/database/gamestats/GameStatsKinds.h"
#include "game/database/stats/CommonRPGStats.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "platform/com/ComError.h"

namespace {

constexpr char OBJECTS_XML[] = "objects.xml";
constexpr char MOD_OBJECTS_XML[] = "modobjects.xml";
constexpr char OBJECTS_ROOT[] = "ObjectDB";

bool EqualNoCase(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

// The descriptions of an XML list; empty when the file is missing. False when
// the file is there but does not parse.
bool ReadDescsXML(IDataStorage* storage, const char* fileName, std::vector<SGDBObjectDesc>& descs) {
    descs.clear();
    CRefPtr<IDataStream> stream = storage->OpenStream(fileName, STREAM_ACCESS_READ);
    if (!stream)
        return true;
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, OBJECTS_ROOT);
    try {
        SerializeDescs(tree, descs);
        return true;
    } catch (const _com_error&) {
        // The error may come after some descriptions were read, and a partial list must not be
        // indexed.
        descs.clear();
        return false;
    }
}

// The kinds GetRecord names, with what they are looked up by.
struct SRecordName {
    const char* pszKind;
    int nKind;
    bool bGameStats;
};

constexpr SRecordName RECORD_NAMES[] = {
    {"Weapon", RPG_STATS_WEAPON, false},     {"Ack", RPG_STATS_ACK, false},
    {"Mission", GAME_STATS_MISSION, true},   {"Chapter", GAME_STATS_CHAPTER, true},
    {"Campaign", GAME_STATS_CAMPAIGN, true}, {"Medal", GAME_STATS_MEDAL, true},
};

}  // namespace

IObjectsDB* CreateObjectsDB() { return new CObjectsDB; }

// The span does not copy the kinds, so the table passed in must outlive the database.
CObjectsDB::CObjectsDB(std::span<const SRecordKind> recordKinds)
    : oRecordKinds(recordKinds),
      mDescIndex(HASH_BUCKETS),
      mObjectRecords(HASH_BUCKETS),
      mKindRecords(HASH_BUCKETS),
      mGameStats(HASH_BUCKETS) {}

const IGDBObject* CObjectsDB::GetRecord(const char* first, const char* second) {
    if (first == nullptr || second == nullptr)
        return nullptr;
    // Tested before the kinds, so the pair "Weapon", "Desc" gives the description named "Weapon",
    // not a weapon record.
    if (EqualNoCase(second, "Desc"))
        return GetDesc(first);
    if (EqualNoCase(first, "AIExpLevel"))
        return oAIPrices.FindExpLevel(second);
    // GAME_STATS_BASIC has no row: its records belong to the caller, while the ones handed out
    // here stay the database's.
    for (const SRecordName& kind : RECORD_NAMES)
        if (EqualNoCase(first, kind.pszKind))
            return kind.bGameStats ? static_cast<const IGDBObject*>(GetGameStats(second, kind.nKind))
                                   : GetRPGStatsByKind(second, kind.nKind);
    return GetRPGStats(GetDesc(second));
}

const SGDBObjectDesc* CObjectsDB::GetDesc(const char* name) {
    if (name == nullptr)
        return nullptr;
    const auto found = mDescIndex.find(name);
    return found != mDescIndex.end() ? found->second : nullptr;
}

// The subtraction is valid only for an element of vDescs, so the pointer must come from this
// database and its current load. GetIndex relies on the null case to give -1 for an unknown name.
int CObjectsDB::GetDescIndex(const SGDBObjectDesc* desc) {
    return desc != nullptr ? static_cast<int>(desc - vDescs.data()) : -1;
}

const SCommonRPGStats* CObjectsDB::GetRPGStats(const SGDBObjectDesc* desc) {
    if (desc == nullptr)
        return nullptr;
    if (const auto found = mObjectRecords.find(desc); found != mObjectRecords.end())
        return found->second.get();
    // A record enters the map only after its references are resolved, so the map alone cannot stop
    // a cycle. If A names B and B names A, the request for A made while resolving B returns null
    // here; B is then stored first and A after it.
    if (mResolving.contains(desc))
        return nullptr;
    SetRecordFloatControl();
    const SRecordClass& recordClass = FindRecordClass(desc->gameType, desc->visualType);
    if (recordClass.pfnCreate == nullptr)
        return nullptr;
    // The path "units\tank" with the suffix "\1.xml" opens "units\tank\1.xml". A missing file is
    // not remembered, so the next request looks for it again.
    CRefPtr<IDataStream> stream = OpenRecordFile(desc->path + recordClass.pszSuffix);
    if (!stream)
        return nullptr;
    std::unique_ptr<SCommonRPGStats> record(recordClass.pfnCreate());
    ReadRecord(stream, recordClass.pszElement, *record);
    record->name = desc->name;
    mResolving.insert(desc);
    record->ResolveReferences(this);
    mResolving.erase(desc);
    record->Validate();
    // Resolving may have made other records and run other code since the first call, and PostLoad
    // must compute under the fixed setting.
    SetRecordFloatControl();
    record->PostLoad();
    SCommonRPGStats* made = mObjectRecords.emplace(desc, std::move(record)).first->second.get();
    made->UpdateCheckSum();
    return made;
}

// Unlike game statistics, names are matched here with their case. The weapon "rifle" is read from
// "weapons\rifle.xml". A record made without its file is stored too, so later requests return the
// same defaults without looking for the file again.
const SCommonRPGStats* CObjectsDB::GetRPGStatsByKind(const char* name, int kind) {
    if (name == nullptr)
        return nullptr;
    KindKey key(kind, name);
    if (const auto found = mKindRecords.find(key); found != mKindRecords.end())
        return found->second.get();
    SetRecordFloatControl();
    const auto recordKind = std::find_if(oRecordKinds.begin(), oRecordKinds.end(),
                                         [kind](const SRecordKind& row) { return row.nKind == kind; });
    if (recordKind == oRecordKinds.end() || recordKind->pfnCreate == nullptr)
        return nullptr;
    std::unique_ptr<SCommonRPGStats> record(recordKind->pfnCreate());
    if (CRefPtr<IDataStream> stream = OpenRecordFile(recordKind->pszPrefix + key.second + ".xml"))
        ReadRecord(stream, "RPG", *record);
    SetRecordFloatControl();
    record->PostLoad();
    record->name = name;
    SCommonRPGStats* made = mKindRecords.emplace(std::move(key), std::move(record)).first->second.get();
    // Every record naming this one folds in the stored value.
    made->UpdateCheckSum();
    return made;
}

SBasicGameStats* CObjectsDB::GetGameStats(const char* name, int kind) {
    if (name == nullptr)
        return nullptr;
    KindKey key(kind, name);
    // The key and the record's name are in lower case, so "Intro" and "intro" share one record,
    // while the file is opened under the name as passed.
    ToLower(key.second);
    if (const auto found = mGameStats.find(key); found != mGameStats.end())
        return found->second.get();
    std::unique_ptr<SBasicGameStats> record(NewGameStats(kind));
    CRefPtr<IDataStream> stream = record ? OpenRecordFile(std::string(name) + ".xml") : nullptr;
    if (!stream)
        return nullptr;
    ReadRecord(stream, "RPG", *record);
    record->ResolveReferences(this);
    record->name = key.second;
    // Returned before the map is touched, so the lookup above cannot find a plain record and each
    // call reads the file again.
    if (kind == GAME_STATS_BASIC)
        return record.release();
    return mGameStats.emplace(std::move(key), std::move(record)).first->second.get();
}

// The old contents go first, so a false result leaves the database empty. Pointers handed out
// earlier are invalid either way.
bool CObjectsDB::Load() {
    Clear();
    IDataStorage* storage = MainDataStorage();
    if (storage == nullptr)
        return false;
    // Zeroed so that a file the storage reports nothing about has size 0; an empty file counts as
    // missing too.
    SStorageElementStats xmlStats = {}, cacheStats = {};
    storage->GetStreamStats(OBJECTS_XML, &xmlStats);
    storage->GetStreamStats(OBJECTS_CACHE, &cacheStats);
    if (xmlStats.nSize == 0 && cacheStats.nSize == 0)
        return false;
    LoadBaseDescs(storage, xmlStats, cacheStats);
    std::vector<SGDBObjectDesc> modDescs;
    // The result is not needed: a missing or unparsable mod list comes back empty, and the base
    // descriptions stand alone.
    ReadDescsXML(storage, MOD_OBJECTS_XML, modDescs);
    IndexDescs(modDescs);
    oAIPrices.Load();
    return true;
}

void CObjectsDB::LoadBaseDescs(IDataStorage* storage, const SStorageElementStats& xmlStats,
                               const SStorageElementStats& cacheStats) {
    if (xmlStats.nSize > 0 && cacheStats.nSize > 0) {
        CRefPtr<IDataStream> cache = storage->OpenStream(OBJECTS_CACHE, STREAM_ACCESS_READ);
        if (cache) {
            CRefPtr<IStructureSaver> saver =
                GetKavioBinding().pSLS->CreateStructureSaver(cache, SSM_READ, nullptr);
            // A rejected cache leaves vDescs empty, as Load cleared it, and control falls through
            // to the XML.
            if (ReadObjectsCache(saver, xmlStats.mtime, vDescs))
                return;
        }
    }
    // A list that did not parse makes no cache: the next start tries the XML again.
    if (ReadDescsXML(storage, OBJECTS_XML, vDescs))
        WriteObjectsCache(storage, xmlStats.mtime, vDescs);
}

void CObjectsDB::IndexDescs(const std::vector<SGDBObjectDesc>& modDescs) {
    // Room for all at once: the descriptions' addresses never change afterwards.
    vDescs.reserve(vDescs.size() + modDescs.size());
    // emplace does not replace an entry, so a later description with a repeated name stays
    // reachable by index but not by name. Lower-casing happens after the cache was written, which
    // therefore keeps the paths as the XML has them.
    for (SGDBObjectDesc& desc : vDescs) {
        ToLower(desc.path);
        mDescIndex.emplace(desc.name, &desc);
    }
    for (const SGDBObjectDesc& desc : modDescs) {
        // Also skips a name repeated within the mod list, as each added description is indexed at
        // once.
        if (mDescIndex.contains(desc.name))
            continue;
        SGDBObjectDesc& added = vDescs.emplace_back(desc);
        ToLower(added.path);
        mDescIndex.emplace(added.name, &added);
    }
}

// Records must go together with the descriptions: a new load may reuse the same addresses, and a
// leftover entry would then answer for a different object.
void CObjectsDB::Clear() {
    mObjectRecords.clear();
    mKindRecords.clear();
    mGameStats.clear();
    oAIPrices.Clear();
    mDescIndex.clear();
    vDescs.clear();
}
