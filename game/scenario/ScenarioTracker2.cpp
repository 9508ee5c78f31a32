/*
 * Keeps the campaign state that outlasts a mission: the players, the user player among them, the
 * difficulty, the counts of personal names given, the string stacks and the chapter script.
 * Players are made through the object factory and handed to the list, and the user player is a
 * second reference to one of those records. A new unit name is picked from the use counts and then
 * written back into them, so each choice steers the next. Saving and loading share one routine per
 * part, with the direction asked of the saver. The chapter script is not saved itself; after a
 * load it is started again from its name, once the names it is checked against have been read.
 */
#include "game/scenario/ScenarioTracker2.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "base/KavioBinding.h"
#include "base/LuaScript.h"
#include "base/ObjectFactory.h"
#include "base/Strings.h"
#include "game/database/IObjectsDB.h"
#include "game/database/gamestats/ChapterStats.h"
#include "game/database/stats/UnitBaseRPGStats.h"
#include "game/scenario/CampaignStatistics.h"
#include "game/scenario/PlayerScenarioInfoIterator.h"
#include "game/scenario/ScenarioRecords.h"
#include "game/scenario/ScenarioUnit.h"
#include "game/scenario/SerialForms.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IOptionSystem.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

namespace {

// These numbers are the saved-game format: giving a field another number would leave existing
// saves without it. Small numbers recur in the groups below because each nested body numbers its
// own chunks.
constexpr ChunkID CHUNK_PLAYERS = 1;
constexpr ChunkID CHUNK_USER_PLAYER = 2;
constexpr ChunkID CHUNK_NAME_USES = 4;
constexpr ChunkID CHUNK_SCRIPT_NAME = 5;
constexpr ChunkID CHUNK_CAMPAIGN_NAME = 6;
constexpr ChunkID CHUNK_CHAPTER_NAME = 7;
constexpr ChunkID CHUNK_MISSION_NAME = 8;
constexpr ChunkID CHUNK_CAMPAIGN_TYPE = 9;
constexpr ChunkID CHUNK_TEMPLATES = 10;
constexpr ChunkID CHUNK_MISSION_GUID = 11;
constexpr ChunkID CHUNK_DIFFICULTY = 12;
constexpr ChunkID CHUNK_STRING_STACKS = 13;

// Inside a player entry.
constexpr ChunkID CHUNK_PLAYER_ID = 1;
constexpr ChunkID CHUNK_PLAYER_RECORD = 2;

// The name-use table: keys as occurrences of chunk 1, values of chunk 2.
constexpr ChunkID CHUNK_NAME_USE_KEY = 1;
constexpr ChunkID CHUNK_NAME_USE_VALUE = 2;
// Inside a name-use value.
constexpr ChunkID CHUNK_USE_NAME = 1;
constexpr ChunkID CHUNK_USE_LAST = 2;
constexpr ChunkID CHUNK_USE_TIMES_GIVEN = 3;
constexpr ChunkID CHUNK_USE_BEARERS = 4;

// Only a starting size for the hash table, which grows past it on its own.
constexpr size_t NAME_USES_BUCKET_HINT = 100;

constexpr const char* PERSONALS_FILE = "textes\\personals\\personals.xml";
constexpr const char* PERSONALS_CONTAINER = "Opponents";

// The position in this array is the level that GetDifficultyLevel returns, so the order must run
// from easiest to hardest.
constexpr const char* DIFFICULTY_NAMES[] = {"Easy", "Normal", "Hard", "Ironman"};

// Reserved by RemovePlayer, so a player entered under -1 could not be removed singly. The same
// number marks the absence of a user player in nUserPlayerID.
constexpr int ALL_PLAYERS = -1;

// The difficulty option as text. A value that will not convert to text would
// otherwise escape as a COM error; it counts as the lowest level instead.
std::string ReadDifficultyOption() {
    // Starts out empty and stays so without an option system; the conversion below then has to
    // cope with a variant that holds nothing.
    _variant_t value;
    if (auto* options = FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM))
        options->GetValue(DIFFICULTY_OPTION, &value);
    try {
        if (value.vt != VT_BSTR)
            value.ChangeType(VT_BSTR);
    } catch (const _com_error&) {
        return DIFFICULTY_NAMES[0];
    }
    // The flag asks for a copy of the string, because the variant still owns its own and frees it
    // on return.
    return _bstr_t(value.bstrVal, true).narrow();
}

// Makes an object by class identifier and returns it only if it is a T. Null stands for a missing
// save system, a missing factory, a failed creation or a wrong type alike. The pointer comes back
// without a reference taken here, so the caller must put it in a holder.
template <class T>
T* MadeByFactory(int classID) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    IObjectFactory* factory = sls != nullptr ? sls->GetFactory() : nullptr;
    IRefCount* made = factory != nullptr ? factory->CreateObject(classID) : nullptr;
    auto* typed = dynamic_cast<T*>(made);
    // Not what the identifier promised: the reference taken here disposes of it.
    if (typed == nullptr)
        CRefPtr<IRefCount> discarded = made;
    return typed;
}

// Whether the chapter's description names the script. A saved game could
// name any file of the data to be run as a script; only the chapter's own
// may run.
bool IsChapterScript(const std::string& chapter, const std::string& script) {
    IObjectsDB* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    // A chapter kind gives a chapter record.
    const auto* record =
        database != nullptr
            ? static_cast<const SChapterStats*>(database->GetGameStats(chapter.c_str(), GAME_STATS_CHAPTER))
            : nullptr;
    // Without a chapter record no script can match, and Serialize then drops the saved script
    // name.
    if (record == nullptr)
        return false;
    // Both names are copied before lowering, which leaves the database record untouched and makes
    // the comparison ignore case.
    std::string named = record->Script;
    std::string given = script;
    ToLower(named);
    ToLower(given);
    return named == given;
}

void SerializeNameUse(IStructureSaver* saver, SPersonalNameUse& use) {
    SerializeString(saver, CHUNK_USE_NAME, use.name);
    SerializeRaw4(saver, CHUNK_USE_LAST, &use.lastUse);
    SerializeRaw4(saver, CHUNK_USE_TIMES_GIVEN, &use.timesGiven);
    SerializeRaw4(saver, CHUNK_USE_BEARERS, &use.bearers);
}

}  // namespace

void SOpponentClass::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Class", Class);
    SerializeTreeStringVector(tree, "Names", Names);
    if (!tree->IsReading())
        return;
    // Lowered first, because the comparison below is exact: "Tank" in the file becomes "tank" and
    // gets slot class 2. The names are lowered to match the keys of the name-use table, which
    // AssignPersonalName also lowers.
    ToLower(Class);
    for (std::string& name : Names)
        ToLower(name);
    slotClass = Class == "artillery" ? 1 : Class == "tank" ? 2 : 0;
}

void SOpponentSide::SerializeTree(IDataTree* tree) {
    SerializeTreeString(tree, "Side", Side);
    SerializeTreeRecordVector(tree, "Classes", Classes);
    // ChoosePersonalName compares sides exactly, so its callers must pass the side in lower case.
    if (tree->IsReading())
        ToLower(Side);
}

int GetDifficultyLevel(const std::string& name) {
    // Each comparison is between a C string and a std::string, so it compares the text and not the
    // pointers. "Hard" is found at offset 2, which is its level.
    const auto* found = std::find(std::begin(DIFFICULTY_NAMES), std::end(DIFFICULTY_NAMES), name);
    return found != std::end(DIFFICULTY_NAMES) ? static_cast<int>(found - std::begin(DIFFICULTY_NAMES)) : 0;
}

int GetSlotClass(int unitClassCode) {
    if (unitClassCode == 0x10003)
        return 3;
    if (unitClassCode >= 0x40001 && unitClassCode <= 0x40006)
        return 1;
    // Both families share one slot class. A code just past a range, such as 0x80005, falls through
    // to 0.
    if ((unitClassCode >= 0x80001 && unitClassCode <= 0x80004) ||
        (unitClassCode >= 0x100001 && unitClassCode <= 0x100004))
        return 2;
    return 0;
}

int GetUnitTypeSlotClass(const std::string& typeName) {
    IObjectsDB* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB);
    const SGDBObjectDesc* desc = database != nullptr ? database->GetDesc(typeName.c_str()) : nullptr;
    // The cast filters out objects that are not units. The 0 they get is also the slot class of
    // name lists that are neither artillery nor tank, so an unknown type draws its name from
    // those.
    const auto* unit =
        desc != nullptr ? dynamic_cast<const SUnitBaseRPGStats*>(database->GetRPGStats(desc)) : nullptr;
    return unit != nullptr ? GetSlotClass(unit->AIClass) : 0;
}

CScenarioTracker2::CScenarioTracker2() : mNameUses(NAME_USES_BUCKET_HINT) {}

// Defined here because the header only declares CLuaScript, and destroying the unique_ptr to it
// needs the complete type.
CScenarioTracker2::~CScenarioTracker2() = default;

// Resets the mission key and makes sure the string stacks exist, keeping any strings in them.
// Players, names and the script stay; ClearContents is what drops those.
bool CScenarioTracker2::Clear(int /*unused*/) {
    oMissionGUID = {};
    MakeStringStacks();
    return true;
}

// Appends without looking for the identifier first; with a duplicate, FindEntry goes on returning
// the earlier entry. The statistics take the campaign's name and type as they are now, so
// StartCampaign, which also empties the list, has to come before. A player whose statistics could
// not be made is still added.
IPlayerScenarioInfo* CScenarioTracker2::AddPlayer(int id) {
    CPlayerScenarioInfo* record = MadeByFactory<CPlayerScenarioInfo>(CLASS_ID_PLAYER_SCENARIO_INFO);
    if (record == nullptr)
        return nullptr;
    record->InitSkills();
    vPlayers.push_back({id, COwnerPtr<CPlayerScenarioInfo>(record)});
    if (auto* campaign = MadeByFactory<CCampaignStatistics>(CLASS_ID_CAMPAIGN_STATISTICS)) {
        campaign->Init(sCampaignName, nCampaignType);
        record->SetCampaignStatistics(campaign);
    }
    return record;
}

bool CScenarioTracker2::RemovePlayer(int id) {
    // Succeeds even when the list is already empty, unlike the removal of a single identifier that
    // is not listed.
    if (id == ALL_PLAYERS) {
        vPlayers.clear();
        return true;
    }
    const auto found = std::find_if(vPlayers.begin(), vPlayers.end(),
                                    [id](const SPlayerEntry& entry) { return entry.id == id; });
    if (found == vPlayers.end())
        return false;
    vPlayers.erase(found);
    return true;
}

CScenarioTracker2::SPlayerEntry* CScenarioTracker2::FindEntry(int id) {
    for (SPlayerEntry& entry : vPlayers)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

IPlayerScenarioInfo* CScenarioTracker2::GetPlayer(int id) {
    SPlayerEntry* entry = FindEntry(id);
    return entry != nullptr ? entry->record.Get() : nullptr;
}

void CScenarioTracker2::SetUserPlayer(int id) {
    // The old choice is dropped before the search, so an unknown identifier leaves the tracker
    // with no user player rather than the previous one.
    pUserPlayer.Reset();
    nUserPlayerID = -1;
    SPlayerEntry* entry = FindEntry(id);
    if (entry == nullptr)
        return;
    pUserPlayer = entry->record.Get();
    nUserPlayerID = id;
}

IPlayerScenarioInfoIterator* CScenarioTracker2::CreatePlayersIterator() {
    // The iterator gets its own list, so players added afterwards do not show up in it.
    std::vector<SPlayerListEntry> players;
    for (const SPlayerEntry& entry : vPlayers)
        players.push_back({entry.id, entry.record.Get()});
    return new CPlayerScenarioInfoIterator(std::move(players));
}

void CScenarioTracker2::LoadDifficulty() { sDifficulty = ReadDifficultyOption(); }

// The difficulty can only go down during a campaign. With "Hard" (2) stored, the option "Normal"
// (1) replaces it, while "Ironman" (3) changes nothing. An empty difficulty is first filled from
// the option, after which the comparison finds them equal.
void CScenarioTracker2::UpdateDifficulty() {
    if (sDifficulty.empty())
        LoadDifficulty();
    std::string option = ReadDifficultyOption();
    if (GetDifficultyLevel(option) < GetDifficultyLevel(sDifficulty))
        sDifficulty = std::move(option);
}

// The pointer leads into the vector and holds only until the templates change.
const std::string* CScenarioTracker2::GetTemplate(int index) {
    return IsIndexIn(index, vTemplates.size()) ? &vTemplates[static_cast<size_t>(index)] : nullptr;
}

// Called at the start of each stack operation, because ClearContents leaves no stacks at all. At
// the right size it does nothing, so strings already pushed survive.
void CScenarioTracker2::MakeStringStacks() {
    if (vStringStacks.size() != NUM_STRING_STACKS)
        vStringStacks.resize(NUM_STRING_STACKS);
}

void CScenarioTracker2::ClearStringStack(int stack) {
    MakeStringStacks();
    if (IsIndexIn(stack, vStringStacks.size()))
        vStringStacks[static_cast<size_t>(stack)].clear();
}

bool CScenarioTracker2::PushString(int stack, const std::string& text) {
    MakeStringStacks();
    if (!IsIndexIn(stack, vStringStacks.size()))
        return false;
    vStringStacks[static_cast<size_t>(stack)].push_back(text);
    return true;
}

// Last in, first out. A bad stack number and an empty stack both give an empty string, which a
// caller cannot tell from an empty string that was pushed.
std::string CScenarioTracker2::PopString(int stack) {
    MakeStringStacks();
    if (!IsIndexIn(stack, vStringStacks.size()) || vStringStacks[static_cast<size_t>(stack)].empty())
        return std::string();
    std::vector<std::string>& strings = vStringStacks[static_cast<size_t>(stack)];
    std::string text = std::move(strings.back());
    strings.pop_back();
    return text;
}

void CScenarioTracker2::CopyInto(CScenarioTracker2* copy) const {
    // The copy's entries point at the same player records, so a change to a player through one
    // tracker shows in the other.
    for (const SPlayerEntry& entry : vPlayers)
        copy->vPlayers.push_back({entry.id, COwnerPtr<CPlayerScenarioInfo>(entry.record.Get())});
    copy->pUserPlayer = pUserPlayer.Get();
    copy->nUserPlayerID = nUserPlayerID;
    copy->vOpponents = vOpponents;
    copy->mNameUses = mNameUses;
    copy->sScriptName = sScriptName;
    copy->sCampaignName = sCampaignName;
    copy->sChapterName = sChapterName;
    copy->sMissionName = sMissionName;
    copy->nCampaignType = nCampaignType;
    copy->vTemplates = vTemplates;
    copy->oMissionGUID = oMissionGUID;
}

IScenarioTracker* CScenarioTracker2::Duplicate() {
    auto* copy = new CScenarioTracker2;
    CopyInto(copy);
    // A running Lua state is not copied: the script is loaded afresh from its name, which CopyInto
    // must have set by then. Values the script had built up in its old state do not carry over.
    copy->LoadScript(copy->sScriptName);
    return copy;
}

void CScenarioTracker2::LoadOpponents() {
    if (!vOpponents.empty())
        return;
    ReadDataList(PERSONALS_FILE, PERSONALS_CONTAINER, vOpponents);
}

// Ranks the names of the first matching class by their use counts and returns the front one. Only
// slot classes 0, 1 and 2 are ever given to name lists, so a unit of slot class 3 gets an empty
// name.
std::string CScenarioTracker2::ChoosePersonalName(const char* recordName, const std::string& side) {
    LoadOpponents();
    const int slotClass = GetUnitTypeSlotClass(recordName != nullptr ? recordName : "");
    for (const SOpponentSide& opponent : vOpponents) {
        if (opponent.Side != side)
            continue;
        const auto found =
            std::find_if(opponent.Classes.begin(), opponent.Classes.end(),
                         [slotClass](const SOpponentClass& entry) { return entry.slotClass == slotClass; });
        // Moves on to a later entry with the same side, if there is one. Once a class does match,
        // its list decides, even when it has no names.
        if (found == opponent.Classes.end())
            continue;
        std::vector<SPersonalNameUse> candidates;
        for (const std::string& name : found->Names) {
            const SPersonalNameUse* use = FindNameUse(name);
            // A name never given has zeros for all three counts and so goes ahead of the used
            // ones.
            candidates.push_back(use != nullptr
                                     ? SPersonalNameUse{name, use->lastUse, use->timesGiven, use->bearers}
                                     : SPersonalNameUse{name});
        }
        // Stable, so that among equal uses the file's order decides.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const SPersonalNameUse& left, const SPersonalNameUse& right) {
                             // Compares the time first, then the times given, then the bearers.
                             // With a last given at 500, b at 300 and c never, the order is c, b,
                             // a.
                             return std::tie(left.lastUse, left.timesGiven, left.bearers) <
                                    std::tie(right.lastUse, right.timesGiven, right.bearers);
                         });
        return candidates.empty() ? std::string() : candidates.front().name;
    }
    return std::string();
}

// Looks up with find rather than the index operator, so that asking about a name does not create
// an entry for it.
const SPersonalNameUse* CScenarioTracker2::FindNameUse(const std::string& name) const {
    const auto found = mNameUses.find(name);
    return found != mNameUses.end() ? &found->second : nullptr;
}

void CScenarioTracker2::AssignPersonalName(IScenarioUnit* unit, const std::string& side) {
    auto* scenarioUnit = dynamic_cast<CScenarioUnit*>(unit);
    if (scenarioUnit == nullptr)
        return;
    // Chosen while the unit still counts as a bearer of its old name. The result may be empty, and
    // is then counted under the empty key like any other name.
    std::string name = ChoosePersonalName(scenarioUnit->GetName().c_str(), side);
    ToLower(name);
    // Must run before SetNameKey, since the old key is read from the unit. An unknown key gets a
    // fresh entry here. If the new name equals the old, the bearers go down and up by one and end
    // unchanged.
    SPersonalNameUse& old = mNameUses[scenarioUnit->GetNameKey()];
    old.bearers = WrappingSubtract(old.bearers, 1);
    scenarioUnit->SetNameKey(name);
    SPersonalNameUse& use = mNameUses[name];
    use.name = name;
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    // Without a timer the time is 0, as for a name never given, and the number of times given then
    // decides in the next choice.
    use.lastUse = timer != nullptr ? timer->GetRealTime() : 0;
    use.timesGiven = WrappingAdd(use.timesGiven, 1);
    use.bearers = WrappingAdd(use.bearers, 1);
}

void CScenarioTracker2::SerializePlayers(IStructureSaver* saver) {
    if (saver->IsReading()) {
        vPlayers.clear();
        // Chunk occurrences are counted from 1, hence the loop's bounds; the counter chooses which
        // occurrence the next read takes.
        const int count = saver->CountChunks(CHUNK_VECTOR_ELEMENT);
        for (int k = 1; k <= count; ++k) {
            saver->SetChunkCounter(k);
            // Read straight into the owning holder, so that the record is
            // admitted as the kind of reference that keeps it.
            SPlayerEntry& entry = vPlayers.emplace_back();
            SerializeBodyChunk(saver, CHUNK_VECTOR_ELEMENT, [&] {
                SerializeRaw4(saver, CHUNK_PLAYER_ID, &entry.id);
                SerializeObjectRef(saver, CHUNK_PLAYER_RECORD, entry.record);
            });
            // An entry whose record did not load is damage: every listed
            // player has a record.
            if (!entry.record)
                vPlayers.pop_back();
        }
        return;
    }
    int k = 0;
    for (SPlayerEntry& entry : vPlayers) {
        saver->SetChunkCounter(++k);
        SerializeBodyChunk(saver, CHUNK_VECTOR_ELEMENT, [&] {
            SerializeRaw4(saver, CHUNK_PLAYER_ID, &entry.id);
            SerializeObjectRef(saver, CHUNK_PLAYER_RECORD, entry.record);
        });
    }
}

void CScenarioTracker2::SerializeNameUses(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        for (auto& entry : mNameUses) {
            // Map keys are const, while the routine that both reads and writes needs a string it
            // may change.
            std::string key = entry.first;
            SerializeString(saver, CHUNK_NAME_USE_KEY, key);
            SerializeBodyChunk(saver, CHUNK_NAME_USE_VALUE, [&] { SerializeNameUse(saver, entry.second); });
        }
        return;
    }
    mNameUses.clear();
    // Held at zero or above, because a negative count turned into size_t would ask for an enormous
    // vector.
    std::vector<std::string> keys(static_cast<size_t>(std::max(saver->CountChunks(CHUNK_NAME_USE_KEY), 0)));
    for (size_t k = 0; k < keys.size(); ++k) {
        saver->SetChunkCounter(static_cast<int>(k + 1));
        SerializeString(saver, CHUNK_NAME_USE_KEY, keys[k]);
    }
    // The values are read in a second pass and paired with the keys by occurrence number, so keys
    // and values must be written in the same order. A repeated key would have its entry
    // overwritten by the later value.
    for (size_t k = 0; k < keys.size(); ++k) {
        SPersonalNameUse& use = mNameUses[keys[k]];
        saver->SetChunkCounter(static_cast<int>(k + 1));
        SerializeBodyChunk(saver, CHUNK_NAME_USE_VALUE, [&] { SerializeNameUse(saver, use); });
    }
}

void CScenarioTracker2::SerializeStringStacks(IStructureSaver* saver) {
    SerializeVectorBody(saver, vStringStacks,
                        [](IStructureSaver* stackSaver, std::vector<std::string>& stack) {
                            // One element chunk for each stack, with the stack's strings in its
                            // body; the wrapper keeps the strings of different stacks apart.
                            SerializeBodyChunk(stackSaver, CHUNK_VECTOR_ELEMENT,
                                               [&] { SerializeStringVectorBody(stackSaver, stack); });
                        });
}

int CScenarioTracker2::Serialize(IStructureSaver* saver) {
    SerializeBodyChunk(saver, CHUNK_PLAYERS, [&] { SerializePlayers(saver); });
    SerializeObjectRef(saver, CHUNK_USER_PLAYER, pUserPlayer);
    SerializeBodyChunk(saver, CHUNK_NAME_USES, [&] { SerializeNameUses(saver); });
    SerializeString(saver, CHUNK_SCRIPT_NAME, sScriptName);
    SerializeString(saver, CHUNK_CAMPAIGN_NAME, sCampaignName);
    SerializeString(saver, CHUNK_CHAPTER_NAME, sChapterName);
    SerializeString(saver, CHUNK_MISSION_NAME, sMissionName);
    SerializeRaw4(saver, CHUNK_CAMPAIGN_TYPE, &nCampaignType);
    SerializeBodyChunk(saver, CHUNK_TEMPLATES, [&] { SerializeStringVectorBody(saver, vTemplates); });
    // Stored as raw bytes, so the layout and size of the key's struct are part of the saved
    // format.
    saver->DataChunk(CHUNK_MISSION_GUID, &oMissionGUID, sizeof oMissionGUID);
    SerializeString(saver, CHUNK_DIFFICULTY, sDifficulty);
    SerializeBodyChunk(saver, CHUNK_STRING_STACKS, [&] { SerializeStringStacks(saver); });
    // Has to follow the reads above: the check needs both the chapter and the script name. A
    // rejected name is emptied before LoadScript, which then leaves no script state. Missing
    // stacks are added empty, so a save with fewer of them still loads.
    if (saver->IsReading()) {
        if (!IsChapterScript(sChapterName, sScriptName))
            sScriptName.clear();
        LoadScript(sScriptName);
        if (vStringStacks.size() < NUM_STRING_STACKS)
            vStringStacks.resize(NUM_STRING_STACKS);
    }
    return 0;
}

// Brings the members back to their initial values. Emptying the opponents makes LoadOpponents read
// the names file again at the next choice of a name.
void CScenarioTracker2::ClearContents() {
    vPlayers.clear();
    pUserPlayer.Reset();
    nUserPlayerID = -1;
    sDifficulty.clear();
    vOpponents.clear();
    mNameUses.clear();
    pScript.reset();
    sScriptName.clear();
    sCampaignName.clear();
    sChapterName.clear();
    sMissionName.clear();
    nCampaignType = -1;
    vTemplates.clear();
    vStringStacks.clear();
    oMissionGUID = {};
}
