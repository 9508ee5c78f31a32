// The program `game`. Before main runs, the program is bound to Kavio and has
// loaded every module of its folder (which it makes the current folder).
// main hands the arguments to the program's entry as one command line, the
// way Windows hands it over: the arguments joined with blanks. The shell has
// already taken its quotes away, so a value that holds a blank is passed with
// quotes of its own ('-datadir"/my games/data"'). When the run ends, a few
// lines on standard output tell what it did.

#include <cstdio>
#include <string>

#include "base/KavioBinding.h"
#include "game/shell/modules/ModuleLoader.h"
#include "game/shell/startup/WinMain.h"
#include "platform/win32/EndSignals.h"
#include "platform/win32/Library.h"
#include "platform/win32/Window.h"

BIND_TO_KAVIO_AT_LOAD()
LOAD_MODULES_AT_START()

namespace {

std::string JoinArguments(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argv[i];
    }
    return commandLine;
}

void PrintSummary(const SRunSummary& summary, int exitCode) {
    if (!summary.dataStorage.empty())
        std::printf("Game: data mounted from \"%s\"\n", summary.dataStorage.c_str());
    std::printf("Game: %d modules loaded, %d services created, %d object descriptions read\n",
                summary.modulesLoaded, summary.servicesCreated, summary.objectDescriptions);
    if (summary.mainLoopStarted)
        std::printf("Game: %d frames run%s\n", summary.framesRun,
                    summary.mainLoopFailed ? ", then the main loop failed" : "");
    else
        std::printf("Game: the start-up failed before the main loop\n");
    std::printf("Game: exit code 0x%x\n", static_cast<unsigned>(exitCode));
}

}  // namespace

int main(int argc, char** argv) {
    // Asked to end by the system, the program ends as its close box ends it,
    // its network peers told it goes.
    WatchEndSignals();
    std::string commandLine = JoinArguments(argc, argv);
    const int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    PrintSummary(GetRunSummary(), exitCode);
    std::fflush(stdout);
    return exitCode;
}
