/*
 * Translates between unit class codes and their names through one constant table. Each direction
 * has its own hash index into that table, built on the first call and kept for the rest of the
 * program.
 */
#include "game/mapgen/records/UnitClassNames.h"

#include <array>
#include <cstddef>
#include <unordered_map>

#include "base/Strings.h"

namespace {

struct SUnitClass {
    const char* name;
    int32_t code;
};

// Names must be lower case, because the lookup lowers its input before comparing. The count must
// match the rows: a larger one would add entries with a null name, from which the name index
// cannot build its string keys.
constexpr std::array<SUnitClass, 28> UNIT_CLASSES = {{
    {"squad riflemans", 0},
    {"squad infantry", 1},
    {"squad submachinegunners", 2},
    {"squad machinegunners", 3},
    {"squad at team", 4},
    {"squad snipers", 6},
    {"transport carrier", 0x20001},
    {"transport support", 0x20002},
    {"transport medicine", 0x20003},
    {"transport tractor", 0x20004},
    {"transport military auto", 0x20005},
    {"transport civilian auto", 0x20006},
    {"artillery gun", 0x40001},
    {"artillery howitzer", 0x40002},
    {"artillery heavy gun", 0x40003},
    {"artillery aagun", 0x40004},
    {"artillery rocket", 0x40005},
    {"artillery super", 0x40006},
    {"artillery mortar", 0x40007},
    {"artillery heavy mg", 0x40008},
    {"spg assault", 0x80001},
    {"spg antitank", 0x80002},
    {"spg super", 0x80003},
    {"spg aagun", 0x80004},
    {"armor light", 0x100001},
    {"armor medium", 0x100002},
    {"armor heavy", 0x100003},
    {"armor super", 0x100004},
}};

// Maps a key to its row number. `emplace` keeps the first entry, so of two rows with equal keys
// the later one would never be found.
template <class Key, class KeyOf>
std::unordered_map<Key, size_t> IndexBy(KeyOf keyOf) {
    std::unordered_map<Key, size_t> index;
    for (size_t i = 0; i < UNIT_CLASSES.size(); ++i)
        index.emplace(keyOf(UNIT_CLASSES[i]), i);
    return index;
}

}  // namespace

std::string UnitClassName(int32_t code) {
    static const auto byCode = IndexBy<int32_t>([](const SUnitClass& unitClass) { return unitClass.code; });
    const auto found = byCode.find(code);
    return found == byCode.end() ? std::string() : UNIT_CLASSES[found->second].name;
}

int32_t UnitClassCode(const std::string& name) {
    static const auto byName =
        IndexBy<std::string>([](const SUnitClass& unitClass) { return std::string(unitClass.name); });
    // Works on a copy, so "Artillery Gun" finds "artillery gun" and yields 0x40001 while the
    // caller's string stays as it was.
    std::string lowered = name;
    ToLower(lowered);
    const auto found = byName.find(lowered);
    // Failure has to be -1, since 0 is a real code, that of "squad riflemans".
    return found == byName.end() ? -1 : UNIT_CLASSES[found->second].code;
}
