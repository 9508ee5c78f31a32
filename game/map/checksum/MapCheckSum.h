#pragma once
// The two checksums of a map, which players compare before a game and a
// replay compares before it plays: the resource checksum stands for the game
// data the map depends on (the database records of the objects and aircraft
// it names, its tileset's terrain types, its roads' gameplay values and the
// "AI" row of consts.xml), the map checksum for what is placed on it.
//
// Twelve parts, in a fixed order, each build a resource image and a map image
// of raw little-endian values (no counts or padding unless a part adds them)
// and sum each with Crc32 from 0; the parts' sums are folded into the two
// running values in order, and the map's GameType and AttackingSide close
// the map checksum. Every machine must get the same bits from the same data,
// so the order of every walk is part of the values and floats are summed as
// their stored bits, never recomputed.
//
// A database record enters the resource image once per computation, at its
// first appearance, whichever part names it; a name whose record the
// database does not have (no description, no record file, a kind without
// records) counts as one more record whose check value is 0. Its name still
// goes into the map image.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/database/stats/ByteBuffer.h"
#include "game/map/info/MapInfo.h"

class IGDBObject;
class IObjectsDB;

// The floating-point setting under which the checksums are computed: every
// exception masked, 24-bit precision, rounding to nearest. Left set.
constexpr unsigned MAP_CHECKSUM_FLOAT_CONTROL = 0xA001F;
constexpr unsigned MAP_CHECKSUM_FLOAT_CONTROL_MASK = 0xFFFFF;

// What one computation reads besides the map: the game database (singleton
// 1), the main data storage (singleton 0) for the tileset description, the
// script and consts.xml. The records counted so far belong to the object, so
// two computations never share them.
class CMapCheckSum {
public:
    explicit CMapCheckSum(const SLoadMapInfo& map);

    // Writes the resource checksum and the map checksum; callers read them
    // as unsigned 32-bit numbers. Sets the floating-point control word first
    // and starts from no counted records.
    void CalcCheckSums(int* resCheckSum, int* mapCheckSum);

    // One part: its resource and map sums, 0 for an image it does not have.
    using CPart = void (CMapCheckSum::*)(int* resPart, int* mapPart);
    // Runs the part and folds its sums into the running values: each becomes
    // Crc32 from the part's sum over the running value's four bytes.
    void FoldCheckSumPart(CPart part, uint32_t& res, uint32_t& map);

    void CheckSumTerrain(int* resPart, int* mapPart);
    void CheckSumObjects(int* resPart, int* mapPart);
    void CheckSumEntrenchments(int* resPart, int* mapPart);
    void CheckSumBridges(int* resPart, int* mapPart);
    void CheckSumReinforcements(int* resPart, int* mapPart);
    void CheckSumScript(int* resPart, int* mapPart);
    void CheckSumScriptAreas(int* resPart, int* mapPart);
    void CheckSumDiplomacies(int* resPart, int* mapPart);
    void CheckSumUnitCreations(int* resPart, int* mapPart);
    void CheckSumStartCommands(int* resPart, int* mapPart);
    void CheckSumReservePositions(int* resPart, int* mapPart);
    void CheckSumAIConsts(int* resPart, int* mapPart);

    // The check value of the record named `name` into `res` at the record's
    // first appearance; the name's characters into `map` always.
    void AddRecordCheckSum(const std::string& name, CByteBuffer& res, CByteBuffer& map);

private:
    const SLoadMapInfo& oMap;
    IObjectsDB* pDatabase;
    // Null stands for every name without a record.
    std::unordered_set<const IGDBObject*> mCounted;
};

// The two checksums of the map (CMapCheckSum::CalcCheckSums).
void CalcCheckSums(const SLoadMapInfo& map, int* resCheckSum, int* mapCheckSum);

// Appends the names of a list of zero-terminated names within the first
// `length` bytes of `buffer`: an empty name ends the list, and a name cut by
// the end of those bytes is taken as far as it goes.
void SplitNameList(const char* buffer, int length, std::vector<std::string>& names);
