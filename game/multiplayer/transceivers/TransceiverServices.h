#pragma once
// The program's services that the transceivers and the commands history reach
// through the registry: the global variables, the input module's queue of the
// main loop's messages and the segment timer. Each does nothing, or answers
// as for a missing variable, when its service is not registered.

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/shell/IBaseTimer.h"
#include "kavio/IGlobalVars.h"
#include "outside/input/IInput.h"

// The messages the main loop takes from the input module's queue.
constexpr int MESSAGE_TOGGLE_PAUSE = 0x100014;
constexpr int MESSAGE_FASTER = 0x100015;
constexpr int MESSAGE_SLOWER = 0x100016;

// The segment timer restarts its grid at the next update's time.
constexpr Milliseconds RESTART_SEGMENT_GRID = static_cast<Milliseconds>(-1);

inline IGlobalVars* GetGlobalVars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

inline void SetGlobalVar(const char* name, const char* value) {
    if (IGlobalVars* vars = GetGlobalVars())
        vars->SetVar(name, value);
}

inline void RemoveGlobalVar(const char* name) {
    if (IGlobalVars* vars = GetGlobalVars())
        vars->RemoveVar(name);
}

// Whether the commands history is playing a replay.
inline bool IsHistoryPlaying() { return GetGlobalVarInt("History.Playing", 0) != 0; }

inline void PostInputMessage(int code) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(code, 0);
}
