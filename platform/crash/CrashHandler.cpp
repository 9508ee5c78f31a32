#include "platform/crash/CrashHandler.h"

#include <signal.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct SCrashCommand {
    CrashCommandFunction pfnRun;
    CrashCommandFunction pfnRelease;
    void* pContext;
};

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Enough for a command that serialises a game from a crashed stack.
constexpr size_t HANDLER_STACK_SIZE = 1 << 20;

std::vector<SCrashCommand>& Commands() {
    static std::vector<SCrashCommand> commands;
    return commands;
}

std::atomic<bool> handling{false};
bool handlersInstalled = false;

void RestoreDefault(int signalNumber) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void RunAll() {
    for (const SCrashCommand& command : Commands())
        command.pfnRun(command.pContext);
}

void OnFatalSignal(int signalNumber) {
    // A second fault, inside a command or on another thread, must not run
    // the commands again over a state that is coming apart.
    if (!handling.exchange(true))
        RunAll();
    RestoreDefault(signalNumber);
    raise(signalNumber);
}

void InstallHandlers() {
    // Left uninitialised: the pages of a stack only a crash uses are never
    // touched, so they cost the process no memory until then.
    static const std::unique_ptr<char[]> handlerStack(new char[HANDLER_STACK_SIZE]);
    stack_t stack = {};
    stack.ss_sp = handlerStack.get();
    stack.ss_size = HANDLER_STACK_SIZE;
    sigaltstack(&stack, nullptr);
    for (const int signalNumber : FATAL_SIGNALS) {
        struct sigaction action = {};
        action.sa_handler = OnFatalSignal;
        action.sa_flags = SA_ONSTACK | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(signalNumber, &action, nullptr);
    }
    handlersInstalled = true;
}

}  // namespace

void CrashHandlerRegisterCommand(CrashCommandFunction run, CrashCommandFunction release, void* context) {
    if (run == nullptr)
        return;
    if (!handlersInstalled)
        InstallHandlers();
    Commands().push_back({run, release, context});
}

void CrashHandlerEndRun() {
    std::vector<SCrashCommand> commands;
    commands.swap(Commands());
    for (const SCrashCommand& command : commands) {
        if (command.pfnRelease != nullptr)
            command.pfnRelease(command.pContext);
    }
}

void CrashHandlerRunCommands() { RunAll(); }
