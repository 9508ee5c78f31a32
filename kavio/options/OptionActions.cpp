// The fixed table behind the options' Action and ActionFill names: what each
// option does to the running system when it is set, and which entries a list
// editor offers. Modules are looked up in the registry at every call; one
// that is absent is skipped.

#include <algorithm>
#include <cstdint>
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
#include "gfx/IGFX.h"
#include "gfx/ITextureManager.h"
#include "kavio/IGlobalVars.h"
#include "kavio/options/GammaRamp.h"
#include "kavio/options/OptionSystem.h"
#include "outside/ailogic/IAILogic.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/scene/ISceneResources.h"
#include "platform/com/ComError.h"
#include "sfx/ISFX.h"

namespace {

// Set while the difficulty forbids saving during a mission.
const char* const SAVES_DISABLED = "Options.MissionSave.Disabled";

// The global variable that mirrors an option for the code that reads it.
const char* const MIRROR_PREFIX = "Options.";

// A value that cannot be converted, such as a word where a number is asked for, raises _com_error
// here; RunAction catches it, so the actions need no checks of their own.
_variant_t Converted(const VARIANT& value, VARTYPE type) {
    _variant_t converted;
    CheckHResult(VariantChangeType(&converted, &value, 0, type));
    return converted;
}

std::string AsText(const VARIANT& value) {
    const _variant_t text = Converted(value, VT_BSTR);
    // The true asks for a copy of the string: the variant and the _bstr_t each free what they
    // hold, so sharing one BSTR would free it twice.
    return _bstr_t(text.bstrVal, true).narrow();
}

int16_t AsShort(const VARIANT& value) { return Converted(value, VT_I2).iVal; }
int AsInt(const VARIANT& value) { return Converted(value, VT_I4).lVal; }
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

// A global variable read with "%f", or the default when it is absent.
float GlobalFloat(const char* name, float defaultValue) {
    IGlobalVars* vars = GlobalVars();
    const char* text = vars ? vars->GetVar(name) : nullptr;
    return text ? ParseFloat(text) : defaultValue;
}

// Sets or removes a flag variable: present as "1" unless the option is "ON".
void SetUnlessOn(const char* flag, const VARIANT& value) {
    // The comparison is exact, so "on" or an empty text sets the flag just as "OFF" does.
    if (AsText(value) == "ON")
        RemoveGlobal(flag);
    else
        SetGlobal(flag, "1");
}

// Holds references only, to RunAction's arguments, so an action must not keep it beyond its own
// call.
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

// A volume of 0 to 100, scaled by its master setting, to the sound engine's
// 0 to 1.
float ScaledVolume(const VARIANT& value, const char* master) {
    // The product is cut to a whole number before it is brought to the 0 to 1 range: a setting of
    // 75 with a master of 0.5 gives 37.5, then 37, then 0.37.
    const float scaled = GlobalFloat(master, 1.0f) * static_cast<float>(AsShort(value));
    return static_cast<float>(static_cast<int16_t>(scaled) * 0.01);
}

void SetMusicVolume(const SActionCall& call) {
    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX))
        sfx->SetStreamMasterVolume(ScaledVolume(call.value, "Sound.StreamMasterVolume"));
    // The mirror takes the player's own setting, not the scaled volume, and is written even when
    // no sound engine is registered.
    SetGlobal(MirrorOf(call.name), FloatText(AsFloat(call.value)));
}

void SetSFXVolume(const SActionCall& call) {
    if (auto* sfx = FindSingleton<ISFX>(SINGLETON_SFX))
        sfx->SetSFXMasterVolume(ScaledVolume(call.value, "Sound.SFXMasterVolume"));
    SetGlobal(MirrorOf(call.name), FloatText(AsFloat(call.value)));
}

// The text picks a row of LEVELS by exact name. "Ironman" sets difficulty 2 like "Hard" and also
// forbids saving; a text in no row leaves the AI's difficulty alone but is still mirrored.
void SetDifficulty(const SActionCall& call) {
    // Cleared before the row is looked up, since only a row with noSaves sets it again: going from
    // "Ironman" to "Hard" must allow saving again.
    RemoveGlobal(SAVES_DISABLED);
    const std::string text = AsText(call.value);
    struct SLevel {
        std::string_view name;
        int difficulty;
        bool noSaves;
    };
    constexpr SLevel LEVELS[] = {
        {"Easy", 0, false}, {"Normal", 1, false}, {"Hard", 2, false}, {"Ironman", 2, true}};
    for (const SLevel& level : LEVELS) {
        if (level.name != text)
            continue;
        if (auto* ai = FindSingleton<IAILogic>(SINGLETON_AI_LOGIC))
            ai->SetDifficulty(level.difficulty);
        if (level.noSaves)
            SetGlobal(SAVES_DISABLED, "1");
    }
    SetGlobal(MirrorOf(call.name), text);
}

// Maps the setting linearly: 0 gives 0.5, 25 gives 1.0 and 100 gives 2.5, so the factor stays
// above zero at a setting of 0.
void SetMouseSensitivity(const SActionCall& call) {
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->SetSensitivity(static_cast<float>(AsShort(call.value) * 0.02 + 0.5));
}

void SetHWCursor(const SActionCall& call) {
    constexpr int MOUSE_DEVICE = 2;
    constexpr int CURSOR_HARDWARE = 1;
    constexpr int CURSOR_SOFTWARE = 2;
    // Every text but an exact "OFF" chooses hardware. This one flag drives the mouse device mode,
    // the cursor mode and the mirror, which keeps the three in step.
    const bool hardware = AsText(call.value) != "OFF";
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->SetDeviceMode(MOUSE_DEVICE, hardware);
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->SetCursorMode(hardware ? CURSOR_HARDWARE : CURSOR_SOFTWARE);
    SetGlobal(MirrorOf(call.name), hardware ? "1" : "0");
}

// The option's 0 to 100 setting around the neutral 50, mapped to -1 to 1.
float GammaSetting(COptionSystem& system, const char* name) {
    _variant_t value;
    // A missing option counts as the neutral 50 and maps to 0; 75 gives 0.5 and 0 gives -1. A
    // setting outside 0 to 100 is not limited here.
    const float setting = system.GetValue(name, &value) ? AsFloat(value) : 50.0f;
    return (setting - 50.0f) * 0.02f;
}

// Reads the three settings from the option system and ignores call.value, so one action can serve
// all three options. It needs the new value stored before it runs, as SetValue does; otherwise the
// ramp would be built from the old one.
void SetGammaCorrection(const SActionCall& call) {
    const SGammaCurve curve = ComputeGammaCurve(GammaSetting(call.system, "GFX.Gamma.Brightness"),
                                                GammaSetting(call.system, "GFX.Gamma.Contrast"),
                                                GammaSetting(call.system, "GFX.Gamma.Gamma"));
    const bool calibrate = GetGlobalVarInt("GFX.Caps.Gamma.Calibrate", 0) != 0;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (!gfx)
        return;
    D3DGAMMARAMP ramp;
    // Each channel of D3DGAMMARAMP is an array of 256 WORDs, so GAMMA_RAMP_ENTRIES must not grow
    // past that.
    std::copy(curve.entries.begin(), curve.entries.end(), ramp.red);
    std::copy(curve.entries.begin(), curve.entries.end(), ramp.green);
    std::copy(curve.entries.begin(), curve.entries.end(), ramp.blue);
    gfx->SetGamma(curve.brightness, curve.contrast, curve.gamma);
    gfx->SetGammaRamp(&ramp, calibrate);
}

void SetTextureQuality(const SActionCall& call) {
    const std::string text = AsText(call.value);
    // The codes do not rank the qualities: "Compressed" is 1 and "Low" is 2, whereas the limit in
    // TextureQualities counts "Low" as 0 and "Compressed" as 1. An unknown text gives 0 and
    // changes nothing.
    const int quality = text == "High" ? 3 : text == "Compressed" ? 1 : text == "Low" ? 2 : 0;
    if (quality == 0)
        return;
    if (auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER))
        textures->SetTextureQuality(quality);
}

void SetParticlesDensity(const SActionCall& call) {
    _variant_t current;
    // Takes the stored value, not call.value, so the table must be updated first. A stored 50
    // gives a density of 0.5.
    call.system.GetValue(call.name.c_str(), &current);
    const float density = static_cast<float>(AsInt(current) * 0.01);
    if (auto* resources = FindSingleton<ISceneResources>(SINGLETON_SCENE_RESOURCES))
        resources->SetParticlesDensity(density);
    if (auto* scene = FindSingleton<IScene>(SINGLETON_SCENE))
        scene->SetParticlesDensity(density);
    SetGlobal(MirrorOf(call.name), AsText(call.value));
}

void SetOptBuffers(const SActionCall& call) {
    if (auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX))
        gfx->SetOptBuffers(AsText(call.value) != "OFF");
}

// Only an exact "ON" gives "1" here, while SetOptBuffers and SetHWCursor treat every text but
// "OFF" as on.
void SetBlood(const SActionCall& call) {
    SetGlobal(MirrorOf(call.name), AsText(call.value) == "ON" ? "1" : "0");
}

// "1024x768x32" splits into three parts, for width, height and colour depth; "1024x768" gives two
// and is ignored, leaving all three variables as they were.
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
    // Text is mirrored as it stands. Other types go through a float, so a whole number 5 becomes
    // "5", and a value that cannot convert raises _com_error before anything is written.
    if (call.value.vt == VT_BSTR)
        SetGlobal(MirrorOf(call.name), _bstr_t(call.value.bstrVal, true).narrow());
    else
        SetGlobal(MirrorOf(call.name), FloatText(AsFloat(call.value)));
}

struct SAction {
    std::string_view name;
    void (*run)(const SActionCall& call);
};

// RunAction compares these names exactly with an option's Action. An Action missing from the table
// is not an error: the option is then mirrored like one without an action.
const SAction ACTIONS[] = {
    {"SetGameSpeed", SetGameSpeed},
    {"SetMusicVolume", SetMusicVolume},
    {"SetSFXVolume", SetSFXVolume},
    {"SetDifficulty", SetDifficulty},
    {"SetBlood", SetBlood},
    {"SetMouseSensitivity", SetMouseSensitivity},
    {"SetHWCursor", SetHWCursor},
    {"SetVideoMode", SetVideoMode},
    {"SetGammaCorrection", SetGammaCorrection},
    {"SetTextureQuality", SetTextureQuality},
    {"SetWeather", SetWeather},
    {"SetMultipleMarkers", SetMultipleMarkers},
    {"SetParticlesDensity", SetParticlesDensity},
    {"SetOptBuffers", SetOptBuffers},
};

struct SFillProducer {
    std::string_view name;
    std::vector<std::string> (*produce)();
};

std::vector<std::string> GameSpeeds() { return {"VerySlow", "Slow", "Normal", "Fast", "VeryFast"}; }
// These names must match LEVELS in SetDifficulty letter for letter, or a chosen entry would be
// mirrored without setting a difficulty.
std::vector<std::string> Difficulties() { return {"Easy", "Normal", "Hard", "Ironman"}; }
std::vector<std::string> OnOff() { return {"ON", "OFF"}; }

bool GlobalNonZero(const char* name) { return GetGlobalVarInt(name, 0) != 0; }

std::vector<std::string> TextureQualities() {
    // Without the variable the limit of 100 shuts nothing out. A limit of 1 with every format
    // present offers "Low" and "Compressed", and a negative one offers nothing.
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

std::vector<std::string> VideoModes() {
    std::vector<std::string> entries;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    const SDisplayMode* mode = gfx ? gfx->GetDisplayModes() : nullptr;
    // An entry with bitsPerPixel 0 ends the array; with no graphics engine or no mode list the
    // result is empty. The text has the three-part shape that SetVideoMode splits.
    for (; mode && mode->bitsPerPixel != 0; ++mode)
        entries.push_back(FormatString("%dx%dx%d", mode->width, mode->height, mode->bitsPerPixel));
    return entries;
}

const SFillProducer FILL_PRODUCERS[] = {
    {"GetGameSpeed", GameSpeeds},  {"GetDifficulty", Difficulties},         {"GetOnOff", OnOff},
    {"GetVideoModes", VideoModes}, {"GetTextureQuality", TextureQualities},
};

}  // namespace

void COptionSystem::RunAction(const std::string& name, const VARIANT& value) {
    const SOption* option = FindVar(name);
    if (!option)
        return;
    const SActionCall call{*this, name, value};
    // The values come from the player's configuration, which may hold a text
    // where a number belongs: that option's action is skipped, so the running
    // system keeps what it had, and the other options still apply.
    try {
        // The first match ends the call, so an option with an action is mirrored only if that
        // action writes the mirror itself.
        for (const SAction& action : ACTIONS) {
            if (action.name == option->Action) {
                action.run(call);
                return;
            }
        }
        if (!IsSecret(name))
            MirrorValue(call);
    } catch (const _com_error&) {
        DebugTrace("Options: the value of \"%s\" does not suit its action \"%s\"; the action is skipped\n",
                   name.c_str(), option->Action.c_str());
    }
}

// Clearing the old entries is left to GetFillValues. A name that is not in the table adds nothing.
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
