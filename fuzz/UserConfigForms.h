#pragma once
// The player's configuration for the user-config fuzz target and its seeds:
// the default configuration ("defconf.cfg") of a set of options, one for
// each action and list of the option system and a secret, with key bindings,
// written by the options' and the input module's own serialisers; and the
// services the user profile reads a configuration into, fresh and in the
// registry for an object's life.

#include <string>

#include "game/scenario/UserProfile.h"
#include "kavio/IOptionSystem.h"
#include "kavio/ISingleton.h"
#include "kavio/options/OptionSystem.h"
#include "outside/input/Input.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TreeTestSupport.h"

struct SDefaultOption {
    const char* name;
    _variant_t value;
    const char* action;
    const char* fill;
};

inline std::string DefaultConfigXML() {
    const SDefaultOption OPTIONS[] = {
        {"GamePlay.GameSpeed", _variant_t(L"Normal"), "SetGameSpeed", "GetGameSpeed"},
        {"GamePlay.Difficulty", _variant_t(L"Hard"), "SetDifficulty", "GetDifficulty"},
        {"GamePlay.PlayerName", _variant_t(L"Anna"), "", ""},
        {"GamePlay.Hints", _variant_t(int16_t{1}), "", ""},
        {"Sound.MusicVolume", _variant_t(int16_t{80}), "SetMusicVolume", ""},
        {"Sound.SFXVolume", _variant_t(int16_t{70}), "SetSFXVolume", ""},
        {"GFX.Blood", _variant_t(L"ON"), "SetBlood", "GetOnOff"},
        {"GFX.Mode", _variant_t(L"1024x768x32"), "SetVideoMode", "GetVideoModes"},
        {"GFX.Gamma.Brightness", _variant_t(60.0f), "SetGammaCorrection", ""},
        {"GFX.TextureQuality", _variant_t(L"High"), "SetTextureQuality", "GetTextureQuality"},
        {"GFX.Weather", _variant_t(L"OFF"), "SetWeather", "GetOnOff"},
        {"GFX.MultipleMarkers", _variant_t(L"ON"), "SetMultipleMarkers", "GetOnOff"},
        {"GFX.ParticlesDensity", _variant_t(100), "SetParticlesDensity", ""},
        {"GFX.OptBuffers", _variant_t(L"ON"), "SetOptBuffers", "GetOnOff"},
        {"Mouse.Sensitivity", _variant_t(int16_t{25}), "SetMouseSensitivity", ""},
        {"Mouse.HWCursor", _variant_t(L"ON"), "SetHWCursor", "GetOnOff"},
        {"Multiplayer.ServerPassword", _variant_t(L"secret"), "", ""},
    };
    CInput input;
    input.Bind("Quicksave", 63);
    input.Bind("Pause", 19);
    return WriteTree([&](IDataTree* tree) {
        tree->StartChunk("Options");
        tree->StartContainerChunk("Vars");
        int order = 0;
        for (const SDefaultOption& option : OPTIONS) {
            COptionSystem::SSerialVar element;
            element.KeyName = option.name;
            element.SetVariant(option.value);
            element.Default = option.value;
            element.Action = option.action;
            element.ActionFill = option.fill;
            element.EditorType = *option.fill != '\0' ? OPTION_EDITOR_LIST : OPTION_EDITOR_DEFAULT;
            element.Flags = 1 << (order % 3);
            element.Order = order;
            element.InstantApply = order % 2 == 0;
            tree->StartContainerElement(order++);
            element.SerializeTree(tree);
        }
        tree->FinishContainerChunk();
        tree->FinishChunk();
        input.SerializeSettings(tree);
    });
}

// A new option system, input module and user profile, each in the registry.
class CConfigServices {
public:
    CRefPtr<COptionSystem> pOptions = new COptionSystem;
    CRefPtr<CInput> pInput = new CInput;
    CRefPtr<CUserProfile> pProfile = new CUserProfile;

private:
    CRegistrySlot oOptionsSlot{SINGLETON_OPTION_SYSTEM, pOptions.Get()};
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
    CRegistrySlot oProfileSlot{SINGLETON_USER_PROFILE, pProfile.Get()};
};
