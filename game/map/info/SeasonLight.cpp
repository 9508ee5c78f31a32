/*
 * Builds the sun light of a season from global variables: a diffuse and an ambient colour, and a
 * direction scaled to unit length. GetSeasonSunLight joins a prefix, the season's name and a
 * suffix into each variable's name and reads it through GetGlobalVarFloat, which falls back to a
 * default, so a light comes out even when no variable is set.
 */
#include <cmath>
#include <string>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/map/info/MapInfo.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr const char* SUN_LIGHT_PREFIX = "Scene.SunLight.";
// The order is that of the components in SSeasonLight: element 0 is A, then R, G and B.
constexpr const char* DIFFUSE_SUFFIXES[4] = {".Diffuse.A", ".Diffuse.R", ".Diffuse.G", ".Diffuse.B"};
constexpr const char* AMBIENT_SUFFIXES[4] = {".Ambient.A", ".Ambient.R", ".Ambient.G", ".Ambient.B"};
constexpr float COLOUR_DEFAULT = 1.0f;
// The default direction is not of unit length: (1, 1, -2) has the square 6 and leaves
// GetSeasonSunLight as about (0.408, 0.408, -0.816).
constexpr float DIRECTION_X_DEFAULT = 1.0f;
constexpr float DIRECTION_Y_DEFAULT = 1.0f;
constexpr float DIRECTION_Z_DEFAULT = -2.0f;

constexpr double UNIT_TOLERANCE = 1e-12;
constexpr double SHORTEST_SQUARE = 1e-24;

}  // namespace

float GetGlobalVarFloat(const char* name, float defaultValue) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* value = vars != nullptr ? vars->GetVar(name) : nullptr;
    return value != nullptr ? ParseFloat(value) : defaultValue;
}

// Scales the vector in place to length 1. Returns false, with the vector untouched, when it is too
// short to give a direction.
bool NormalizeVec3(float& x, float& y, float& z) {
    const double wide[3] = {x, y, z};
    const auto square = static_cast<float>(wide[0] * wide[0] + wide[1] * wide[1] + wide[2] * wide[2]);
    // The floats next to 1 are about 6e-8 or more away, so this holds only when the rounded square
    // is exactly 1.
    if (std::fabs(static_cast<double>(square) - 1.0) < UNIT_TOLERANCE)
        return true;
    if (static_cast<double>(square) < SHORTEST_SQUARE)
        return false;
    const float scale = 1.0f / std::sqrt(square);
    x *= scale;
    y *= scale;
    z *= scale;
    return true;
}

SSeasonLight GetSeasonSunLight(int season) {
    const std::string prefix = std::string(SUN_LIGHT_PREFIX) + SEASON_NAMES[SeasonTableIndex(season)];
    auto value = [&](const char* suffix, float defaultValue) {
        return GetGlobalVarFloat((prefix + suffix).c_str(), defaultValue);
    };
    SSeasonLight light;
    for (int i = 0; i < 4; ++i) {
        light.Diffuse[i] = value(DIFFUSE_SUFFIXES[i], COLOUR_DEFAULT);
        light.Ambient[i] = value(AMBIENT_SUFFIXES[i], COLOUR_DEFAULT);
    }
    light.Direction = {value(".Direction.X", DIRECTION_X_DEFAULT), value(".Direction.Y", DIRECTION_Y_DEFAULT),
                       value(".Direction.Z", DIRECTION_Z_DEFAULT)};
    NormalizeVec3(light.Direction.x, light.Direction.y, light.Direction.z);
    return light;
}
