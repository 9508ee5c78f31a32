#pragma once
// What a campaign kept of each player's missions, as a tree owned from the
// top: a campaign holds its chapters, a chapter its missions. Every level
// answers the same questions: a mission from its own 24 counters and its
// unit-change records, a chapter by summing over its won missions (result 0),
// a campaign over all its chapters. Record indices of a chapter or a campaign
// run over the children in order. The tracker fills the tree as missions end;
// the scripts and the screens read it; it is saved with the player records.
//
// Counters and records are indexed by scripts and data: an index that no
// counter or record holds reads as 0 or as the empty string, and a write to
// it changes nothing.

#include <string>

#include "base/RefCount.h"

// Counters of a mission: 0 to 23.
constexpr int NUM_MISSION_COUNTERS = 24;
// The objectives of a mission and how many of them were completed.
constexpr int COUNTER_OBJECTIVES = 22;
constexpr int COUNTER_OBJECTIVES_COMPLETED = 18;

// The result of a mission that has not ended, and of a won one.
constexpr int MISSION_RESULT_RUNNING = -1;
constexpr int MISSION_RESULT_WON = 0;

class IScenarioStatistics : public IRefCount {
public:
    virtual const std::string& GetName() = 0;
    // Counter `index`, or its sum over the counted missions.
    virtual int GetValue(int index) = 0;
    virtual int GetNumRecords() = 0;
    // A unit-change record's display-name key before the change, the key
    // after it and the unit's record name in the game database.
    virtual const std::string& GetRecordOldName(int index) = 0;
    virtual const std::string& GetRecordNewName(int index) = 0;
    virtual const std::string& GetRecordUnitName(int index) = 0;

protected:
    ~IScenarioStatistics() = default;
};

class IMissionStatistics : public IScenarioStatistics {
public:
    virtual void AddValue(int index, int delta) = 0;
    virtual void SetValue(int index, int value) = 0;
    // MISSION_RESULT_RUNNING, MISSION_RESULT_WON or any other value for a
    // mission that was not won.
    virtual int GetResult() = 0;

protected:
    ~IMissionStatistics() = default;
};

class IChapterStatistics : public IScenarioStatistics {
public:
    virtual int GetNumChildren() = 0;
    // Missions in the order added, without a reference for the caller; null
    // for an index outside them.
    virtual IMissionStatistics* GetChild(int index) = 0;

protected:
    ~IChapterStatistics() = default;
};

class ICampaignStatistics : public IScenarioStatistics {
public:
    // The type the campaign was started with.
    virtual int GetCampaignType() = 0;
    virtual int GetNumChildren() = 0;
    // Chapters in the order added, without a reference for the caller; null
    // for an index outside them.
    virtual IChapterStatistics* GetChild(int index) = 0;

protected:
    ~ICampaignStatistics() = default;
};
