#include "game/scenario/UserProfile.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/scenario/IScenarioTracker.h"
#include "kavio/IDataTree.h"
#include "kavio/IOptionSystem.h"
#include "kavio/serial/ValueForms.h"

namespace {

std::string KeyText(const SMissionGUID& key) {
    std::string text;
    for (const unsigned char byte : key.bytes)
        text += FormatString("%02x", byte);
    return text;
}

IOptionSystem* Options() { return FindSingleton<IOptionSystem>(SINGLETON_OPTION_SYSTEM); }

}  // namespace

CUserProfile::~CUserProfile() = default;

void CUserProfile::AddCutScene(const char* movie) {
    if (movie == nullptr)
        return;
    mCutScenes[movie] = 1;
    bChanged = true;
}

// A MOD chosen and not saved would be lost at the next start, so the choice
// marks the profile changed like any other.
void CUserProfile::SetMOD(const char* name) {
    sMOD = name != nullptr ? name : "";
    bChanged = true;
}

int CUserProfile::IncLoadCounter(const SMissionGUID* key) {
    if (key == nullptr)
        return 0;
    bChanged = true;
    return ++mLoadCounters[KeyText(*key)];
}

void CUserProfile::SetVar(const char* name, int value) {
    if (name == nullptr)
        return;
    mVars[name] = value;
    bChanged = true;
}

int CUserProfile::GetVar(const char* name, int defaultValue) {
    const auto found = name != nullptr ? mVars.find(name) : mVars.end();
    return found != mVars.end() ? found->second : defaultValue;
}

bool CUserProfile::IsChanged() {
    IOptionSystem* options = Options();
    return bChanged || (options != nullptr && options->IsChanged());
}

void CUserProfile::LoadConfig(IDataTree* tree) {
    if (tree == nullptr)
        return;
    SerializeChunk(tree, "Vars", mVars);
    SerializeChunk(tree, "CutScenes", mCutScenes);
    SerializeChunk(tree, "LoadCounters", mLoadCounters);
    SerializeChunk(tree, "MOD", sMOD);
    if (IOptionSystem* options = Options())
        options->SerializeTree(tree);
    // Read or just written: either way the file and the profile agree.
    bChanged = false;
}

void CUserProfile::LoadDefaults(IDataTree* tree, int /*reserved*/) {
    IOptionSystem* options = Options();
    if (tree != nullptr && options != nullptr)
        options->LoadTree(tree, false);
}
