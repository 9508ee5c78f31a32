#pragma once
// One player's record in a campaign: name, party, side and colour, six
// skills, rank and experience, the campaign units, six medal slots, the unit
// upgrades and the player's branch of the campaign statistics. The scenario
// tracker keeps one per player and drives it at every campaign, chapter and
// mission event; scripts and screens read and change it through this
// interface.
//
// Indices come from scripts and screens: an index outside its list reads as
// null, 0 or the empty string, and a write to it changes nothing.

#include <string>

#include "base/RefCount.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"

class IText;
class IScenarioUnit;
class ICampaignStatistics;
class IChapterStatistics;
class IMissionStatistics;

constexpr int NUM_PLAYER_SKILLS = 6;
constexpr int NUM_MEDAL_SLOTS = 6;

struct SPlayerSkill {
    // The text key of the skill's name.
    std::string key;
    float value = 0.0f;
    float previousValue = 0.0f;
};

struct SPlayerRankInfo {
    std::string RankKey;
    std::string FullText;
    std::string Picture;
    // 0 to 1 within the current rank.
    float progress = 0.0f;
    float previousProgress = 0.0f;
    // An index into the ranks of the player's general party.
    int rank = 0;
};

class IPlayerScenarioInfo : public IRefCount {
public:
    virtual void SetName(const std::wstring& name) = 0;
    virtual const std::wstring& GetName() = 0;
    // A text holding the name; no reference for the caller; null before the
    // first name or when no text could be made.
    virtual IText* GetNameText() = 0;
    // Lower-cases the party, looks up its general party and its localized
    // name, and places the player's experience among the general party's
    // ranks again.
    virtual void SetParty(const std::string& party) = 0;
    virtual const std::string& GetParty() = 0;
    virtual const std::string& GetGeneralParty() = 0;
    // No reference for the caller; null when the party has no localized name.
    virtual IText* GetPartyText() = 0;
    virtual void SetSide(int side) = 0;
    virtual int GetSide() = 0;
    // 0xAARRGGBB.
    virtual void SetColor(int color) = 0;
    virtual int GetColor() = 0;
    virtual const SPlayerSkill& GetSkill(int index) = 0;
    // Held to 0 to 1; a value at or below 0.4 becomes a random one from 0.35
    // to 0.4.
    virtual void SetSkill(int index, float value) = 0;
    virtual const SPlayerRankInfo& GetRankInfo() = 0;
    virtual void ResetRankChanged() = 0;
    virtual bool IsRankChanged() = 0;
    // Places the experience among the ranks; gives whether the rank changed
    // since the flag was last reset, false when the ranks cannot be read.
    virtual bool SetExperience(double experience) = 0;
    virtual int GetNumUnits() = 0;
    // No reference for the caller.
    virtual IScenarioUnit* GetUnit(int index) = 0;
    // Units added since the current mission started.
    virtual int GetNumNewUnits() = 0;
    virtual IScenarioUnit* GetNewUnit(int index) = 0;
    // The medal in slot 0 to 5, or empty.
    virtual const std::string& GetMedal(int slot) = 0;
    // Compares bytes; medal names are lower case.
    virtual bool HasMedal(const std::string& name) = 0;
    // Medals awarded since the current mission started.
    virtual int GetNumNewMedals() = 0;
    virtual const std::string& GetNewMedal(int index) = 0;
    virtual const std::string& GetCurrentUpgrade() = 0;
    virtual int GetNumDepotUpgrades() = 0;
    virtual const std::string& GetDepotUpgrade(int index) = 0;
    // Makes depot upgrade `index` the current upgrade.
    virtual void SelectDepotUpgrade(int index) = 0;
    virtual int GetNumNewDepotUpgrades() = 0;
    virtual const std::string& GetNewDepotUpgrade(int index) = 0;
    virtual void ClearNewDepotUpgrades() = 0;
    // The player's statistics: the campaign's, and those of the current
    // chapter and mission; no reference for the caller; null when none.
    virtual ICampaignStatistics* GetCampaignStatistics() = 0;
    virtual IChapterStatistics* GetChapterStatistics() = 0;
    virtual IMissionStatistics* GetMissionStatistics() = 0;

protected:
    ~IPlayerScenarioInfo() = default;
};
