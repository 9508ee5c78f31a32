#pragma once
// What the scenario record tests share: an object factory that knows the
// scenario records and the two kinds of text, a round trip of one record
// through a saved stream, the lines of a console channel, and a game
// database that knows unit types by their experience levels, and chapters.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/StringFormat.h"
#include "game/database/GDBObjectDesc.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/units/AIExpLevel.h"
#include "game/database/units/InfantryRPGStats.h"
#include "game/scenario/CampaignStatistics.h"
#include "game/scenario/ChapterStatistics.h"
#include "game/scenario/MissionStatistics.h"
#include "game/scenario/PlayerScenarioInfo.h"
#include "game/scenario/ScenarioUnit.h"
#include "game/scenario/SerialForms.h"
#include "game/shell/text/TextDialog.h"
#include "game/shell/text/TextString.h"
#include "kavio/IConsoleBuffer.h"
#include "tests/support/NullObjectsDB.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"

inline IObjectFactory* ScenarioFactory() {
    static CBasicObjectFactory* factory = [] {
        auto* made = new CBasicObjectFactory;
        made->RegisterType<CScenarioUnit>(CLASS_ID_SCENARIO_UNIT);
        made->RegisterType<CPlayerScenarioInfo>(CLASS_ID_PLAYER_SCENARIO_INFO);
        made->RegisterType<CCampaignStatistics>(CLASS_ID_CAMPAIGN_STATISTICS);
        made->RegisterType<CChapterStatistics>(CLASS_ID_CHAPTER_STATISTICS);
        made->RegisterType<CMissionStatistics>(CLASS_ID_MISSION_STATISTICS);
        made->RegisterType<CTextString>(CLASS_ID_TEXT_STRING);
        made->RegisterType<CTextDialog>(CLASS_ID_TEXT_DIALOG);
        return made;
    }();
    return factory;
}

// Every line of a console channel, taken from it, as "text #AARRGGBB".
inline std::vector<std::string> ConsoleLines(IConsoleBuffer* console, int channel) {
    std::vector<std::string> lines;
    uint32_t color = 0;
    while (const char* line = console->Read(channel, &color))
        lines.push_back(std::string(line) + FormatString(" #%08X", color));
    return lines;
}

// The record written as a saved object and read back as a new one.
template <class T>
CRefPtr<T> RoundTrip(T* object) {
    CRefPtr<T> held = object;
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeObjectRef(saver, 1, held); }, ScenarioFactory());
    CRefPtr<T> loaded;
    SerializeObjectRef(Open(bytes, ScenarioFactory()), 1, loaded);
    return loaded;
}

// The record's own chunks written by `write`, then read into `record`.
template <class T, class F>
void LoadWritten(T* record, F write) {
    const Bytes bytes = Save(write, ScenarioFactory());
    record->Serialize(Open(bytes, ScenarioFactory()));
}

// The unit class of riflemen.
constexpr int RIFLEMAN_CLASS = 0x10001;

// A game database of infantry types, each of a unit class with experience
// levels, and of chapters. Other types are not units.
class CUnitTypes : public CNullObjectsDB {
public:
    // A unit type of the class `code`, whose levels begin at `starts`; with
    // no starts the class has the database's default levels.
    void AddType(const std::string& type, int code, const std::vector<int>& starts) {
        SType& entry = mTypes[type];
        entry.desc.name = type;
        entry.record = std::make_unique<SInfantryRPGStats>();
        entry.record->AIClass = code;
        if (starts.empty())
            return;
        SAIExpLevel& levels = mLevels[code];
        levels.Levels.clear();
        for (const int start : starts) {
            levels.Levels.emplace_back();
            levels.Levels.back().Exp = start;
        }
    }
    // A type whose description has no unit record.
    void AddOtherType(const std::string& type) { mTypes[type].desc.name = type; }
    // A chapter description naming its script.
    void AddChapter(const std::string& chapter, const std::string& script) {
        mChapters[chapter].Script = script;
    }

    const SGDBObjectDesc* GetDesc(const char* name) override {
        const auto found = mTypes.find(name);
        return found != mTypes.end() ? &found->second.desc : nullptr;
    }
    const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc* desc) override {
        const auto found = mTypes.find(desc->name);
        return found != mTypes.end() ? found->second.record.get() : nullptr;
    }
    SBasicGameStats* GetGameStats(const char* name, int kind) override {
        const auto found = mChapters.find(name);
        return kind == GAME_STATS_CHAPTER && found != mChapters.end() ? &found->second : nullptr;
    }
    // As the database, the default levels for a class without its own.
    const SAIExpLevel* GetExpLevel(int code) override {
        const auto found = mLevels.find(code);
        return found != mLevels.end() ? &found->second : &oDefault;
    }

private:
    struct SType {
        SGDBObjectDesc desc;
        std::unique_ptr<SInfantryRPGStats> record;
    };

    std::map<std::string, SType> mTypes;
    std::map<int, SAIExpLevel> mLevels;
    std::map<std::string, SChapterStats> mChapters;
    SAIExpLevel oDefault;
};
