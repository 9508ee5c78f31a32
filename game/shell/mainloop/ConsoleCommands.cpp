/*
 * Takes the waiting lines off the world commands channel, runs the ones it knows and returns the
 * rest. The first word of a line selects the command by an exact, case-sensitive comparison.
 * Version output goes to the chat channel, built from the file versions of the loaded modules and
 * of the program itself.
 */
#include "game/shell/mainloop/ConsoleCommands.h"

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "base/WideText.h"
#include "game/shell/mainloop/FileVersion.h"
#include "game/shell/modules/ModuleLoader.h"
#include "game/shell/startup/StartupLogs.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"
#include "platform/win32/Library.h"

namespace {

constexpr uint32_t PLAIN_LINE_COLOR = 0xFFFFFFFF;
constexpr DWORD PROGRAM_PATH_BUFFER = 2048;

std::string ProgramPath() {
    char path[PROGRAM_PATH_BUFFER] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, PROGRAM_PATH_BUFFER);
    // The call returns 0 on failure and the buffer's size when the path was cut, so a length of
    // 2048 or more counts as failure; the path is then empty.
    return std::string(path, length < PROGRAM_PATH_BUFFER ? length : 0);
}

void WriteVersions(IConsoleBuffer* console) {
    // The versions go to the log as well: they are what a bug report needs.
    const auto write = [console](const char* line) {
        console->Write(CHANNEL_CHAT, line, PLAIN_LINE_COLOR, true);
    };
    if (GetNumModules() > 0) {
        write("Loaded Modules:");
        for (int i = 0; i < GetNumModules(); ++i) {
            const std::string path = GetModulePath(GetModuleByIndex(i));
            write(
                FormatString("Module \"%s\"of version %s", path.c_str(), GetProductVersionText(path).c_str())
                    .c_str());
        }
    }
    write(FormatString("Main Module Version: %s", GetProductVersionText(ProgramPath()).c_str()).c_str());
}

void DumpVariables(const std::vector<std::string>& words) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    // Only the second word is used, so a file name with a space is cut at it: "dumpvars my
    // vars.txt" writes to "my".
    if (words.size() >= 2 && vars != nullptr)
        vars->DumpToFile(words[1].c_str());
}

}  // namespace

void RunMainLoopConsoleCommands() {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (console == nullptr)
        return;
    // Lines are taken wide and put back wide: the narrow form that the
    // commands are matched in would turn what the code page lacks into '?'
    // for the channel's other readers.
    std::vector<std::wstring> kept;
    // Unknown lines wait in a list until the channel is empty. Written back inside this loop, they
    // would be read again and the loop would not end.
    while (const wchar_t* line = console->ReadW(CHANNEL_WORLD_COMMANDS, nullptr)) {
        std::wstring wide = line;
        std::string narrow;
        ToMBCS(narrow, wide);
        std::vector<std::string> words;
        SplitString(narrow, words, ' ');
        if (words.front() == "version")
            WriteVersions(console);
        else if (words.front() == "dumpvars")
            DumpVariables(words);
        else
            kept.push_back(std::move(wide));
    }
    for (const std::wstring& line : kept)
        console->WriteW(CHANNEL_WORLD_COMMANDS, line.c_str(), PLAIN_LINE_COLOR, false);
}
