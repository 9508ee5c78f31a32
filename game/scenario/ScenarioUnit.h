#pragma once
// A unit that a player carries through a campaign. Its values live twice:
// the committed ones, as of the last won mission, and the current ones of the
// running mission. A mission begins from the committed values; winning it
// commits the current ones and keeps what they gained, losing it reverts
// them. The experience thresholds (values 4 and 5) follow the experience
// levels of the unit's class in the game database; a level outside those
// levels reads the nearest one, and a class without levels reads 0.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IScenarioUnit.h"
#include "game/shell/IText.h"

constexpr int CLASS_ID_SCENARIO_UNIT = 0x10010068;

class CScenarioUnit : public CTRefCount<IScenarioUnit> {
public:
    CScenarioUnit();
    ~CScenarioUnit() override;

    void SetValue(int index, int value) override;
    void AddValue(int index, int delta) override;
    int GetValue(int index) override;
    int GetGain(int index) override;
    void SetFlag() override { bFlag = true; }
    IText* GetNameText() override { return pNameText.Get(); }
    // Between two levels that begin at the same experience the unit takes
    // the new type's lower level's experience.
    void ChangeType(const std::string& newType) override;
    const std::string& GetName() override { return sName; }
    int GetIndex() override { return nIndex; }
    // Chunks 1 the type, 2 the committed values, 3 the current values, 4 the
    // name text, 5 the name key, 6 the flag, 7 the index, 8 the gains.
    // Loading makes each list of values six long.
    int Serialize(IStructureSaver* saver) override;

    // The type's record name.
    void SetName(const std::string& name) { sName = name; }
    // Values 4 and 5 from the levels around the current level.
    void RecalcThresholds();
    // Places the unit at `index` in its player's list, with the thresholds of
    // its level and no experience of its level committed.
    void InitIndex(int index);
    // Clears the flag; `demote` also takes the unit one level down, to the
    // experience at which that level begins.
    void LevelDown(bool demote);
    // The display name's key; the text manager gives its text.
    void SetNameKey(const std::string& key);
    const std::string& GetNameKey() const { return sNameKey; }
    bool IsFlagged() const { return bFlag; }
    // The mission bracket.
    void BeginMission();
    void CommitMission();
    void RevertMission();

protected:
    void ClearContents() override;

private:
    std::string sName;
    std::vector<int> vCommitted;
    std::vector<int> vCurrent;
    std::vector<int> vGains;
    bool bFlag = false;
    CRefPtr<IText> pNameText;
    std::string sNameKey;
    int nIndex = -1;
};
