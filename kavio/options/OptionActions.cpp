// The fixed table behind the options' Action and ActionFill names: what each
// option does to the running system when it is set, and which entries a list
// editor offers. Modules are looked up in the registry at every call; one
// that is absent is skipped.

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/GameSpeed.h"
#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IGlobalVars.h"
#include "kavio/options/OptionSystem.h"
#include "platform/com/ComError.h"

namespace {

// The global variable that mirrors an option for the code that reads it.
const char* const MIRROR_PREFIX = "Options.";

_variant_t Converted(const VARIANT& value, VARTYPE type) {
    _variant_t converted;
    CheckHResult(VariantChangeType(&converted, &value, 0, type));
    return converted;
}

std::string AsText(const VARIANT& value) {
    const _variant_t text = Converted(value, VT_BSTR);
    return _bstr_t(text.bstrVal, true).narrow();
}

float AsFloat(const VARIANT& value) { return Converted(value, VT_R4).fltVal; }

IGlobalVars* GlobalVars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

void SetGlobal(const std::string& name, const std::string& text) {
    if (IGlobalVars* vars = GlobalVars())
        vars->SetVar(name.c_str(), text.c_str());
}

void RemoveGlobal(const char* name) {
    if (IGlobalVars* vars = GlobalVars())
        vars->RemoveVar(name);
}

std::string MirrorOf(const std::string& option) { return MIRROR_PREFIX + option; }
std::string FloatText(float value) { return FormatString("%g", static_cast<double>(value)); }

// Sets or removes a flag variable: present as "1" unless the option is "ON".
void SetUnlessOn(const char* flag, const VARIANT& value) {
    if (AsText(value) == "ON")
        RemoveGlobal(flag);
    else
        SetGlobal(flag, "1");
}

struct SActionCall {
    COptionSystem& system;
    const std::string& name;
    const VARIANT& value;
};

// Only a multiplayer game takes its speed from the options.
void SetGameSpeed(const SActionCall& call) {
    if (GetGlobalVarInt("MultiplayerGame", 0) != 1)
        return;
    if (auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER))
        timer->SetSpeed(SpeedCodeFromName(AsText(call.value).c_str()));
}

void SetBlood(const SActionCall& call) {
    SetGlobal(MirrorOf(call.name), AsText(call.value) == "ON" ? "1" : "0");
}

void SetVideoMode(const SActionCall& call) {
    std::vector<std::string> parts;
    SplitString(AsText(call.value), parts, 'x');
    if (parts.size() != 3)
        return;
    const char* const variables[] = {"GFX.Mode.Mission.SizeX", "GFX.Mode.Mission.SizeY",
                                     "GFX.Mode.Mission.BPP"};
    for (size_t i = 0; i < parts.size(); ++i)
        SetGlobal(variables[i], FormatString("%d", ParseInt(parts[i].c_str())));
}

void SetWeather(const SActionCall& call) { SetUnlessOn("Options.NoWeather", call.value); }
void SetMultipleMarkers(const SActionCall& call) { SetUnlessOn("Options.NoMultipleMarkers", call.value); }

// An option without an action of its own is mirrored for whoever reads it.
void MirrorValue(const SActionCall& call) {
    if (call.value.vt == VT_BSTR)
        SetGlobal(MirrorOf(call.name), _bstr_t(call.value.bstrVal, true).narrow());
    else
        SetGlobal(MirrorOf(call.name), FloatText(AsFloat(call.value)));
}

struct SAction {
    std::string_view name;
    void (*run)(const SActionCall& call);
};

const SAction ACTIONS[] = {
    {"SetGameSpeed", SetGameSpeed},
    {"SetBlood", SetBlood},
    {"SetVideoMode", SetVideoMode},
    {"SetWeather", SetWeather},
    {"SetMultipleMarkers", SetMultipleMarkers},
};

struct SFillProducer {
    std::string_view name;
    std::vector<std::string> (*produce)();
};

std::vector<std::string> GameSpeeds() { return {"VerySlow", "Slow", "Normal", "Fast", "VeryFast"}; }
std::vector<std::string> Difficulties() { return {"Easy", "Normal", "Hard", "Ironman"}; }
std::vector<std::string> OnOff() { return {"ON", "OFF"}; }

bool GlobalNonZero(const char* name) { return GetGlobalVarInt(name, 0) != 0; }

std::vector<std::string> TextureQualities() {
    const int limit = GetGlobalVarInt("GFX.Limit.TextureQuality", 100);
    std::vector<std::string> entries;
    const bool small = GlobalNonZero("GFX.Caps.Texture.Format.ARGB0565") &&
                       GlobalNonZero("GFX.Caps.Texture.Format.ARGB1555") &&
                       GlobalNonZero("GFX.Caps.Texture.Format.ARGB4444");
    if (small && limit >= 0)
        entries.push_back("Low");
    if (GlobalNonZero("GFX.Caps.Texture.Format.DXT") && limit >= 1)
        entries.push_back("Compressed");
    if (GlobalNonZero("GFX.Caps.Texture.Format.ARGB8888") && limit >= 2)
        entries.push_back("High");
    return entries;
}

const SFillProducer FILL_PRODUCERS[] = {
    {"GetGameSpeed", GameSpeeds},
    {"GetDifficulty", Difficulties},
    {"GetOnOff", OnOff},
    {"GetTextureQuality", TextureQualities},
};

}  // namespace

void COptionSystem::RunAction(const std::string& name, const VARIANT& value) {
    const SOption* option = FindVar(name);
    if (!option)
        return;
    const SActionCall call{*this, name, value};
    for (const SAction& action : ACTIONS) {
        if (action.name == option->Action) {
            action.run(call);
            return;
        }
    }
    if (!IsSecret(name))
        MirrorValue(call);
}

void COptionSystem::FillValues(const std::string& fill) {
    for (const SFillProducer& producer : FILL_PRODUCERS) {
        if (producer.name == fill) {
            std::vector<std::string> entries = producer.produce();
            vFillValues.insert(vFillValues.end(), std::make_move_iterator(entries.begin()),
                               std::make_move_iterator(entries.end()));
            return;
        }
    }
}
