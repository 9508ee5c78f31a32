#pragma once
// The experience levels of one unit class: the bonuses a unit of the class
// gains as it gains experience. The database reads them from
// "units\aiprices.xml" and hands them out by class code or by class name.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/IGDBObject.h"

class IDataTree;

struct SAIExpLevel : public IGDBObject {
    // One level: from Exp experience on, the unit's values are multiplied by
    // the bonuses.
    struct SLevel {
        int32_t Exp = 0;
        float BonusSpeed = 1.0f;
        float BonusRelaxTime = 1.0f;
        float BonusDispersion = 1.0f;
        float BonusSight = 1.0f;
        float BonusFireRange = 1.0f;
        float BonusRotate = 1.0f;

        void SerializeTree(IDataTree* tree);
    };

    const char* GetTypeName() const override { return "AIExpLevel"; }
    const char* GetName() const override { return Type.c_str(); }
    int32_t GetCheckSum() const override { return 0; }

    // "Type" and "Levels"; reading takes the code of Type from the program's
    // unit-class registry, -1 for a name it does not know.
    int SerializeTree(IDataTree* tree);

    std::string Type;
    int32_t code = 0;
    std::vector<SLevel> Levels = std::vector<SLevel>(1);
};
