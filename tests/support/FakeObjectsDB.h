#pragma once
// An objects database holding only the descriptions and records a test
// makes: found by exact name, with the record of each description, and game
// descriptions (missions, chapters, ...) found by kind and exact name.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/database/GDBObjectDesc.h"
#include "game/database/gamestats/BasicGameStats.h"
#include "game/database/stats/CommonRPGStats.h"
#include "tests/support/NullObjectsDB.h"

class CFakeObjectsDB : public CNullObjectsDB {
public:
    // A description of that name, game type and path, with `record` (may be
    // null) as its record.
    void Add(const std::string& name, int32_t gameType, std::unique_ptr<SCommonRPGStats> record,
             const std::string& path = "") {
        SEntry& entry = mEntries[name];
        entry.desc.name = name;
        entry.desc.gameType = gameType;
        entry.desc.path = path;
        entry.record = std::move(record);
    }

    // A game description of that kind and name, in place of any it held.
    void AddGameStats(int kind, const std::string& name, std::unique_ptr<SBasicGameStats> stats) {
        mGameStats[{kind, name}] = std::move(stats);
    }

    const SGDBObjectDesc* GetDesc(const char* name) override {
        const auto found = mEntries.find(name);
        return found != mEntries.end() ? &found->second.desc : nullptr;
    }
    const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc* desc) override {
        if (desc == nullptr)
            return nullptr;
        const auto found = mEntries.find(desc->name);
        return found != mEntries.end() ? found->second.record.get() : nullptr;
    }
    SBasicGameStats* GetGameStats(const char* name, int kind) override {
        if (name == nullptr)
            return nullptr;
        const auto found = mGameStats.find({kind, name});
        return found != mGameStats.end() ? found->second.get() : nullptr;
    }

private:
    struct SEntry {
        SGDBObjectDesc desc;
        std::unique_ptr<SCommonRPGStats> record;
    };
    std::map<std::string, SEntry> mEntries;
    std::map<std::pair<int, std::string>, std::unique_ptr<SBasicGameStats>> mGameStats;
};
