#include "ui/console/ConsoleScriptFunctions.h"

#include <algorithm>
#include <string>

#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "game/scenario/SharedScriptFunctions.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "ui/console/UIConsole.h"

namespace {

constexpr DWORD EXEC_COLOR = 0xFF0000FF;

void QueueCommand(IConsoleBuffer* buffer, std::string line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    buffer->Write(CUIConsole::CHANNEL_COMMANDS, line.c_str(), EXEC_COLOR, false);
}

// Queues every line of the main storage's file as a console command; false
// when the file does not open, which is also how the storage answers a name
// that would leave its folder.
bool QueueFileLines(const std::string& name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(name.c_str(), STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return false;
    auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (buffer == nullptr)
        return true;
    std::string text(static_cast<size_t>(std::max(stream->GetSize(), 0)), '\0');
    text.resize(static_cast<size_t>(std::max(stream->Read(text.data(), static_cast<int>(text.size())), 0)));
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        QueueCommand(buffer, text.substr(start, end - start));
        start = end + 1;
    }
    // The last line may lack its line end.
    if (start < text.size())
        QueueCommand(buffer, text.substr(start));
    return true;
}

// (file name): queues the file's lines on the console's command channel,
// where the console runs them after the command that called this.
int Exec(lua_State* state) {
    if (QueueFileLines(ScriptTextAt(state, 1)))
        return 0;
    // Lua leaves this function by a long jump, past any destructor, so the
    // message is built on the Lua stack alone.
    const bool named = lua_isstring(state, 1) != 0;
    lua_pushliteral(state, "Error opening file: ");
    if (named)
        lua_pushvalue(state, 1);
    else
        lua_pushliteral(state, "");
    lua_concat(state, 2);
    return lua_error(state);
}

}  // namespace

const luaL_Reg* ConsoleScriptFunctions() {
    static const luaL_Reg functions[] = {
        {"SetIGlobalVar", SetIGlobalVar},
        {"SetFGlobalVar", SetFGlobalVar},
        {"SetSGlobalVar", SetSGlobalVar},
        {"GetIGlobalVar", GetIGlobalVar},
        {"GetFGlobalVar", GetFGlobalVar},
        {"GetSGlobalVar", GetSGlobalVar},
        {"Exec", Exec},
        {nullptr, nullptr},
    };
    return functions;
}
