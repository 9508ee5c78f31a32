// Writes the starting corpus of the user-config fuzz target into the folder
// given as the only argument: the default configuration, the configuration
// the game writes of a fresh profile over it, and of a profile that was
// played (help screens, cut scenes, template usage, chat relations,
// variables, load counters, a MOD and changed options and bindings).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/UserConfigForms.h"
#include "game/shell/systems/GameSystems.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

GUID Mission(unsigned char first) {
    GUID mission = {};
    mission.Data1 = first;
    mission.Data4[7] = 0x5E;
    return mission;
}

void Play(CConfigServices& services) {
    CUserProfile* profile = services.pProfile;
    profile->SetHelpScreenShown(3, 1);
    profile->SetHelpScreenShown(7, 12);
    profile->AddCutScene("movies\\intro");
    profile->AddCutScene("movies\\chapter1");
    profile->AddTemplateUsage("templates\\t1", 2, "graph1", 1, 3, 1);
    profile->AddTemplateUsage("templates\\t2", 1, "graph2", 1, 0, 2);
    profile->SetChatRelation(L"Boris", 2);
    profile->SetMOD("mymod\\");
    profile->SetVar("Autodetect.VideoCard", 11);
    profile->SetVar("Campaign.Finished", 1);
    profile->IncLoadCounter(Mission(1));
    profile->IncLoadCounter(Mission(1));
    profile->IncLoadCounter(Mission(9));
    const _variant_t volume(int16_t{35});
    services.pOptions->SetValue("Sound.MusicVolume", &volume);
    const _variant_t name(L"Boris");
    services.pOptions->SetValue("GamePlay.PlayerName", &name);
    const _variant_t added(L"added");
    services.pOptions->SetValue("GamePlay.Added", &added);
    services.pInput->Bind("Screenshot", 88);
}

}  // namespace

int main(int argc, char** argv) {
    const SSeedsInTemporaryFolder run(argc, argv);
    if (run.folder.empty())
        return 2;
    const std::string& folder = run.folder;
    const CTempFolder& temporary = run.temporary;
    const std::string defaults = DefaultConfigXML();
    WriteSeed(folder, "defconf.cfg", defaults);
    temporary.Write("defconf.cfg", defaults);

    CConfigServices services;
    if (!LoadSaveConfig(true))
        return 1;
    services.pProfile->SetChanged();
    if (!LoadSaveConfig(false))
        return 1;
    WriteSeed(folder, "fresh.cfg", FileText(temporary.Path() / "config.cfg"));

    Play(services);
    if (!LoadSaveConfig(false))
        return 1;
    WriteSeed(folder, "played.cfg", FileText(temporary.Path() / "config.cfg"));
    return 0;
}
