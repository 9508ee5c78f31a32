#pragma once
// The tables the database loads after the object descriptions: the price the
// AI puts on each unit class and the experience levels of each class, from
// "units\aiprices.xml", and the engineers' repair-cost adjustment from
// "consts.xml". Prices and the adjustment are published as global variables
// ("AIPrice.<class code in hexadecimal>", "RepairCostAdjust"), where the
// records made afterwards read them; the levels stay here.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/database/units/AIExpLevel.h"

class IDataTree;

// The price of a unit class, by its code.
struct SAIPrice {
    int32_t Type = 0;
    float Price = 0.0f;

    void SerializeTree(IDataTree* tree);
};

// "AIPrice." and the code in lower-case hexadecimal without leading zeros.
std::string AIPriceVarName(int32_t type);

class CAIPriceTables {
public:
    CAIPriceTables();

    // Drops every price and level.
    void Clear();
    // Reads the tables of the main data storage anew and sets the global
    // variables; a missing "units\aiprices.xml" gives no prices and no
    // levels. Variables of prices no longer in the file stay set.
    void Load();

    const std::vector<SAIPrice>& GetPrices() const { return vPrices; }
    // The levels of the class code, or the default levels (one level of
    // experience 0, every bonus 1) when the file has none; never null.
    const SAIExpLevel* GetExpLevel(int code) const;
    // The levels whose Type is the name, or null.
    const SAIExpLevel* FindExpLevel(const char* type) const;

private:
    void LoadPricesAndLevels();

    std::vector<SAIPrice> vPrices;
    std::unordered_map<int32_t, SAIExpLevel> mLevels;
    SAIExpLevel oDefaultLevel;
    // Points into mLevels, whose entries stay where they are.
    std::unordered_map<std::string, const SAIExpLevel*> mLevelsByName;
};
