#pragma once
// The classes of unit a random-map template places, as the 32-bit codes the
// unit tables hold in memory and the lower-case names ("artillery gun") their
// XML files use. The codes from 0x20001 on are the game database's own unit
// classes; the six squad codes (0 to 4 and 6, no 5) are the generator's.

#include <cstdint>
#include <string>

// The name of the code; empty for a code that is not a class.
std::string UnitClassName(int32_t code);
// The code of the name, in any case of letters; -1 for a name that is not a
// class (words must be one blank apart).
int32_t UnitClassCode(const std::string& name);
