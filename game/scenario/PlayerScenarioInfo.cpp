/*
 * Keeps one player's progress through a campaign: party, rank, skills, units, medals, depot
 * upgrades and the current place in the statistics tree. Campaign, chapter and mission statistics
 * are to be set in that order, since each is attached to the level above and drops what was
 * current below it. Starting a mission also opens it for the units and clears the news of the last
 * one, and its result then keeps or undoes the units' changes. The party decides which rank table
 * applies, so a change of party or of experience ends in the same rank computation.
 */
#include "game/scenario/PlayerScenarioInfo.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/Random.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/scenario/CampaignStatistics.h"
#include "game/scenario/ChapterStatistics.h"
#include "game/scenario/MissionStatistics.h"
#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/SerialForms.h"
#include "game/shell/ITextManager.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "platform/com/ComError.h"

namespace {

// The ids tag fields in saved data, so a field must keep its id and a new field needs an unused
// one. The skill and rank ids further down start again at 1 because those fields are written
// inside a body chunk of their own.
constexpr ChunkID CHUNK_PLAYER_NAME = 1;
constexpr ChunkID CHUNK_PLAYER_NAME_TEXT = 2;
constexpr ChunkID CHUNK_PARTY = 3;
constexpr ChunkID CHUNK_GENERAL_PARTY = 4;
constexpr ChunkID CHUNK_PARTY_TEXT = 5;
constexpr ChunkID CHUNK_SIDE = 6;
constexpr ChunkID CHUNK_COLOR = 7;
constexpr ChunkID CHUNK_SKILLS = 8;
constexpr ChunkID CHUNK_RANK_INFO = 9;
constexpr ChunkID CHUNK_EXPERIENCE = 10;
constexpr ChunkID CHUNK_RANK_CHANGED = 11;
constexpr ChunkID CHUNK_UNITS = 12;
constexpr ChunkID CHUNK_MEDALS = 13;
constexpr ChunkID CHUNK_NEW_MEDALS = 14;
constexpr ChunkID CHUNK_CURRENT_UPGRADE = 15;
constexpr ChunkID CHUNK_DEPOT_UPGRADES = 16;
constexpr ChunkID CHUNK_CAMPAIGN_STATISTICS = 17;
constexpr ChunkID CHUNK_CHAPTER_STATISTICS = 18;
constexpr ChunkID CHUNK_MISSION_STATISTICS = 19;
constexpr ChunkID CHUNK_NEW_DEPOT_UPGRADES = 20;

// Inside a skill.
constexpr ChunkID CHUNK_SKILL_KEY = 1;
constexpr ChunkID CHUNK_SKILL_VALUE = 2;
constexpr ChunkID CHUNK_SKILL_PREVIOUS_VALUE = 3;

// Inside the rank.
constexpr ChunkID CHUNK_RANK_FULL_TEXT = 1;
constexpr ChunkID CHUNK_RANK_PROGRESS = 2;
constexpr ChunkID CHUNK_RANK_INDEX = 3;
constexpr ChunkID CHUNK_RANK_KEY = 4;
constexpr ChunkID CHUNK_RANK_PREVIOUS_PROGRESS = 5;

// The text manager's plain string class, which holds the player's name.
constexpr int TEXT_STRING_CLASS_ID = 0x100A0002;

// The position here is the skill index that GetSkill and SetSkill take. The list must fill all
// NUM_PLAYER_SKILLS places: a missing entry would be a null pointer, from which InitSkills can't
// build a string.
constexpr const char* SKILL_KEYS[NUM_PLAYER_SKILLS] = {
    "Textes\\PlayerSkills\\Tactics", "Textes\\PlayerSkills\\Logistics", "Textes\\PlayerSkills\\Carefulness",
    "Textes\\PlayerSkills\\Staff",   "Textes\\PlayerSkills\\ArtOfWar",  "Textes\\PlayerSkills\\Duty",
};
constexpr float SKILL_START = 0.35f;
// A skill at or below the floor is replaced by a draw from the floor's range.
constexpr float SKILL_FLOOR = 0.4f;
constexpr float SKILL_DRAW_BASE = 0.35f;
constexpr float SKILL_DRAW_STEP = 1.5259259e-6f;

constexpr const char* PARTIES_FILE = "partys.xml";
constexpr const char* PARTIES_CONTAINER = "PartyInfo";
constexpr const char* RANKS_FOLDER = "medals\\";
constexpr const char* RANKS_FILE = "\\ranks.xml";
constexpr const char* RANKS_CONTAINER = "Ranks";
constexpr const char* PARTY_TEXT_FOLDER = "textes\\opponents\\";

constexpr int PARTY_NOTICE_CHANNEL = 4;
constexpr uint32_t PARTY_NOTICE_COLOR = 0xFFFF0000;

// One entry of "partys.xml".
struct SPartyInfo {
    std::string PartyName;
    std::string GeneralPartyName;

    void SerializeTree(IDataTree* tree) {
        SerializeTreeString(tree, "PartyName", PartyName);
        SerializeTreeString(tree, "GeneralPartyName", GeneralPartyName);
        // Only reading lowers the case. SetParty compares with a lowered name and builds a folder
        // path from the general party, so "German" in the file matches a party given as "GERMAN".
        if (tree->IsReading()) {
            ToLower(PartyName);
            ToLower(GeneralPartyName);
        }
    }
};

// One rank of a "ranks.xml".
struct SRankRecord {
    double ExperienceNeeded = 0.0;
    std::string RankKey;
    std::string FullText;
    std::string Picture;

    void SerializeTree(IDataTree* tree) {
        SerializeTreeString(tree, "RankKey", RankKey);
        SerializeTreeString(tree, "FullText", FullText);
        SerializeTreeDouble(tree, "ExperienceNeeded", ExperienceNeeded);
        SerializeTreeString(tree, "Picture", Picture);
    }
};

// Gives null both for a null object and for one of another class, so callers need a single check
// before they use the concrete type.
template <class T>
T* As(IRefCount* object) {
    return dynamic_cast<T*>(object);
}

void SerializeRankInfo(IStructureSaver* saver, SPlayerRankInfo& rank) {
    SerializeString(saver, CHUNK_RANK_FULL_TEXT, rank.FullText);
    SerializeRaw4(saver, CHUNK_RANK_PROGRESS, &rank.progress);
    SerializeRaw4(saver, CHUNK_RANK_INDEX, &rank.rank);
    SerializeString(saver, CHUNK_RANK_KEY, rank.RankKey);
    SerializeRaw4(saver, CHUNK_RANK_PREVIOUS_PROGRESS, &rank.previousProgress);
}

// Each skill gets an element chunk around it, which keeps its ids apart from those of the next
// skill and of the player.
void SerializeSkill(IStructureSaver* saver, SPlayerSkill& skill) {
    SerializeBodyChunk(saver, CHUNK_VECTOR_ELEMENT, [&] {
        SerializeString(saver, CHUNK_SKILL_KEY, skill.key);
        SerializeRaw4(saver, CHUNK_SKILL_VALUE, &skill.value);
        SerializeRaw4(saver, CHUNK_SKILL_PREVIOUS_VALUE, &skill.previousValue);
    });
}

}  // namespace

// The medal slots exist from the start as empty strings, because AddMedal writes only to a slot
// that is already there.
CPlayerScenarioInfo::CPlayerScenarioInfo() : vMedals(NUM_MEDAL_SLOTS) {}

// A null name counts as an empty one; delegating first gives this player the medal slots too.
CPlayerScenarioInfo::CPlayerScenarioInfo(const wchar_t* name) : CPlayerScenarioInfo() {
    SetName(name != nullptr ? name : L"");
}

CPlayerScenarioInfo::~CPlayerScenarioInfo() = default;

void CPlayerScenarioInfo::SetName(const std::wstring& name) {
    sName = name;
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
    // The text object is made once and then only given new text, so holders of it see a renamed
    // player. Without a factory just the plain string is kept, and the next call tries again to
    // make the object.
    if (!pNameText && factory != nullptr) {
        CRefPtr<IRefCount> made = factory->CreateObject(TEXT_STRING_CLASS_ID);
        pNameText = As<IText>(made.Get());
    }
    if (pNameText)
        pNameText->SetText(sName.c_str());
}

void CPlayerScenarioInfo::SetParty(const std::string& party) {
    sParty = party;
    ToLower(sParty);
    // A party that the list doesn't mention, or a list that can't be read, leaves the party as its
    // own general party.
    sGeneralParty = sParty;
    std::vector<SPartyInfo> parties;
    ReadDataList(PARTIES_FILE, PARTIES_CONTAINER, parties);
    const auto found = std::find_if(parties.begin(), parties.end(),
                                    [&](const SPartyInfo& entry) { return entry.PartyName == sParty; });
    if (found != parties.end())
        sGeneralParty = found->GeneralPartyName;

    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    pPartyText = texts != nullptr ? texts->GetText((PARTY_TEXT_FOLDER + sParty).c_str()) : nullptr;
    if (!pPartyText)
        if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
            console->Write(PARTY_NOTICE_CHANNEL,
                           FormatString("Can't find localized party name for \"%s\"", sParty.c_str()).c_str(),
                           PARTY_NOTICE_COLOR, false);
    // The rank table is chosen by the general party, so the rank is worked out again for the same
    // experience. This must come after sGeneralParty is settled, or the old party's ranks would be
    // used.
    SetExperience(fExperience);
}

const SPlayerSkill& CPlayerScenarioInfo::GetSkill(int index) {
    // Static because a reference to it is returned and must outlive the call.
    static const SPlayerSkill missing;
    return ElementOr(vSkills, index, missing);
}

void CPlayerScenarioInfo::SetSkill(int index, float value) {
    if (!IsIndexIn(index, vSkills.size()))
        return;
    SPlayerSkill& skill = vSkills[static_cast<size_t>(index)];
    // Holds the value before this call, not before the mission: two calls in one mission leave the
    // result of the first one here.
    skill.previousValue = skill.value;
    // Clamped before the floor test, so 1.7 becomes 1 and -3 becomes 0, which is then replaced by
    // a draw.
    skill.value = std::max(std::min(value, 1.0f), 0.0f);
    if (skill.value <= SKILL_FLOOR)
        skill.value = SKILL_DRAW_BASE + static_cast<float>(GetRandom()) * SKILL_DRAW_STEP;
}

// Stores the experience, finds its rank and works out the progress towards the next one. With
// ranks starting at 0, 100 and 300, an experience of 150 gives rank 1 and a progress of (150 -
// 100) / 200 = 0.25. The result tells whether the rank has changed since the mission started, not
// just in this call.
bool CPlayerScenarioInfo::SetExperience(double experience) {
    fExperience = static_cast<float>(experience);
    std::vector<SRankRecord> ranks;
    // Without a rank table the new experience is kept, but rank, progress and the changed flag
    // stay as they were.
    if (!ReadDataList(RANKS_FOLDER + sGeneralParty + RANKS_FILE, RANKS_CONTAINER, ranks))
        return false;
    const int last = static_cast<int>(ranks.size()) - 1;
    // The first rank whose start lies above the experience ends the search;
    // rank 0 is where every experience starts, whatever its own value.
    int rank = last;
    // Relies on the table being in ascending order of experience. When no start lies above the
    // experience, the last rank set before the loop stands.
    for (int l = 1; l <= last; ++l)
        if (ranks[static_cast<size_t>(l)].ExperienceNeeded > fExperience) {
            rank = l - 1;
            break;
        }
    // For an empty table `last` is -1; the outer bound turns that into rank 0, which then reads as
    // the blank record.
    rank = std::max(std::min(rank, last), 0);
    // Once set, the flag survives further calls until the next mission starts, even if a later
    // call finds the same rank. An experience of exactly 0 clears it, so giving a fresh player a
    // party doesn't count as a promotion.
    bRankChanged = (bRankChanged || rank != oRankInfo.rank) && fExperience != 0.0f;

    static const SRankRecord noRank;
    const SRankRecord& current = ElementOr(ranks, rank, noRank);
    oRankInfo.rank = rank;
    oRankInfo.RankKey = current.RankKey;
    oRankInfo.FullText = current.FullText;
    oRankInfo.Picture = current.Picture;
    const int next = std::min(rank + 1, last);
    // Must run after the flag is updated and before progress is overwritten. After a rank change
    // the old progress belonged to another rank, so the new one is measured from 0.
    oRankInfo.previousProgress = bRankChanged ? 0.0f : oRankInfo.progress;
    // True for the top rank, which has nothing above it and counts as complete, and for an empty
    // table.
    if (next <= rank) {
        oRankInfo.progress = 1.0f;
    } else {
        const double span = ranks[static_cast<size_t>(next)].ExperienceNeeded - current.ExperienceNeeded;
        // Two ranks that begin at the same experience leave nothing to
        // progress through: the player has not reached the next one.
        oRankInfo.progress =
            span != 0.0 ? static_cast<float>((fExperience - current.ExperienceNeeded) / span) : 0.0f;
    }
    return bRankChanged;
}

IScenarioUnit* CPlayerScenarioInfo::GetUnit(int index) {
    return IsIndexIn(index, vUnits.size()) ? vUnits[static_cast<size_t>(index)].Get() : nullptr;
}

// vNewUnits holds positions in vUnits. An index outside it turns into -1, which GetUnit answers
// with null.
IScenarioUnit* CPlayerScenarioInfo::GetNewUnit(int index) { return GetUnit(ElementOr(vNewUnits, index, -1)); }

const std::string& CPlayerScenarioInfo::GetMedal(int slot) {
    return ElementOr(vMedals, slot, EmptyRecordText());
}

bool CPlayerScenarioInfo::HasMedal(const std::string& name) {
    return std::find(vMedals.begin(), vMedals.end(), name) != vMedals.end();
}

// The new medals are kept as slot numbers, so this gives the slot's present medal; an index
// outside the list becomes slot -1 and reads as empty.
const std::string& CPlayerScenarioInfo::GetNewMedal(int index) {
    return GetMedal(ElementOr(vNewMedals, index, -1));
}

const std::string& CPlayerScenarioInfo::GetDepotUpgrade(int index) {
    return ElementOr(vDepotUpgrades, index, EmptyRecordText());
}

// An index outside the list leaves the current choice in place.
void CPlayerScenarioInfo::SelectDepotUpgrade(int index) {
    if (IsIndexIn(index, vDepotUpgrades.size()))
        sCurrentUpgrade = vDepotUpgrades[static_cast<size_t>(index)];
}

const std::string& CPlayerScenarioInfo::GetNewDepotUpgrade(int index) {
    return ElementOr(vNewDepotUpgrades, index, EmptyRecordText());
}

// Writes the start value directly, since SetSkill would replace 0.35, which lies below the floor,
// with a random draw. Value and previous value are equal, so a new player shows no change.
void CPlayerScenarioInfo::InitSkills() {
    vSkills.clear();
    for (const char* key : SKILL_KEYS)
        vSkills.push_back({key, SKILL_START, SKILL_START});
}

// The chapter and mission belong to the previous campaign's tree. If they stayed, the next mission
// would be added to a chapter of that campaign.
void CPlayerScenarioInfo::SetCampaignStatistics(ICampaignStatistics* campaign) {
    pCampaignStatistics = campaign;
    pChapterStatistics.Reset();
    pMissionStatistics.Reset();
}

// Without a campaign the chapter still becomes the current one, but no campaign total includes it.
// The mission is dropped because it belongs to the chapter before.
void CPlayerScenarioInfo::AddChapterStatistics(IChapterStatistics* chapter) {
    if (auto* campaign = As<CCampaignStatistics>(pCampaignStatistics.Get()))
        campaign->AddChapter(chapter);
    pChapterStatistics = chapter;
    pMissionStatistics.Reset();
}

// The chapter takes the mission at once, while its result is still open. Units then mark their
// starting point, to which SetMissionResult returns them if the mission isn't won.
void CPlayerScenarioInfo::AddMissionStatistics(IMissionStatistics* mission) {
    if (auto* chapter = As<CChapterStatistics>(pChapterStatistics.Get()))
        chapter->AddMission(mission);
    pMissionStatistics = mission;
    for (const COwnerPtr<CScenarioUnit>& unit : vUnits)
        if (unit)
            unit->BeginMission();
    vNewMedals.clear();
    vNewUnits.clear();
    bRankChanged = false;
}

// Any result other than the won one reverts the units, including the one for a running mission.
// The units are handled even when no mission statistics are set.
void CPlayerScenarioInfo::SetMissionResult(int result) {
    if (auto* mission = As<CMissionStatistics>(pMissionStatistics.Get()))
        mission->SetResult(result);
    for (const COwnerPtr<CScenarioUnit>& unit : vUnits) {
        if (!unit)
            continue;
        if (result == MISSION_RESULT_WON)
            unit->CommitMission();
        else
            unit->RevertMission();
    }
}

IScenarioUnit* CPlayerScenarioInfo::AddUnit(const std::string& typeName) {
    auto* unit = new CScenarioUnit;
    unit->SetName(typeName);
    // The list takes ownership here; the caller gets the plain pointer without a reference.
    vUnits.emplace_back(unit);
    const int index = static_cast<int>(vUnits.size()) - 1;
    // The unit is told its position after it was appended: the third unit gets index 2, and the
    // same number goes into the list of new units.
    unit->InitIndex(index);
    vNewUnits.push_back(index);
    return unit;
}

// A name already owned is ignored, so it isn't announced as new a second time.
void CPlayerScenarioInfo::AddDepotUpgrade(const std::string& name) {
    if (std::find(vDepotUpgrades.begin(), vDepotUpgrades.end(), name) != vDepotUpgrades.end())
        return;
    vDepotUpgrades.push_back(name);
    vNewDepotUpgrades.push_back(name);
}

void CPlayerScenarioInfo::RemoveDepotUpgrade(const std::string& name) {
    const auto found = std::find(vDepotUpgrades.begin(), vDepotUpgrades.end(), name);
    if (found != vDepotUpgrades.end())
        vDepotUpgrades.erase(found);
}

void CPlayerScenarioInfo::AddMedal(const std::string& name, int slot) {
    if (!IsIndexIn(slot, vMedals.size()))
        return;
    // A medal replaces whatever its slot held. The slot is noted as new only once, so two awards
    // to slot 3 in one mission leave one entry, showing the later medal.
    vMedals[static_cast<size_t>(slot)] = name;
    if (std::find(vNewMedals.begin(), vNewMedals.end(), slot) == vNewMedals.end())
        vNewMedals.push_back(slot);
}

// One sequence serves saving and loading. The current chapter and mission normally also hang in
// the campaign's tree, so all three are passed as object references rather than written out as
// bodies.
int CPlayerScenarioInfo::Serialize(IStructureSaver* saver) {
    SerializeWString(saver, CHUNK_PLAYER_NAME, sName);
    SerializeObjectRef(saver, CHUNK_PLAYER_NAME_TEXT, pNameText);
    SerializeString(saver, CHUNK_PARTY, sParty);
    SerializeString(saver, CHUNK_GENERAL_PARTY, sGeneralParty);
    SerializeObjectRef(saver, CHUNK_PARTY_TEXT, pPartyText);
    SerializeRaw4(saver, CHUNK_SIDE, &nSide);
    SerializeRaw4(saver, CHUNK_COLOR, &nColor);
    SerializeBodyChunk(saver, CHUNK_SKILLS, [&] { SerializeVectorBody(saver, vSkills, SerializeSkill); });
    SerializeBodyChunk(saver, CHUNK_RANK_INFO, [&] { SerializeRankInfo(saver, oRankInfo); });
    SerializeRaw4(saver, CHUNK_EXPERIENCE, &fExperience);
    SerializeFlag(saver, CHUNK_RANK_CHANGED, bRankChanged);
    SerializeBodyChunk(saver, CHUNK_UNITS, [&] { SerializeOwnerRefVectorBody(saver, vUnits); });
    SerializeBodyChunk(saver, CHUNK_MEDALS, [&] { SerializeStringVectorBody(saver, vMedals); });
    SerializeRawVector(saver, CHUNK_NEW_MEDALS, vNewMedals);
    SerializeString(saver, CHUNK_CURRENT_UPGRADE, sCurrentUpgrade);
    SerializeBodyChunk(saver, CHUNK_DEPOT_UPGRADES,
                       [&] { SerializeStringVectorBody(saver, vDepotUpgrades); });
    SerializeObjectRef(saver, CHUNK_CAMPAIGN_STATISTICS, pCampaignStatistics);
    SerializeObjectRef(saver, CHUNK_CHAPTER_STATISTICS, pChapterStatistics);
    SerializeObjectRef(saver, CHUNK_MISSION_STATISTICS, pMissionStatistics);
    SerializeBodyChunk(saver, CHUNK_NEW_DEPOT_UPGRADES,
                       [&] { SerializeStringVectorBody(saver, vNewDepotUpgrades); });
    // There are six medal slots whatever the data held.
    if (saver->IsReading())
        vMedals.resize(NUM_MEDAL_SLOTS);
    return 0;
}

// Returns the record to an unused state. The medals are refilled with empty slots rather than
// removed, while the skills are really gone until InitSkills or a load brings them back.
void CPlayerScenarioInfo::ClearContents() {
    sName.clear();
    pNameText.Reset();
    sParty.clear();
    sGeneralParty.clear();
    pPartyText.Reset();
    nSide = 0;
    nColor = -1;
    vSkills.clear();
    oRankInfo = SPlayerRankInfo{};
    fExperience = 0.0f;
    bRankChanged = false;
    vUnits.clear();
    vNewUnits.clear();
    vMedals.assign(NUM_MEDAL_SLOTS, std::string());
    vNewMedals.clear();
    sCurrentUpgrade.clear();
    vDepotUpgrades.clear();
    vNewDepotUpgrades.clear();
    pCampaignStatistics.Reset();
    pChapterStatistics.Reset();
    pMissionStatistics.Reset();
}
