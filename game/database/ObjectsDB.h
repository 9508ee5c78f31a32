#pragma once
// The game database behind IObjectsDB. Descriptions live in one vector that
// never moves between two loads, so their addresses are handed out and key
// the object records. Weapon and acknowledgement records, and game
// statistics, are keyed by kind and name: one name may stand for a record of
// each kind, and a lookup never answers with a record of another kind.

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/RefCount.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/RecordClasses.h"
#include "game/database/units/AIPriceTables.h"

class IDataStorage;
struct SStorageElementStats;

// A record's kind and name.
using KindKey = std::pair<int, std::string>;

struct SKindKeyHash {
    size_t operator()(const KindKey& key) const {
        return std::hash<std::string>()(key.second) * 31 + static_cast<size_t>(key.first);
    }
};

class CObjectsDB : public CTRefCount<IObjectsDB> {
public:
    // `recordKinds`: the kinds GetRPGStatsByKind makes.
    explicit CObjectsDB(std::span<const SRecordKind> recordKinds = StandardRecordKinds());

    const IGDBObject* GetRecord(const char* first, const char* second) override;
    const SGDBObjectDesc* GetDesc(const char* name) override;
    const SGDBObjectDesc* GetDescByIndex(int index) override { return &vDescs[static_cast<size_t>(index)]; }
    int GetIndex(const char* name) override { return GetDescIndex(GetDesc(name)); }
    int GetDescIndex(const SGDBObjectDesc* desc) override;
    int GetNumDescs() override { return static_cast<int>(vDescs.size()); }
    const SGDBObjectDesc* GetAllDescs() override { return vDescs.data(); }
    const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc* desc) override;
    const SCommonRPGStats* GetRPGStatsByKind(const char* name, int kind) override;
    SBasicGameStats* GetGameStats(const char* name, int kind) override;
    const SAIExpLevel* GetExpLevel(int code) override { return oAIPrices.GetExpLevel(code); }
    bool Load() override;

    const char* GetDBName() const { return "ObjectsDB"; }
    const char* GetGameName() const { return "Game"; }

protected:
    void ClearContents() override { Clear(); }

private:
    // Drops every description and record.
    void Clear();
    // The descriptions of "objects.xml", from the cache when it holds the
    // stamp of "objects.xml" and is whole; otherwise from the XML, which is
    // then cached. A cache that cannot be opened counts as stale.
    void LoadBaseDescs(IDataStorage* storage, const SStorageElementStats& xmlStats,
                       const SStorageElementStats& cacheStats);
    // Indexes the descriptions by name, the first of a name winning, then
    // appends those of "modobjects.xml" whose names are new. Paths are
    // lower-cased on the way.
    void IndexDescs(const std::vector<SGDBObjectDesc>& modDescs);

    std::span<const SRecordKind> oRecordKinds;
    std::vector<SGDBObjectDesc> vDescs;
    std::unordered_map<std::string, const SGDBObjectDesc*> mDescIndex;
    std::unordered_map<const SGDBObjectDesc*, std::unique_ptr<SCommonRPGStats>> mObjectRecords;
    // Records whose references are being resolved: one that names itself,
    // directly or through others, finds nothing instead of recursing.
    std::unordered_set<const SGDBObjectDesc*> mResolving;
    std::unordered_map<KindKey, std::unique_ptr<SCommonRPGStats>, SKindKeyHash> mKindRecords;
    std::unordered_map<KindKey, std::unique_ptr<SBasicGameStats>, SKindKeyHash> mGameStats;
    CAIPriceTables oAIPrices;
};
