#pragma once
// The statistics of one played mission: 24 counters, the result and the
// units that changed their display names. The tracker creates one per player
// when a mission starts, fills the counters and appends the records when it
// ends; the player record sets the result.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IScenarioStatistics.h"

constexpr int CLASS_ID_MISSION_STATISTICS = 0x1001006C;

class CMissionStatistics : public CTRefCount<IMissionStatistics> {
public:
    CMissionStatistics();
    ~CMissionStatistics() override;

    const std::string& GetName() override { return sName; }
    int GetValue(int index) override;
    int GetNumRecords() override;
    const std::string& GetRecordOldName(int index) override;
    const std::string& GetRecordNewName(int index) override;
    const std::string& GetRecordUnitName(int index) override;
    void AddValue(int index, int delta) override;
    void SetValue(int index, int value) override;
    int GetResult() override { return nResult; }
    // Chunks 1 the name, 2 the counters, 3 the result, 4 the records.
    // Loading makes the counters 24 long and never leaves fewer objectives
    // than completed ones.
    int Serialize(IStructureSaver* saver) override;

    void SetName(const std::string& name) { sName = name; }
    void SetResult(int result) { nResult = result; }
    void AddRecord(const std::string& oldName, const std::string& newName, const std::string& unitName);

protected:
    void ClearContents() override;

private:
    struct SUnitChange {
        std::string oldName;
        std::string newName;
        std::string unitName;

        void Serialize(IStructureSaver* saver);
    };

    const SUnitChange* FindRecord(int index) const;

    std::string sName;
    std::vector<int> vValues;
    int nResult = MISSION_RESULT_RUNNING;
    std::vector<SUnitChange> vRecords;
};
