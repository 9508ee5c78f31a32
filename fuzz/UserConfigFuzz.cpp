// Reads arbitrary bytes as the player's configuration files, in a temporary
// current folder through the game's configuration load: once as
// "config.cfg" over the default configuration, once as "defconf.cfg" alone.
// Each round reads into a new user profile, option system and input module,
// applies every option as the game does after the load, walks the options
// as the options screens do, and saves the configuration again as the game
// does at exit. The global variables the options set go after each round.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/UserConfigForms.h"
#include "game/shell/systems/GameSystems.h"
#include "kavio/IGlobalVars.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

// The global variables the options' actions set.
constexpr const char* OPTION_VARIABLES[] = {"GFX.Mode.Mission.SizeX", "GFX.Mode.Mission.SizeY",
                                            "GFX.Mode.Mission.BPP"};
constexpr char OPTION_VARIABLE_PREFIX[] = "Options.";

void WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void UseOptions(IOptionSystem* options) {
    options->ApplyAll();
    CRefPtr<IOptionSystemIterator> iterator = options->CreateIterator(OPTION_MASK_ALL);
    for (; !iterator->IsEnd(); iterator->Next()) {
        if (const SOptionDesc* desc = iterator->GetDesc())
            options->GetFillValues(desc->name.c_str());
    }
}

void UseProfile(IUserProfile* profile) {
    for (int i = 0; i < profile->GetNumCutScenes(); ++i)
        profile->GetCutScene(i);
    for (int angle = -1; angle <= 4; ++angle)
        profile->GetAnglesUsage(angle);
    profile->IsHelpScreenShown(3, 1);
    profile->GetMOD();
}

void ForgetOptionVariables() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    vars->RemoveVarsByPrefix(OPTION_VARIABLE_PREFIX);
    for (const char* name : OPTION_VARIABLES)
        vars->RemoveVar(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const CTempFolder folder;
    static const std::string defaults = DefaultConfigXML();
    const CWorkingFolder here(folder.Path());
    for (const bool asDefaults : {false, true}) {
        std::filesystem::remove(folder.Path() / "config.cfg");
        if (asDefaults) {
            WriteFile(folder.Path() / "defconf.cfg", data, size);
        } else {
            WriteFile(folder.Path() / "config.cfg", data, size);
            WriteFile(folder.Path() / "defconf.cfg", defaults.data(), defaults.size());
        }
        {
            CConfigServices services;
            LoadSaveConfig(true);
            UseOptions(services.pOptions);
            UseProfile(services.pProfile);
            services.pProfile->SetChanged();
            LoadSaveConfig(false);
        }
        ForgetOptionVariables();
    }
    return 0;
}
