#include "ui/console/ConsoleScriptFunctions.h"

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/GlobalVarScripts.h"
#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "platform/crt/Stdio.h"
#include "platform/win32/FileStatus.h"
#include "ui/console/UIConsole.h"
#include "ui/window/RefusalReport.h"

namespace {

constexpr DWORD EXEC_COLOR = 0xFF0000FF;
constexpr char OPEN_ERROR[] = "Error opening file: ";
constexpr char ALREADY_RUNNING[] = "File already running: ";
// A longer line arrives as several commands, as a 1024-byte line buffer gives it.
constexpr size_t MAX_PIECE = 1023;
constexpr char SEPARATORS[] = "\\/";

struct SFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, SFileCloser>;

// The main storage's name cut before its last separator, then after the
// last separator left: the folder that holds the data folder.
std::string CommandFileFolder() {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    const char* name = storage != nullptr ? storage->GetName() : nullptr;
    std::string folder = name != nullptr ? name : "";
    if (const size_t at = folder.find_last_of(SEPARATORS); at != std::string::npos)
        folder.erase(at);
    if (const size_t at = folder.find_last_of(SEPARATORS); at != std::string::npos)
        folder.erase(at + 1);
    return folder;
}

bool HasParentStep(const std::string& path) {
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find_first_of(SEPARATORS, start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Command files come from typed commands and from other command files: a
// name may not lead out of the folder. The name joins the folder's last
// step without a separator ("." and "./x" make "../x"), so that step is
// checked with it; a zero byte would end the path before the checked name.
bool StaysInFolder(const std::string& folder, const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return false;
    if (!name.empty() && (name.front() == '\\' || name.front() == '/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    const size_t lastSeparator = folder.find_last_of(SEPARATORS);
    const std::string lastStep =
        lastSeparator == std::string::npos ? folder : folder.substr(lastSeparator + 1);
    return !HasParentStep(lastStep + name);
}

// The next piece of a line as a text-mode read gives it: at most MAX_PIECE
// characters, up to and without its line end (LF or CR LF). False at the end.
bool ReadPiece(std::FILE* file, std::string& piece) {
    piece.clear();
    int c = std::getc(file);
    if (c == EOF)
        return false;
    while (c != EOF && piece.size() < MAX_PIECE) {
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                return true;
            if (next != EOF)
                std::ungetc(next, file);
        } else if (c == '\n') {
            return true;
        }
        piece.push_back(static_cast<char>(c));
        if (piece.size() < MAX_PIECE)
            c = std::getc(file);
    }
    return true;
}

enum class EQueued { QUEUED, NOT_OPENED, REFUSED };

// The file's lines onto the command channel, unless the console whose step
// runs commands now has already run the file in this run.
EQueued QueueFileLines(const std::string& path) {
    const FilePtr file(NCrt::fopen(path.c_str(), "rt"));
    if (!file)
        return EQueued::NOT_OPENED;
    SFileStatus status = {};
    if (CUIConsole* console = CUIConsole::GetRunningConsole()) {
        // A file that cannot be told apart from the others is not run at all:
        // it could be the one running.
        if (!GetFileStatus(NCrt::_fileno(file.get()), &status) ||
            !console->StartCommandFile({status.device, status.inode}))
            return EQueued::REFUSED;
    }
    auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    std::string piece;
    while (ReadPiece(file.get(), piece)) {
        if (buffer != nullptr)
            buffer->Write(CUIConsole::CHANNEL_COMMANDS, piece.c_str(), EXEC_COLOR, false);
    }
    return EQueued::QUEUED;
}

}  // namespace

int Exec(lua_State* state) {
    const std::string name = ScriptTextAt(state, 1);
    const std::string folder = CommandFileFolder();
    const std::string path = folder + name;
    const EQueued queued = StaysInFolder(folder, name) ? QueueFileLines(path) : EQueued::NOT_OPENED;
    if (queued == EQueued::REFUSED)
        ReportRefusal(ALREADY_RUNNING + path);
    if (queued != EQueued::NOT_OPENED)
        return 0;
    const std::string message = OPEN_ERROR + path;
    lua_pushlstring(state, message.data(), message.size());
    return 1;
}

const luaL_Reg* ConsoleScriptFunctions() {
    static const std::vector<luaL_Reg> functions = [] {
        const std::span<const luaL_Reg> globalVars = GlobalVarScriptFunctions();
        std::vector<luaL_Reg> rows(globalVars.begin(), globalVars.end());
        rows.push_back({"Exec", Exec});
        rows.push_back({nullptr, nullptr});
        return rows;
    }();
    return functions.data();
}
