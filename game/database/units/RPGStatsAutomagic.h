#pragma once
// The unit-class registry behind IRPGStatsAutomagic. Every registry holds the
// same fixed 41 entries, filled by the constructor and never changed, so a
// name handed out stays where it is for the registry's whole life.

#include <string>
#include <unordered_map>

#include "game/database/IRPGStatsAutomagic.h"

constexpr int CLASS_ID_RPG_STATS_AUTOMAGIC = 0x100101F7;

class CRPGStatsAutomagic : public CTRefCount<IRPGStatsAutomagic> {
public:
    CRPGStatsAutomagic();

    const char* ToName(int code) override;
    int ToCode(const char* name) override;
    bool IsLastName(const char* name) override;
    bool IsLastCode(int code) override;
    const char* FirstName() override;
    int FirstCode() override;
    const char* NextName(const char* name) override;
    int NextCode(int code) override;

private:
    using CodeToName = std::unordered_map<int, std::string>;
    using NameToCode = std::unordered_map<std::string, int>;

    NameToCode::const_iterator FindName(const char* name) const;

    CodeToName mCodeToName;
    NameToCode mNameToCode;
};
