// The release game's whole start-up, from start to exit on the sample data
// with movies of one frame, beside a plain program that opens the same
// window, OpenGL context and OpenAL device and presents and reads back as
// many frames (PlainStartup.cpp). The two run in turns, in one run of this
// program; it prints the median wall time and the peak resident memory of
// each and their ratios. A third line runs the game on a data folder that
// holds a hundred times the sample's files, as a ratio of the sample's time.
//
//     startup_bench [runs]     (5 runs of each by default)

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr int DEFAULT_RUNS = 5;
constexpr int HUNDRED_TIMES = 100;

struct SRun {
    double seconds = 0;
    long peakKilobytes = 0;
    bool succeeded = false;
};

struct SCommand {
    std::vector<std::string> arguments;
    fs::path output;
};

std::vector<std::string> RunEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("SDL_VIDEODRIVER=", 0) != 0 && text.rfind("ALSOFT_DRIVERS=", 0) != 0 &&
            text.rfind("OSTENVAL_MOVIE_FRAMES=", 0) != 0)
            environment.push_back(text);
    }
    environment.insert(environment.end(),
                       {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "OSTENVAL_MOVIE_FRAMES=1"});
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

SRun Run(SCommand command) {
    std::vector<std::string> environment = RunEnvironment();
    std::vector<char*> argv = Pointers(command.arguments);
    std::vector<char*> envp = Pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    SRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage = {};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The frames the game reported in its summary line.
std::optional<int> FramesRun(const fs::path& output) {
    std::ifstream file(output);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::smatch found;
    if (!std::regex_search(all, found, std::regex("Game: ([0-9]+) frames run")))
        return std::nullopt;
    return std::stoi(found[1]);
}

// A copy of the game's folder: the game writes its settings and screenshot
// beside itself, which must not pile up in the build.
bool CopyProgram(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        const bool module = entry.path().extension() == ".dll";
        if ((name == "game" || module) && entry.is_regular_file())
            fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, error);
    }
    return !error && fs::exists(to / "game");
}

// The sample's archive a hundred times over, under names of their own.
bool MakeHundredFold(const fs::path& sample, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder / "data", error);
    for (int copy = 0; copy < HUNDRED_TIMES && !error; ++copy) {
        char name[32];
        std::snprintf(name, sizeof name, "sample%03d.pak", copy);
        fs::copy_file(sample / "data" / "sample.pak", folder / "data" / name,
                      fs::copy_options::overwrite_existing, error);
    }
    return !error;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct SSeries {
    std::vector<double> seconds;
    std::vector<double> peaks;
    bool Add(const SRun& run) {
        seconds.push_back(run.seconds);
        peaks.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
        return run.succeeded;
    }
};

void Print(const char* what, const SSeries& series) {
    std::printf("%-34s median %7.3f s   peak resident %7.1f MB\n", what, Median(series.seconds),
                Median(series.peaks));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DEFAULT_RUNS;
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    const fs::path sample = SAMPLE_DATA_FOLDER;
    char pattern[] = "/tmp/startup_bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const fs::path work = pattern;
    const fs::path program = work / "bin" / "game";
    const fs::path output = work / "output.txt";
    if (!CopyProgram(bin, work / "bin") || !MakeHundredFold(sample, work / "hundred")) {
        std::fprintf(stderr, "startup_bench: cannot prepare %s\n", work.c_str());
        fs::remove_all(work);
        return 1;
    }
    const SCommand onSample = {{program.string(), "-datadir" + sample.string()}, output};
    const SCommand onHundred = {{program.string(), "-datadir" + (work / "hundred").string()}, output};
    // A first run of each, not counted, brings the files into the cache.
    const bool started = Run(onSample).succeeded;
    const std::optional<int> frames = FramesRun(output);
    const SCommand plain = {{(bin / "startup_plain").string(), std::to_string(frames.value_or(0))}, output};
    if (!started || !frames || !Run(plain).succeeded || !Run(onHundred).succeeded) {
        std::fprintf(stderr, "startup_bench: a first run failed; its output is in %s\n", output.c_str());
        return 1;
    }
    SSeries game;
    SSeries bare;
    SSeries hundred;
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        failed |= !game.Add(Run(onSample));
        failed |= !bare.Add(Run(plain));
        failed |= !hundred.Add(Run(onHundred));
    }
    std::printf("%d runs of each, %d frames\n", runs, *frames);
    Print("game on the sample", game);
    Print("plain window, context and device", bare);
    Print("game on 100 times the sample", hundred);
    std::printf("time: game / plain %.2f (at most 1.5)   memory: game / plain %.2f (at most 1.2)\n",
                Median(game.seconds) / Median(bare.seconds), Median(game.peaks) / Median(bare.peaks));
    std::printf("time: 100 times the sample / the sample %.2f (under 1.5)\n",
                Median(hundred.seconds) / Median(game.seconds));
    fs::remove_all(work);
    if (failed)
        std::fprintf(stderr, "startup_bench: a run failed\n");
    return failed ? 1 : 0;
}
