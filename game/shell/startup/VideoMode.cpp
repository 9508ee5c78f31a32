/*
 * Writes the video modes as global variables and reads the between-missions one back into the
 * start-up record. Names and values are paired by position, through MODE_FIELDS.
 * SetVideoModeVariables has to run before ReadInterMissionMode, which overwrites the record's size
 * that the mission mode is taken from.
 */
#include "game/shell/startup/VideoMode.h"

#include <array>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr int INTER_MISSION_SIZE_X = 1024;
constexpr int INTER_MISSION_SIZE_Y = 768;
// The screens between missions ask for no particular stencil depth.
constexpr int ANY_STENCIL = -1;

// The braced value lists and the indices in ReadInterMissionMode rely on this order, so a field
// moved here must move there too.
constexpr std::array<const char*, 6> MODE_FIELDS = {"SizeX",   "SizeY",      "BPP",
                                                    "Stencil", "FullScreen", "Frequency"};
// The six values of a mode, in the order of MODE_FIELDS.
using CModeValues = std::array<int, MODE_FIELDS.size()>;

// For example, "Mission" and "BPP" give "GFX.Mode.Mission.BPP".
std::string ModeVar(const char* mode, const char* field) {
    return std::string("GFX.Mode.") + mode + '.' + field;
}

void SetMode(IGlobalVars* vars, const char* mode, const CModeValues& values) {
    for (size_t i = 0; i < MODE_FIELDS.size(); ++i)
        vars->SetVar(ModeVar(mode, MODE_FIELDS[i]).c_str(), std::to_string(values[i]).c_str());
}

// The between-missions mode read back, with `defaults` for absent values.
CModeValues ReadMode(const CModeValues& defaults) {
    CModeValues read = defaults;
    for (size_t i = 0; i < MODE_FIELDS.size(); ++i)
        read[i] = GetGlobalVarInt(ModeVar("InterMission", MODE_FIELDS[i]).c_str(), defaults[i]);
    return read;
}

}  // namespace

void SetVideoModeVariables(const SStartupInfo& info) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (vars == nullptr)
        return;
    SetMode(vars, "Mission",
            {{info.SizeX, info.SizeY, info.BPP, info.Stencil, info.ScreenMode, info.Frequency}});
    SetMode(vars, "InterMission",
            {{INTER_MISSION_SIZE_X, INTER_MISSION_SIZE_Y, info.BPP, ANY_STENCIL, info.ScreenMode,
              info.Frequency}});
    // Comes after the InterMission write because it copies what those variables now hold; the
    // values given here only fill in for absent ones.
    SetMode(vars, "Current",
            ReadMode({{INTER_MISSION_SIZE_X, INTER_MISSION_SIZE_Y, info.BPP, info.Stencil, info.ScreenMode,
                       info.Frequency}}));
}

void ReadInterMissionMode(SStartupInfo& info) {
    const CModeValues mode = ReadMode(
        {{INTER_MISSION_SIZE_X, INTER_MISSION_SIZE_Y, info.BPP, 0, info.ScreenMode, info.Frequency}});
    info.SizeX = mode[0];
    info.SizeY = mode[1];
    info.BPP = mode[2];
    info.Stencil = mode[3];
    // The "FullScreen" variable carries a ScreenMode value, 1 for full screen and 2 for windowed,
    // not a yes or no.
    info.ScreenMode = mode[4];
    info.Frequency = mode[5];
}
