/*
 * Keeps the player's lasting state in maps and lists and exchanges it with a configuration tree.
 * Lookups by key use find, so asking for an unknown key adds no entry, while the counting calls
 * create missing entries at zero and add to them. LoadConfig both loads and saves, as the tree's
 * direction says, and passes the same tree to the option system and the input module before the
 * profile's own members. IsChanged likewise combines the state of all three, and either of the
 * other two may be absent.
 */
#include "game/scenario/UserProfile.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "game/scenario/SerialForms.h"
#include "kavio/IDataTree.h"
#include "kavio/IOptionSystem.h"
#include "outside/input/IInput.h"

namespace {

constexpr size_t MAP_ANGLES = 4;
// Variants wrap at 32 but a mask holds 16 bits: variant 33 lands on bit 1, while 20 or -1 (bit 31)
// has no place in the mask and reads as not shown.
constexpr unsigned HELP_VARIANTS = 32;
constexpr unsigned HELP_MASK_BITS = 16;

IOptionSystem* Options() { return FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM); }

IInput* Input() { return FindSingleton<IInput>(SINGLETON_INPUT); }

// A negative variant counts from the top, as its unsigned value would.
unsigned HelpBit(int variant) { return static_cast<unsigned>(variant) % HELP_VARIANTS; }

// One load counter as the configuration lists it.
struct SLoadCounter {
    GUID guid = {};
    int counter = 0;

    void SerializeTree(IDataTree* tree) {
        SerializeTreeRaw(tree, "GUID", guid);
        SerializeTreeInt(tree, "Counter", counter);
    }
};

// Stores the value under the key; true when that changed the table.
template <class Map>
bool StoreValue(Map& map, const typename Map::key_type& key, int value) {
    // One lookup both finds and inserts. A new key counts as a change even with value 0; storing 0
    // there again does not.
    const auto [entry, added] = map.try_emplace(key, value);
    if (!added && entry->second == value)
        return false;
    entry->second = value;
    return true;
}

template <class Map>
int FoundOrZero(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : 0;
}

}  // namespace

void STemplateUsage::SerializeTree(IDataTree* tree) {
    SerializeTreeInt(tree, "Count", Count);
    SerializeTreeKeyedTable(tree, "Graphs", Graphs);
}

CUserProfile::CUserProfile() : vAnglesUsage(MAP_ANGLES, 0) {}

CUserProfile::~CUserProfile() = default;

bool CUserProfile::IsHelpScreenShown(int screen, int variant) {
    const auto found = mHelpScreens.find(screen);
    const unsigned bit = HelpBit(variant);
    // The shift binds tighter than the &, so a mask of 5 (binary 101) reports variants 0 and 2 as
    // shown.
    return found != mHelpScreens.end() && bit < HELP_MASK_BITS && (found->second >> bit & 1u) != 0;
}

void CUserProfile::SetHelpScreenShown(int screen, int variant) {
    uint16_t& mask = mHelpScreens[screen];
    if (const unsigned bit = HelpBit(variant); bit < HELP_MASK_BITS)
        mask = static_cast<uint16_t>(mask | 1u << bit);
    bChanged = true;
}

void CUserProfile::AddCutScene(const std::string& name) {
    if (std::find(vCutScenes.begin(), vCutScenes.end(), name) != vCutScenes.end())
        return;
    vCutScenes.push_back(name);
    bChanged = true;
}

const std::string& CUserProfile::GetCutScene(int index) {
    // The result is a reference, so the empty answer must outlive the call. A reference to a
    // listed name may dangle once AddCutScene grows the vector.
    static const std::string none;
    return index >= 0 && static_cast<size_t>(index) < vCutScenes.size()
               ? vCutScenes[static_cast<size_t>(index)]
               : none;
}

void CUserProfile::AddTemplateUsage(const std::string& templ, int count, const std::string& graph,
                                    int graphCount, int angle, int angleCount) {
    STemplateUsage& usage = mTemplatesUsage[templ];
    usage.Count += count;
    usage.Graphs[graph] += graphCount;
    // An angle outside 0 to 3 skips only this counter; the template and graph counts above still
    // grow. The element access is unchecked and relies on the vector holding four counters, which
    // the constructor, LoadConfig and ClearContents each restore.
    if (angle >= 0 && static_cast<size_t>(angle) < MAP_ANGLES)
        vAnglesUsage[static_cast<size_t>(angle)] += angleCount;
    bChanged = true;
}

int CUserProfile::GetTemplateUsage(const std::string& templ) {
    const auto found = mTemplatesUsage.find(templ);
    return found != mTemplatesUsage.end() ? found->second.Count : 0;
}

int CUserProfile::GetTemplateGraphUsage(const std::string& templ, const std::string& graph) {
    const auto found = mTemplatesUsage.find(templ);
    return found != mTemplatesUsage.end() ? FoundOrZero(found->second.Graphs, graph) : 0;
}

int CUserProfile::GetAnglesUsage(int angle) {
    vAnglesUsage.resize(MAP_ANGLES);
    // -1 marks an angle out of range, distinct from 0 for an angle not used yet.
    return angle >= 0 && static_cast<size_t>(angle) < MAP_ANGLES ? vAnglesUsage[static_cast<size_t>(angle)]
                                                                 : -1;
}

void CUserProfile::SetChatRelation(const wchar_t* name, int relation) {
    // A null name shares the entry of the empty name, here and in GetChatRelation.
    if (StoreValue(mChatRelations, name != nullptr ? name : L"", relation))
        bChanged = true;
}

int CUserProfile::GetChatRelation(const wchar_t* name) {
    return FoundOrZero(mChatRelations, name != nullptr ? name : L"");
}

void CUserProfile::SetMOD(const std::string& name) {
    if (name == sMOD)
        return;
    sMOD = name;
    bChanged = true;
}

void CUserProfile::IncLoadCounter(const GUID& mission) {
    ++mLoadCounters[mission];
    bChanged = true;
}

int CUserProfile::GetLoadCounter(const GUID& mission) { return FoundOrZero(mLoadCounters, mission); }

void CUserProfile::SetVar(const char* name, int value) {
    // A null name is ignored, and storing the value a variable already has leaves the profile
    // unmarked.
    if (name != nullptr && StoreValue(mVariables, name, value))
        bChanged = true;
}

int CUserProfile::GetVar(const char* name, int defaultValue) {
    const auto found = name != nullptr ? mVariables.find(name) : mVariables.end();
    // The default answers only for a missing variable: one stored as 0 gives 0 even when the
    // default is 5.
    return found != mVariables.end() ? found->second : defaultValue;
}

bool CUserProfile::IsChanged() {
    // The options and input settings keep their own change state, so the profile's flag alone
    // would miss edits made there.
    if (IOptionSystem* options = Options(); options != nullptr && options->IsChanged())
        return true;
    if (IInput* input = Input(); input != nullptr && input->IsSettingsChanged())
        return true;
    return bChanged;
}

void CUserProfile::LoadConfig(IDataTree* tree) {
    if (tree == nullptr)
        return;
    if (IOptionSystem* options = Options())
        options->SerializeTree(tree);
    if (IInput* input = Input())
        input->SerializeSettings(tree);
    CRefPtr<IDataTree> held = tree;
    SerializeTreeKeyedTable(tree, "HelpScreens", mHelpScreens);
    SerializeTreeStringVector(tree, "CutScenes", vCutScenes);
    SerializeTreeKeyedTable(tree, "TemplatesUsage", mTemplatesUsage, TREE_RECORD_FORM);
    SerializeTreeIntVector(tree, "AnglesUsage", vAnglesUsage);
    // Relations are stored as the hexadecimal text of their four bytes, so relation 2 is
    // "02000000", unlike the plain integers of "Variables".
    SerializeTreeKeyedTable(tree, "ChatRelations", mChatRelations, TREE_RAW4_FORM);
    SerializeTreeString(tree, "MOD", sMOD);
    SerializeTreeKeyedTable(tree, "Variables", mVariables);
    // The tree may list fewer or more angles than four: a list of 7 and 2 becomes 7, 2, 0, 0, and
    // surplus entries are dropped.
    vAnglesUsage.resize(MAP_ANGLES);
    SerializeLoadCounters(tree);
    // Read or just written: either way the file and the profile agree.
    bChanged = false;
}

// The counters travel as a list of records; reading keeps the first count
// of a mission listed twice, and a missing list leaves no counters.
void CUserProfile::SerializeLoadCounters(IDataTree* tree) {
    // When reading, this list starts empty and stays so if the tree has no "LoadCounters", which
    // is why the table ends up empty in that case.
    std::vector<SLoadCounter> counters;
    if (!tree->IsReading()) {
        for (const auto& [mission, count] : mLoadCounters)
            counters.push_back({mission, count});
    }
    SerializeTreeRecordVector(tree, "LoadCounters", counters);
    if (!tree->IsReading())
        return;
    mLoadCounters.clear();
    // try_emplace leaves an existing entry alone: records with counts 3 and then 5 for one mission
    // give 3.
    for (const SLoadCounter& counter : counters)
        mLoadCounters.try_emplace(counter.guid, counter.counter);
}

// Reaches only the options and input settings; the profile's own members and its change flag stay
// as they are. `replace` is passed on to both unchanged.
void CUserProfile::LoadDefaults(IDataTree* tree, bool replace) {
    if (tree == nullptr)
        return;
    if (IOptionSystem* options = Options())
        options->LoadTree(tree, replace);
    if (IInput* input = Input())
        input->LoadDefaultSettings(tree, replace);
}

void CUserProfile::ClearContents() {
    mVariables.clear();
    mHelpScreens.clear();
    vCutScenes.clear();
    mTemplatesUsage.clear();
    // Assigned rather than cleared like the others, because AddTemplateUsage needs the four
    // counters to exist.
    vAnglesUsage.assign(MAP_ANGLES, 0);
    mChatRelations.clear();
    sMOD.clear();
    mLoadCounters.clear();
    bChanged = false;
}
