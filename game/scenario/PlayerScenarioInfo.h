#pragma once
// One player's record in a campaign. The tracker creates it when it adds the
// player, gives it its skills and its campaign statistics, names it and sets
// its party, side and colour. At each chapter and mission the record extends
// its branch of the statistics; at each mission start it begins the mission
// of every unit and forgets what was new, and at each mission end its units
// commit or revert. The party's general party chooses the ranks the player's
// experience is placed among: "medals\<general party>\ranks.xml" of the main
// data storage; "partys.xml" gives the general parties.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IScenarioStatistics.h"
#include "game/scenario/ScenarioUnit.h"
#include "game/shell/IText.h"

constexpr int CLASS_ID_PLAYER_SCENARIO_INFO = 0x10010069;

class CPlayerScenarioInfo : public CTRefCount<IPlayerScenarioInfo> {
public:
    CPlayerScenarioInfo();
    // Named at once.
    explicit CPlayerScenarioInfo(const wchar_t* name);
    ~CPlayerScenarioInfo() override;

    // Makes the name text through the common object factory on first use.
    void SetName(const std::wstring& name) override;
    const std::wstring& GetName() override { return sName; }
    IText* GetNameText() override { return pNameText.Get(); }
    // A party without a localized name is reported on the chat channel; one
    // missing from "partys.xml", or without that file, is its own general
    // party.
    void SetParty(const std::string& party) override;
    const std::string& GetParty() override { return sParty; }
    const std::string& GetGeneralParty() override { return sGeneralParty; }
    IText* GetPartyText() override { return pPartyText.Get(); }
    void SetSide(int side) override { nSide = side; }
    int GetSide() override { return nSide; }
    void SetColor(int color) override { nColor = color; }
    int GetColor() override { return nColor; }
    const SPlayerSkill& GetSkill(int index) override;
    // Draws from the base library's GetRandom.
    void SetSkill(int index, float value) override;
    const SPlayerRankInfo& GetRankInfo() override { return oRankInfo; }
    void ResetRankChanged() override { bRankChanged = false; }
    bool IsRankChanged() override { return bRankChanged; }
    // A ranks file without ranks places every experience at rank 0 with
    // empty texts, as the top rank.
    bool SetExperience(double experience) override;
    int GetNumUnits() override { return static_cast<int>(vUnits.size()); }
    IScenarioUnit* GetUnit(int index) override;
    int GetNumNewUnits() override { return static_cast<int>(vNewUnits.size()); }
    IScenarioUnit* GetNewUnit(int index) override;
    const std::string& GetMedal(int slot) override;
    bool HasMedal(const std::string& name) override;
    int GetNumNewMedals() override { return static_cast<int>(vNewMedals.size()); }
    const std::string& GetNewMedal(int index) override;
    const std::string& GetCurrentUpgrade() override { return sCurrentUpgrade; }
    int GetNumDepotUpgrades() override { return static_cast<int>(vDepotUpgrades.size()); }
    const std::string& GetDepotUpgrade(int index) override;
    void SelectDepotUpgrade(int index) override;
    int GetNumNewDepotUpgrades() override { return static_cast<int>(vNewDepotUpgrades.size()); }
    const std::string& GetNewDepotUpgrade(int index) override;
    void ClearNewDepotUpgrades() override { vNewDepotUpgrades.clear(); }
    ICampaignStatistics* GetCampaignStatistics() override { return pCampaignStatistics.Get(); }
    IChapterStatistics* GetChapterStatistics() override { return pChapterStatistics.Get(); }
    IMissionStatistics* GetMissionStatistics() override { return pMissionStatistics.Get(); }
    // Chunks 1 to 20: name, name text, party, general party, party text,
    // side, colour, skills, rank, experience, rank changed, units, medals,
    // new medals, current upgrade, depot upgrades, campaign, chapter and
    // mission statistics, new depot upgrades. The new units are not saved.
    int Serialize(IStructureSaver* saver) override;

    // The six skills at 0.35.
    void InitSkills();
    // Takes an owning reference on the campaign and forgets the current
    // chapter and mission.
    void SetCampaignStatistics(ICampaignStatistics* campaign);
    // Appends the chapter to the campaign and makes it the current chapter,
    // with no current mission.
    void AddChapterStatistics(IChapterStatistics* chapter);
    // Appends the mission to the current chapter and makes it the current
    // mission; every unit begins the mission, and the new medals, new units
    // and the rank-changed flag are cleared.
    void AddMissionStatistics(IMissionStatistics* mission);
    // The current mission's result; a won mission (0) commits every unit,
    // any other result reverts them.
    void SetMissionResult(int result);
    // A new unit of that type at the end of the list, counted as new; no
    // reference for the caller.
    IScenarioUnit* AddUnit(const std::string& typeName);
    void SetCurrentUpgrade(const std::string& upgrade) { sCurrentUpgrade = upgrade; }
    // A name already among the depot upgrades changes nothing; a new one is
    // also new.
    void AddDepotUpgrade(const std::string& name);
    // Removes the first equal depot upgrade; the new ones keep it.
    void RemoveDepotUpgrade(const std::string& name);
    // Puts the medal in slot 0 to 5 and counts the slot as new once.
    void AddMedal(const std::string& name, int slot);

protected:
    void ClearContents() override;

private:
    std::wstring sName;
    CRefPtr<IText> pNameText;
    std::string sParty;
    std::string sGeneralParty;
    CRefPtr<IText> pPartyText;
    int nSide = 0;
    int nColor = -1;
    std::vector<SPlayerSkill> vSkills;
    SPlayerRankInfo oRankInfo;
    float fExperience = 0.0f;
    bool bRankChanged = false;
    std::vector<COwnerPtr<CScenarioUnit>> vUnits;
    // Positions in vUnits.
    std::vector<int> vNewUnits;
    std::vector<std::string> vMedals;
    // Medal slots.
    std::vector<int> vNewMedals;
    std::string sCurrentUpgrade;
    std::vector<std::string> vDepotUpgrades;
    std::vector<std::string> vNewDepotUpgrades;
    COwnerPtr<ICampaignStatistics> pCampaignStatistics;
    CRefPtr<IChapterStatistics> pChapterStatistics;
    CRefPtr<IMissionStatistics> pMissionStatistics;
};
