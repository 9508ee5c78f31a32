#pragma once
// The unit-class registry: a two-way dictionary between the unit-class and
// passability names of the object description files ("soldier", "arm_heavy",
// "track", ...) and the 32-bit codes the game compares and stores. A unit
// class's code has its family bit in the high half and its number within the
// family in the low half; the passabilities are single low bits, so both kinds
// combine into masks.
//
// Each table can be walked: x = First...(); while (!IsLast...(x)) x = Next...(x);
// visits every entry once, in the table's own order, which is neither sorted
// nor the order in which the registry was filled.

#include "base/RefCount.h"

// Family bits of the unit-class codes.
constexpr int UNIT_FAMILY_INFANTRY = 0x10000;
constexpr int UNIT_FAMILY_TRANSPORT = 0x20000;
constexpr int UNIT_FAMILY_ARTILLERY = 0x40000;
constexpr int UNIT_FAMILY_SPG = 0x80000;
constexpr int UNIT_FAMILY_ARMOUR = 0x100000;
constexpr int UNIT_FAMILY_AVIATION = 0x200000;
constexpr int UNIT_FAMILY_TRAINS = 0x400000;

class IRPGStatsAutomagic : public IRefCount {
public:
    // The name of a code, or the empty string for an unknown code. The text
    // stays valid as long as the registry lives.
    virtual const char* ToName(int code) = 0;
    // The code of a name compared exactly and case-sensitively; -1 for an
    // unknown or null name.
    virtual int ToCode(const char* name) = 0;
    // True when the name is absent or is the last of the name walk.
    virtual bool IsLastName(const char* name) = 0;
    // True when the code is absent or is the last of the code walk.
    virtual bool IsLastCode(int code) = 0;
    virtual const char* FirstName() = 0;
    virtual int FirstCode() = 0;
    // The name after this one in the name walk; the empty string when
    // IsLastName holds.
    virtual const char* NextName(const char* name) = 0;
    // The code after this one in the code walk; -1 when IsLastCode holds.
    virtual int NextCode(int code) = 0;

protected:
    ~IRPGStatsAutomagic() = default;
};

// The program-wide registry that the unit records translate through. It is
// handed out without a reference and lives until the program ends.
IRPGStatsAutomagic* GetRPGStatsAutomagic();
