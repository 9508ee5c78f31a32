#pragma once
// What every stats record shares. The database loads a record from its
// object's XML file on first use, then, in this order: ResolveReferences,
// Validate (its answer is not acted upon), PostLoad (file units into game
// units, exactly once) and UpdateCheckSum; from then on the record is
// read-only until the database is reloaded. Each record level exchanges its
// keys after the level below it, and the check value of a level folds in the
// one below.

#include <cstdint>
#include <string>

#include "game/database/IGDBObject.h"

class IDataTree;
class IObjectsDB;

struct SCommonRPGStats : public IGDBObject {
    explicit SCommonRPGStats(const char* statsType) : StatsType(statsType) {}

    const char* GetTypeName() const override { return StatsType.c_str(); }
    const char* GetName() const override { return name.c_str(); }
    // The value the last UpdateCheckSum stored.
    int32_t GetCheckSum() const override { return nCheckSum; }

    virtual void PostLoad() {}
    // Looks up the records this one refers to by name.
    virtual void ResolveReferences(IObjectsDB* /*database*/) {}
    virtual bool Validate() { return true; }
    // The cached check value, computed first when reading cleared it.
    virtual int32_t UpdateCheckSum();
    // Reading clears the cached check value.
    virtual int SerializeTree(IDataTree* tree);
    virtual int32_t CalcCheckSum() const = 0;

    std::string KeyName;
    std::string name;
    std::string StatsType;

private:
    bool bCheckSumValid = false;
    int32_t nCheckSum = 0;
};
