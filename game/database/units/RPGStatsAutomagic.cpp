/*
 * Translates unit classes and passabilities between numeric codes and text names, and lets a
 * caller walk through either set one entry at a time. The constructor copies a fixed table into
 * one hash map and builds the reverse map from it; lookups and walks then only read them. A walk
 * follows the order of its hash map, not that of the table, so names and codes need not come in
 * matching order.
 */
#include "game/database/units/RPGStatsAutomagic.h"

#include <array>
#include <iterator>

#include "game/database/HashBuckets.h"

namespace {

struct SUnitClassName {
    int code;
    const char* name;
};

// In the order the registry is filled: the unit classes by family, then the
// passabilities, whose single-bit codes combine into a mask.
constexpr std::array<SUnitClassName, 41> UNIT_CLASS_NAMES = {{
    {0x10001, "soldier"},
    {0x10002, "engineer"},
    {0x10003, "sniper"},
    {0x10004, "officer"},
    {0x20001, "trn_carrier"},
    {0x20002, "trn_support"},
    {0x20003, "trn_medicine"},
    {0x20004, "trn_tractor"},
    {0x20005, "trn_military_auto"},
    {0x20006, "trn_civilian_auto"},
    {0x40001, "art_gun"},
    {0x40002, "art_howitzer"},
    {0x40003, "art_heavy_gun"},
    {0x40004, "art_aagun"},
    {0x40005, "art_rocket"},
    {0x40006, "art_super"},
    {0x40007, "art_mortar"},
    {0x40008, "art_heavy_mg"},
    {0x80001, "spg_assault"},
    {0x80002, "spg_antitank"},
    {0x80003, "spg_super"},
    {0x80004, "spg_aagun"},
    {0x100001, "arm_light"},
    {0x100002, "arm_medium"},
    {0x100004, "arm_super"},
    {0x100003, "arm_heavy"},
    {0x200001, "avia_scout"},
    {0x200002, "avia_bomber"},
    {0x200003, "avia_attack"},
    {0x200004, "avia_fighter"},
    {0x200005, "avia_super"},
    {0x200006, "avia_lander"},
    {0x400001, "train_locomotive"},
    {0x400002, "train_cargo"},
    {0x400003, "train_carrier"},
    {0x400004, "train_super"},
    {0x400005, "train_armor"},
    {1, "wheel"},
    {2, "half-track"},
    {4, "track"},
    {8, "human"},
}};

// No table entry has this code, so it cannot be mistaken for a real class.
constexpr int NO_CODE = -1;
constexpr const char* NO_NAME = "";

}  // namespace

// The bucket count is set before filling. Changing it, or the order of insertion, can change the
// order in which the walks return entries.
CRPGStatsAutomagic::CRPGStatsAutomagic() : mCodeToName(HASH_BUCKETS), mNameToCode(HASH_BUCKETS) {
    for (const SUnitClassName& entry : UNIT_CLASS_NAMES)
        mCodeToName.emplace(entry.code, entry.name);
    // Codes and names are both unique in the table, so emplace drops nothing and the two maps are
    // exact inverses.
    for (const auto& [code, name] : mCodeToName)
        mNameToCode.emplace(name, code);
}

const char* CRPGStatsAutomagic::ToName(int code) {
    const auto found = mCodeToName.find(code);
    return found == mCodeToName.end() ? NO_NAME : found->second.c_str();
}

// A null name is treated like an unknown one, and letter case matters: "Sniper" is not found.
int CRPGStatsAutomagic::ToCode(const char* name) {
    const auto found = FindName(name);
    return found == mNameToCode.end() ? NO_CODE : found->second;
}

// An unknown name counts as the last, so a walk started from one ends at once, and NextName never
// steps on from the end.
bool CRPGStatsAutomagic::IsLastName(const char* name) {
    const auto found = FindName(name);
    return found == mNameToCode.end() || std::next(found) == mNameToCode.end();
}

bool CRPGStatsAutomagic::IsLastCode(int code) {
    const auto found = mCodeToName.find(code);
    return found == mCodeToName.end() || std::next(found) == mCodeToName.end();
}

// Reads the first entry without a test, which is valid because the constructor always fills the
// maps.
const char* CRPGStatsAutomagic::FirstName() { return mNameToCode.begin()->first.c_str(); }

int CRPGStatsAutomagic::FirstCode() { return mCodeToName.begin()->first; }

const char* CRPGStatsAutomagic::NextName(const char* name) {
    if (IsLastName(name))
        return NO_NAME;
    // The check above has shown that the name exists and has a successor, so this second lookup
    // can be advanced and read.
    return std::next(FindName(name))->first.c_str();
}

int CRPGStatsAutomagic::NextCode(int code) {
    if (IsLastCode(code))
        return NO_CODE;
    return std::next(mCodeToName.find(code))->first;
}

// Null has to be caught first, since building the std::string key from it would be undefined.
CRPGStatsAutomagic::NameToCode::const_iterator CRPGStatsAutomagic::FindName(const char* name) const {
    return name == nullptr ? mNameToCode.end() : mNameToCode.find(name);
}

// The registry is built on the first call, and later calls return the same one.
IRPGStatsAutomagic* GetRPGStatsAutomagic() {
    // Held with one reference until the program ends; the records only read
    // through it.
    static const CRefPtr<IRPGStatsAutomagic> programRegistry(new CRPGStatsAutomagic);
    return programRegistry;
}
