/*
 * Serializes the experience levels of a unit class and ties the class name to its code.
 */
#include "game/database/units/AIExpLevel.h"

#include "game/database/IRPGStatsAutomagic.h"
#include "game/database/TreeForms.h"

void SAIExpLevel::SLevel::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Exp", Exp);
    SerializeChunk(tree, "BonusSpeed", BonusSpeed);
    SerializeChunk(tree, "BonusRelaxTime", BonusRelaxTime);
    SerializeChunk(tree, "BonusDispersion", BonusDispersion);
    SerializeChunk(tree, "BonusSight", BonusSight);
    SerializeChunk(tree, "BonusFireRange", BonusFireRange);
    SerializeChunk(tree, "BonusRotate", BonusRotate);
}

int SAIExpLevel::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Type", Type);
    SerializeItems(tree, "Levels", Levels);
    // The lookup needs Type already filled in, so it follows the chunks above. Writing leaves code
    // as it is, even if Type was changed in memory.
    if (tree->IsReading())
        code = GetRPGStatsAutomagic()->ToCode(Type.c_str());
    return 0;
}
