#pragma once
// The program run whole, as a player starts it: `game` and its modules in an
// install folder of their own (which takes the configuration, the saves and
// the log files a run writes), on a copy of the sample data, with its
// registry in a folder of the test's and every stand-in movie cut to a few
// frames, drawing off screen with two rasteriser threads. Each run is a child
// process with a time limit. The test program defines SAMPLE_DATA_FOLDER,
// the tree's data/sample.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Paths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

extern char** environ;

inline const std::filesystem::path SAMPLE_FOLDER = SAMPLE_DATA_FOLDER;
constexpr int GAME_RUN_MOVIE_FRAMES = 5;
constexpr auto GAME_RUN_LIMIT = std::chrono::seconds(90);

// An install folder, a copy of the sample data and a registry folder.
class CGameFixture : public CTempFolder {
public:
    // Every module the build made goes in; `replaced` is left out, or takes
    // the place of a test module of the build when `replacement` names one.
    explicit CGameFixture(const std::string& replaced = "", const std::string& replacement = "") {
        namespace fs = std::filesystem;
        fs::create_directories(Install());
        for (const auto& entry : fs::directory_iterator(GetProgramFolder())) {
            const fs::path& file = entry.path();
            if ((file.filename() == "game" || file.extension() == ".dll") && file.filename() != replaced)
                LinkOrCopy(file, Install() / file.filename());
        }
        if (!replacement.empty())
            LinkOrCopy(fs::path(GetProgramFolder()) / replacement, Install() / replaced);
        fs::create_directories(Sample() / "data");
        fs::copy_file(SAMPLE_FOLDER / "data" / "sample.pak", Sample() / "data" / "sample.pak");
        fs::create_directories(Path() / "config");
    }

    std::filesystem::path Install() const { return Path() / "install"; }
    std::filesystem::path Sample() const { return Path() / "sample"; }

    // Runs the program with the arguments and the campaign the stand-in
    // screens play, none when empty; its standard output and error come back
    // together.
    SChildEnd Run(const std::vector<std::string>& arguments, const std::string& campaign = "") const {
        std::vector<std::string> settings;
        if (!campaign.empty())
            settings.push_back("OSTENVAL_CAMPAIGN=" + campaign);
        return Start(arguments, settings)->Wait(GAME_RUN_LIMIT);
    }

    // Starts the program with the arguments and the environment's settings
    // ("NAME=value", each in place of the test's own) and leaves it running;
    // its standard output and error go to the child's pipe together.
    std::unique_ptr<CChildProcess> Start(const std::vector<std::string>& arguments,
                                         const std::vector<std::string>& settings = {}) const {
        const std::string program = (Install() / "game").string();
        std::vector<std::string> texts = {program};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = {
            "XDG_CONFIG_HOME=" + (Path() / "config").string(),
            "OSTENVAL_MOVIE_FRAMES=" + std::to_string(GAME_RUN_MOVIE_FRAMES), "SDL_VIDEODRIVER=offscreen",
            "LP_NUM_THREADS=0"};
        environment.insert(environment.end(), settings.begin(), settings.end());
        // A campaign is played, and a random mission's map made, only when
        // the run names one.
        std::vector<std::string> setHere = {"OSTENVAL_CAMPAIGN=", "OSTENVAL_RANDOM_MISSION="};
        for (const std::string& setting : environment)
            setHere.push_back(setting.substr(0, setting.find('=') + 1));
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (std::none_of(setHere.begin(), setHere.end(),
                             [&](const std::string& name) { return text.starts_with(name); }))
                environment.push_back(text);
        }
        // Made before the fork: the child only hands them to the program.
        std::vector<char*> argv = Pointers(texts);
        std::vector<char*> envp = Pointers(environment);
        return std::make_unique<CChildProcess>([&](int out) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        });
    }

    // Puts the sample's packed map of that base name into the data copy's
    // maps folder, a loose file beside the archive.
    void AddSampleMap(const std::string& name) const {
        namespace fs = std::filesystem;
        fs::create_directories(Sample() / "data" / "maps");
        fs::copy_file(SAMPLE_FOLDER / "maps" / (name + ".cvm"), Sample() / "data" / "maps" / (name + ".cvm"));
    }

private:
    // The modules are large in the sanitised build: a link when the file
    // system allows one.
    static void LinkOrCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code failed;
        std::filesystem::create_hard_link(from, to, failed);
        if (failed)
            std::filesystem::copy_file(from, to);
    }

    static std::vector<char*> Pointers(std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }
};
