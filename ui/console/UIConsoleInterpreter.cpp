// The console's command interpreter: a line from the command channel goes to
// another channel, to the network driver, to the command handlers or, as a
// call of one of the known script functions, to the console's script state,
// whose results come back on the feedback channel.

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ScriptArguments.h"
#include "base/Strings.h"
#include "base/WideText.h"
#include "game/multiplayer/ITransceiver.h"
#include "kavio/IConsoleBuffer.h"
#include "outside/network/INetDriver.h"
#include "ui/IUIConsole.h"
#include "ui/console/UIConsole.h"

namespace {

constexpr char WHITE_SPACE[] = " \t\n\r";
constexpr DWORD PASSED_ON_COLOR = 0xFFFFFFFF;
constexpr DWORD UNKNOWN_COLOR = 0xFFFF0000;
constexpr DWORD RESULT_COLOR = 0xFF00FF00;

constexpr char PAUSE_NET[] = "PauseNet()";
constexpr char UNPAUSE_NET[] = "UnpauseNet()";
constexpr char SET_LAG[] = "SetLag(";
constexpr char CALL_ASSERT[] = "CallAssert()";
// What "CallAssert()" throws, for the program's top level to catch.
constexpr int ASSERT_ERROR = 1;

void WriteLine(int channel, const std::string& text, DWORD color) {
    if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        buffer->Write(channel, text.c_str(), color, false);
}

void TrimLeft(std::string& text) { text.erase(0, text.find_first_not_of(WHITE_SPACE)); }

// The leading decimal digits; 0 when there are none. A number past the int
// range is held at its top rather than wrapping into a negative lag.
int LeadingNumber(const std::string& text) {
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(number);
}

INetDriver* NetDriver() {
    auto* transceiver = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER);
    return transceiver != nullptr ? transceiver->GetNetDriver() : nullptr;
}

// The function a command calls: the text before its first "(", without the
// white space that may stand before the bracket. Without a bracket a command
// calls nothing, and so names nothing.
std::string CalledName(const std::string& command) {
    const size_t bracket = command.find('(');
    if (bracket == std::string::npos)
        return "";
    std::string name = command.substr(0, bracket);
    TrimChars(name, WHITE_SPACE);
    return name;
}

// The values from `first` to the top of the stack as one line. Every value
// but the last is followed by ", ", also one that gives no text, so that the
// values keep their places.
std::string JoinResults(lua_State* state, int first) {
    std::string line;
    const int last = lua_gettop(state);
    for (int index = first; index <= last; ++index) {
        if (lua_isnumber(state, index))
            line += std::to_string(TruncateToInt(lua_tonumber(state, index)));
        else if (lua_isboolean(state, index))
            line += lua_toboolean(state, index) ? "true" : "false";
        else if (lua_isstring(state, index))
            line += lua_tostring(state, index);
        if (index < last)
            line += ", ";
    }
    return line;
}

}  // namespace

void CUIConsole::RunCommand(const std::wstring& command) {
    std::string text;
    ToMBCS(text, command);
    TrimLeft(text);
    if (text.empty() || RunChannelCommand(text) || RunNetworkCommand(text))
        return;
    if (text == CALL_ASSERT)
        throw ASSERT_ERROR;
    if (!OfferToHandlers(text))
        RunScriptCall(text);
}

bool CUIConsole::RunChannelCommand(const std::string& command) {
    const char first = command.front();
    if (first != '@' && first != '#')
        return false;
    WriteLine(first == '@' ? CHANNEL_SCRIPT_COMMANDS : CHANNEL_WORLD_COMMANDS, command.substr(1),
              PASSED_ON_COLOR);
    return true;
}

bool CUIConsole::RunNetworkCommand(const std::string& command) {
    const bool pause = command == PAUSE_NET;
    const bool unpause = command == UNPAUSE_NET;
    const bool lag = command.compare(0, std::strlen(SET_LAG), SET_LAG) == 0;
    if (!pause && !unpause && !lag)
        return false;
    INetDriver* driver = NetDriver();
    if (driver == nullptr)
        return true;
    if (pause) {
        driver->Pause();
    } else if (unpause) {
        driver->Unpause();
    } else {
        std::string number = command.substr(std::strlen(SET_LAG));
        TrimLeft(number);
        TrimChars(number, WHITE_SPACE);
        driver->SetLag(LeadingNumber(number));
    }
    return true;
}

bool CUIConsole::OfferToHandlers(const std::string& command) {
    // A copy, so that a handler that adds another cannot move the list under us.
    const std::vector<CRefPtr<IRefCount>> handlers = vListeners;
    for (const CRefPtr<IRefCount>& listener : handlers) {
        auto* handler = dynamic_cast<IConsoleCommandHandler*>(listener.Get());
        if (handler != nullptr && handler->HandleCommand(command.c_str()) == 1)
            return true;
    }
    return false;
}

void CUIConsole::RunScriptCall(const std::string& command) {
    if (mKnownCommands.count(CalledName(command)) == 0) {
        WriteLine(CHANNEL_FEEDBACK, "Unknown command: " + command, UNKNOWN_COLOR);
        return;
    }
    lua_State* state = pScript->GetState();
    if (state == nullptr)
        return;
    const int top = lua_gettop(state);
    const std::string chunk = "return " + command;
    std::string line;
    // A failed chunk has already been reported by the state's error handler.
    if (LoadScriptText(state, chunk.data(), chunk.size(), command.c_str()) == 0 &&
        CallScriptFunction(state, 0, LUA_MULTRET) == 0)
        line = JoinResults(state, top + 1);
    lua_settop(state, top);
    if (!line.empty())
        WriteLine(CHANNEL_FEEDBACK, line, RESULT_COLOR);
}
