/*
 * Stores option values and pushes new ones into the running system: a set writes the table first
 * and then runs the option's action, because some actions read the table back. Loading with
 * replace only fills the table and leaves the actions to ApplyAll, while a merging load reads into
 * a temporary system and takes over what is absent here. Descriptions and value lists are handed
 * out as pointers to members that the next such request overwrites.
 */
#include "kavio/options/OptionSystem.h"

#include <string_view>

#include "base/KavioBinding.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "kavio/options/OptionSystemIterator.h"
#include "outside/scene/IScene.h"
#include "platform/com/ComError.h"

namespace {

// Every option is saved, except those whose names begin with '*'.
const char* const DEFAULT_EXCLUDE_MASK = "*";

const char* const PLAYER_NAME = "GamePlay.PlayerName";
// What an empty player name becomes.
const char* const PLAYER_NAME_TEXT = "Textes\\PlayerName";

// After a new effects volume the player hears a sample at it.
const char* const SFX_VOLUME_ACTION = "SetSFXVolume";
const char* const VOLUME_SAMPLE = "Sounds\\Settings\\soundsample";

void PlayVolumeSample() {
    if (auto* scene = FindSingleton<IScene>(SINGLETON_SCENE))
        scene->PlaySound(VOLUME_SAMPLE, CVec3{0, 0, 0}, 3, 2, 0, 0, 0, 0);
}

// Options that hold secrets: never written to a saved form.
const char* const SECRET_OPTIONS[] = {"Multiplayer.ServerPassword"};

// "GFX.Gamma.Gamma" gives "GFX"; a name without a dot is its own group, since substr then takes
// the whole text.
std::string GroupOf(const std::string& name) { return name.substr(0, name.find('.')); }

std::wstring AsWideText(const VARIANT& value) {
    _variant_t text;
    CheckHResult(VariantChangeType(&text, &value, 0, VT_BSTR));
    return std::wstring(text.bstrVal, SysStringLen(text.bstrVal));
}

}  // namespace

COptionSystem::COptionSystem() { ResetVars({DEFAULT_EXCLUDE_MASK}); }

void COptionSystem::ClearContents() {
    ResetVars({DEFAULT_EXCLUDE_MASK});
    oDesc = SOptionDesc();
    vFillValues.clear();
}

bool COptionSystem::IsSecret(const std::string& name) {
    for (const char* secret : SECRET_OPTIONS) {
        if (name == secret)
            return true;
    }
    return false;
}

bool COptionSystem::IsTransient(const std::string& name) const {
    // Transient also matters on reading: a load removes such variables from the table, so a stored
    // secret does not outlive it.
    return IsSecret(name) || CTVarSystem::IsTransient(name);
}

bool COptionSystem::SetValue(const char* name, const VARIANT* value) {
    // The copy keeps the value steady while the table changes, even if the caller's pointer leads
    // into the table itself.
    const _variant_t copy(*value);
    if (name == std::string_view(PLAYER_NAME))
        StorePlayerName(copy);
    else
        StoreValue(name, copy);
    RunAction(name, copy);
    // Comes after RunAction, so that the sample sounds at the new volume and not the old one.
    if (const SOption* option = FindVar(name); option && option->Action == SFX_VOLUME_ACTION)
        PlayVolumeSample();
    return true;
}

const SOptionDesc* COptionSystem::GetOptionDesc(const char* name) {
    const SOption* option = FindVar(name);
    if (!option)
        return nullptr;
    oDesc.group = GroupOf(name);
    oDesc.name = name;
    oDesc.valueType = option->vt;
    oDesc.EditorType = option->EditorType;
    oDesc.Flags = option->Flags;
    oDesc.Default = option->Default;
    oDesc.InstantApply = option->InstantApply;
    return &oDesc;
}

const std::vector<std::string>* COptionSystem::GetFillValues(const char* name) {
    vFillValues.clear();
    const SOption* option = FindVar(name);
    // Other editors and options without an ActionFill get an empty list, not null.
    if (option && option->EditorType == OPTION_EDITOR_LIST && !option->ActionFill.empty())
        FillValues(option->ActionFill);
    return &vFillValues;
}

IOptionSystemIterator* COptionSystem::CreateIterator(int mask) {
    return new COptionSystemIterator(this, mask);
}

bool COptionSystem::SerializeTree(IDataTree* tree) {
    if (tree->StartChunk("Options") == 1) {
        SerializeVars(tree);
        tree->FinishChunk();
    }
    return true;
}

void COptionSystem::ApplyAll() {
    CRefPtr<COptionSystemIterator> iterator = new COptionSystemIterator(this, OPTION_MASK_ALL);
    // The iterator works on a snapshot of names, in ascending Order, so an action that changes the
    // table cannot upset the walk; a name removed meanwhile fails GetValue and is skipped.
    for (; !iterator->IsEnd(); iterator->Next()) {
        const std::string name = *iterator->GetCurrentName();
        _variant_t value;
        if (GetValue(name.c_str(), &value))
            RunAction(name, value);
    }
}

void COptionSystem::LoadTree(IDataTree* tree, bool replace) {
    if (replace) {
        SerializeTree(tree);
        return;
    }
    CRefPtr<COptionSystem> loaded = new COptionSystem;
    loaded->LoadTree(tree, true);
    CRefPtr<COptionSystemIterator> iterator = new COptionSystemIterator(loaded, OPTION_MASK_ALL);
    for (; !iterator->IsEnd(); iterator->Next()) {
        const std::string name = *iterator->GetCurrentName();
        const SOption& option = *loaded->FindVar(name);
        const SOption* own = FindVar(name);
        if (name == PLAYER_NAME) {
            // An empty name here counts as missing, so a loaded one may replace it.
            if (!own || AsWideText(*own).empty()) {
                // The copy brings the description, including the Action, which SetValue alone
                // would leave at its defaults for a new variable. SetValue then supplies the
                // fallback for an empty name and runs the action.
                CopyVar(name, option);
                SetValue(name.c_str(), &option);
            }
        } else if (!own) {
            // Copies the whole record but runs no action and leaves the changed flag alone.
            CopyVar(name, option);
        }
    }
}

void COptionSystem::StorePlayerName(const VARIANT& value) {
    std::wstring name = AsWideText(value);
    if (name.empty())
        name = PlayerNameText();
    StoreValue(PLAYER_NAME, _variant_t(name.c_str()));
}

std::wstring COptionSystem::PlayerNameText() {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* text = texts ? texts->GetText(PLAYER_NAME_TEXT) : nullptr;
    return text ? std::wstring(text->GetText(), static_cast<size_t>(text->GetLength())) : std::wstring();
}
