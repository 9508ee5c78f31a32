/*
 * Translates the visual and game types of object descriptions from code to name and back. Only the
 * code-to-name tables are written by hand; the reverse maps are built from them at start-up, so a
 * new type needs one new row here. The four public functions pick a table and share two lookup
 * helpers.
 */
#include "game/database/ObjectKinds.h"

#include <string>
#include <unordered_map>

namespace {

using CodeNames = std::unordered_map<int32_t, std::string>;
using NameCodes = std::unordered_map<std::string, int32_t>;

const CodeNames VISUAL_TYPE_NAMES = {
    {VISUAL_TYPE_UNKNOWN, "unknown"}, {VISUAL_TYPE_SPRITE, "sprite"},       {VISUAL_TYPE_MESH, "mesh"},
    {VISUAL_TYPE_EFFECT, "effect"},   {VISUAL_TYPE_NONVISUAL, "nonvisual"},
};

const CodeNames GAME_TYPE_NAMES = {
    {GAME_TYPE_UNKNOWN, "unknown"},
    {GAME_TYPE_UNIT, "unit"},
    {GAME_TYPE_BUILDING, "building"},
    {GAME_TYPE_FORTIFICATION, "fortification"},
    {GAME_TYPE_ENTRENCHMENT, "entrenchment"},
    {GAME_TYPE_TANK_PIT, "tank_pit"},
    {GAME_TYPE_BRIDGE, "bridge"},
    {GAME_TYPE_MINE, "mine"},
    {GAME_TYPE_OBJECT, "object"},
    {GAME_TYPE_FENCE, "fence"},
    {GAME_TYPE_TERRAOBJ, "terraobj"},
    {GAME_TYPE_EFFECT, "effect"},
    {GAME_TYPE_PROJECTILE, "projectile"},
    {GAME_TYPE_SQUAD, "squad"},
    {GAME_TYPE_FLAG, "flag"},
    {GAME_TYPE_SOUND, "sound"},
};

// emplace keeps the first code of a repeated name, and a hash map has no fixed order, so names
// must be unique within a table. Across tables they may repeat: "effect" is visual type 3 and game
// type 11.
NameCodes Inverted(const CodeNames& names) {
    NameCodes codes;
    for (const auto& [code, name] : names)
        codes.emplace(name, code);
    return codes;
}

// These must stay below the name tables, since objects of one source file are initialized from top
// to bottom.
const NameCodes VISUAL_TYPE_CODES = Inverted(VISUAL_TYPE_NAMES);
const NameCodes GAME_TYPE_CODES = Inverted(GAME_TYPE_NAMES);

const char* NameOf(const CodeNames& names, int32_t code) {
    const auto found = names.find(code);
    return found != names.end() ? found->second.c_str() : "";
}

// Null is looked up as the empty name, which neither table holds, and so gives 0.
int32_t CodeOf(const NameCodes& codes, const char* name) {
    const auto found = codes.find(name != nullptr ? name : "");
    return found != codes.end() ? found->second : 0;
}

}  // namespace

const char* VisualTypeName(int32_t code) { return NameOf(VISUAL_TYPE_NAMES, code); }
const char* GameTypeName(int32_t code) { return NameOf(GAME_TYPE_NAMES, code); }
int32_t VisualTypeCode(const char* name) { return CodeOf(VISUAL_TYPE_CODES, name); }
int32_t GameTypeCode(const char* name) { return CodeOf(GAME_TYPE_CODES, name); }
