#pragma once
// Game databases for tests: one that holds nothing, for doubles to build on,
// and one that holds only game statistics records, made by the test and
// found as the database finds them: by kind, and by name in any case. The
// latter starts with what the mission screens show: the mission
// MISSION_NAME with three objectives and the medal MEDAL_NAME, whose text
// and picture names are given here for the test's text and texture
// managers. It notes every lookup, so that a test sees the kind asked for.

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/RefCount.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/database/gamestats/MissionStats.h"
#include "tests/support/NullObjectsDB.h"

class CFakeGameDatabase : public CNullObjectsDB {
public:
    static constexpr const char* MISSION_NAME = "m1";
    static constexpr int OBJECTIVE_COUNT = 3;
    static constexpr const char* MEDAL_NAME = "medals\\1\\1";
    static constexpr const char* MEDAL_TEXT = "textes\\medals\\1";
    static constexpr const char* MEDAL_TEXTURE = "medals\\1";
    // 60 x 40 points showing the top-left 3/4 x 5/8 of the picture.
    static constexpr SFloatRect MEDAL_IMAGE_RECT = {60, 40, 0.75f, 0.625f};

    struct SLookup {
        std::string name;
        int kind;
    };

    // The text names of objective i: its header and its description.
    static std::string ObjectiveHeader(int i) { return "textes\\objectives\\m1\\header" + std::to_string(i); }
    static std::string ObjectiveText(int i) { return "textes\\objectives\\m1\\text" + std::to_string(i); }

    CFakeGameDatabase() {
        auto* mission = Add<SMissionStats>(GAME_STATS_MISSION, MISSION_NAME);
        for (int i = 0; i < OBJECTIVE_COUNT; ++i) {
            SMissionStats::SObjective objective;
            objective.Header = ObjectiveHeader(i);
            objective.DescriptionText = ObjectiveText(i);
            objective.PosOnMap = {10.0f * static_cast<float>(i + 1), 20.0f * static_cast<float>(i + 1)};
            objective.AnchorScriptID = 100 + i;
            mission->Objectives.push_back(objective);
        }
        auto* medal = Add<SMedalStats>(GAME_STATS_MEDAL, MEDAL_NAME);
        medal->HeaderText = MEDAL_TEXT;
        medal->Texture = MEDAL_TEXTURE;
        medal->ImageRect = MEDAL_IMAGE_RECT;
        medal->PicturePos = {5, 6};
        medal->TextPos = {7, 8};
    }

    // The records the database starts with; null once removed.
    SMissionStats* Mission() { return Find<SMissionStats>(GAME_STATS_MISSION, MISSION_NAME); }
    SMedalStats* Medal() { return Find<SMedalStats>(GAME_STATS_MEDAL, MEDAL_NAME); }

    // A new record of that kind and name, in place of any it held.
    template <class T>
    T* Add(int kind, const std::string& name) {
        auto made = std::make_unique<T>();
        T* added = made.get();
        added->name = Lower(name);
        mStats[{kind, Lower(name)}] = std::move(made);
        return added;
    }
    void Remove(int kind, const std::string& name) { mStats.erase({kind, Lower(name)}); }

    SBasicGameStats* GetGameStats(const char* name, int kind) override {
        if (name == nullptr)
            return nullptr;
        vLookups.push_back({name, kind});
        const auto found = mStats.find({kind, Lower(name)});
        return found != mStats.end() ? found->second.get() : nullptr;
    }

    std::vector<SLookup> vLookups;

private:
    static std::string Lower(std::string text) {
        for (char& each : text)
            each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
        return text;
    }
    template <class T>
    T* Find(int kind, const char* name) {
        const auto found = mStats.find({kind, Lower(name)});
        return found != mStats.end() ? static_cast<T*>(found->second.get()) : nullptr;
    }

    std::map<std::pair<int, std::string>, std::unique_ptr<SBasicGameStats>> mStats;
};
