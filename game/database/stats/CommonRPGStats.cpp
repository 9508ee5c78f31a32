/*
 * Hands out a record's check value from a cache, computing it only while the cache is invalid, and
 * exchanges the two base keys.
 */
#include "game/database/stats/CommonRPGStats.h"

#include "kavio/serial/ValueForms.h"

int32_t SCommonRPGStats::UpdateCheckSum() {
    if (!bCheckSumValid) {
        // A field changed later goes unnoticed while the flag stays set.
        nCheckSum = CalcCheckSum();
        bCheckSumValid = true;
    }
    return nCheckSum;
}

int SCommonRPGStats::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "KeyName", KeyName);
    SerializeChunk(tree, "StatsType", StatsType);
    if (tree->IsReading())
        bCheckSumValid = false;
    return 0;
}
