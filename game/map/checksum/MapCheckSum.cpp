/*
 * Turns a loaded map into its two checksums. CalcCheckSums runs the part methods through
 * FoldCheckSumPart; each part copies values from the map, the database or the main storage into
 * byte buffers, sums them and hands the sums back for folding. The parts are independent except
 * for mCounted, which lets CheckSumUnitCreations skip records that CheckSumObjects has already
 * added. A script, database or consts.xml that is not there gives fixed values instead of stopping
 * the computation.
 */
#include "game/map/checksum/MapCheckSum.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/stats/CommonRPGStats.h"
#include "game/map/info/TerrainSetLoading.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTable.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"
#include "platform/crt/Float.h"

namespace {

constexpr char TILESET_ELEMENT[] = "tileset";
constexpr char SCRIPT_EXTENSION[] = ".lua";
constexpr char CONSTS_FILE[] = "consts.xml";
constexpr char CONSTS_ROOT[] = "base";
constexpr char AI_ROW[] = "AI";
// Only the first size tried; ListAINames enlarges the buffer when the list may have been cut.
constexpr size_t AI_NAMES_BUFFER = 65536;
// A row can list far more names than its file holds (names nested under
// repeated elements are listed again for each): a list past this many bytes
// is not summed at all.
constexpr size_t AI_NAMES_LIMIT = 16 * 1024 * 1024;
// No name is longer than this many times its file's bytes, whatever the
// file's encoding: its characters are those of nested element or attribute
// names in the file, each at most three bytes once read.
constexpr size_t NAME_BYTES_PER_FILE_BYTE = 3;
// The default handed to GetDouble. It enters the image like any number read, so another value here
// would change resource checksums.
constexpr double MISSING_AI_CONST = -1.0;

// Adds the characters alone, with neither length nor closing zero; adding either would change the
// checksums of existing maps.
void AddString(CByteBuffer& image, const std::string& text) {
    image.AddBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Adds the components one by one, so the image does not depend on how the vector type is laid out
// in memory.
void AddVec2(CByteBuffer& image, const CVec2& point) {
    image.Add(point.x);
    image.Add(point.y);
}

void AddVec3(CByteBuffer& image, const CVec3& point) {
    image.Add(point.x);
    image.Add(point.y);
    image.Add(point.z);
}

void AddInts(CByteBuffer& image, const std::vector<int>& values) {
    for (int value : values)
        image.Add(static_cast<int32_t>(value));
}

// The point count comes first and marks where each stripe ends: stripes of 2 and 3 points differ
// in the image from stripes of 3 and 2 made of the same points.
void AddStripePoints(CByteBuffer& image, const SVectorStripeObject& stripe) {
    image.Add(static_cast<int32_t>(stripe.Points.size()));
    for (const SVSOPoint& point : stripe.Points) {
        AddVec3(image, point.Pos);
        AddVec3(image, point.Norm);
        image.Add(point.Width);
    }
}

// Keeps all 32 bits and changes only the type: 0xFFFFFFFF comes back as -1.
int Sum(const CByteBuffer& image) { return std::bit_cast<int>(image.Crc(0)); }

void SetSums(int* resPart, int* mapPart, int res, int map) {
    *resPart = res;
    *mapPart = map;
}

// Crc32 from `seed` over the four bytes of `value`.
uint32_t FoldValue(uint32_t value, int seed) { return Fold(value, std::bit_cast<uint32_t>(seed)); }

// Every entry name of the "AI" row into `names`. A list may have been cut
// before a name that did not fit in the room its buffer left, so it is
// listed again in a larger buffer until that room would have held the
// longest name a file of `fileBytes` can give. False, listing nothing, when
// the names listed pass AI_NAMES_LIMIT bytes.
bool ListAINames(IDataTable* table, size_t fileBytes, std::vector<std::string>& names) {
    // An upper bound for one name: a file of 10,000 bytes gives 30,000.
    const size_t longestName = NAME_BYTES_PER_FILE_BYTE * fileBytes;
    std::vector<char> buffer;
    // With that bound of 30,000, a list using 40,000 of the first 65,536 bytes leaves 25,536, too
    // little to prove that no name was dropped. The next size is the larger of 131,072 and 70,001;
    // the same list then leaves 91,072 and is accepted.
    for (size_t size = AI_NAMES_BUFFER;;) {
        buffer.assign(size, '\0');
        const int length = table->GetEntryNames(AI_ROW, buffer.data(), static_cast<int>(size));
        // 0: there is no such row. A list, even a cut one, ends with a zero.
        const size_t used = std::min(static_cast<size_t>(std::max(length, 0)), size);
        // A missing row counts as success with no names, so it is not reported as a list that is
        // too long.
        if (used == 0)
            return true;
        // The comparison is strict because a name also needs a byte for its closing zero.
        if (size - used > longestName) {
            // A single byte is just the closing zero of an empty list. Names are split only here,
            // on the accepted pass, so earlier, possibly cut lists leave nothing in `names`.
            if (used > 1)
                SplitNameList(buffer.data(), static_cast<int>(used), names);
            return true;
        }
        // The room beyond what was listed stands for the file's own bytes,
        // already in memory, so only the names listed are bounded.
        if (used > AI_NAMES_LIMIT)
            return false;
        // Doubling makes each pass larger, and the second term leaves room for the longest name
        // and its zero after a list of the same length, so a list that does not grow is accepted
        // on the next pass.
        size = std::max(2 * size, used + longestName + 1);
        // GetEntryNames takes the size as an int, so a larger buffer could not be described to it.
        if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
            return false;
    }
}

}  // namespace

// Keeps a reference to the map, which must outlive this object. The database may be null;
// AddRecordCheckSum then treats every name as one without a record.
CMapCheckSum::CMapCheckSum(const SLoadMapInfo& map)
    : oMap(map), pDatabase(FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB)) {}

void CMapCheckSum::CalcCheckSums(int* resCheckSum, int* mapCheckSum) {
    _controlfp(MAP_CHECKSUM_FLOAT_CONTROL, MAP_CHECKSUM_FLOAT_CONTROL_MASK);
    // Without this, a second call on the same object would find its records already counted and
    // give another resource checksum.
    mCounted.clear();
    // The order matters twice: folding depends on it, and CheckSumObjects has to claim shared
    // records before CheckSumUnitCreations. Moving, adding or removing an entry changes the
    // checksums, so machines with different tables would no longer agree.
    static constexpr CPart PARTS[] = {
        &CMapCheckSum::CheckSumTerrain,          &CMapCheckSum::CheckSumObjects,
        &CMapCheckSum::CheckSumEntrenchments,    &CMapCheckSum::CheckSumBridges,
        &CMapCheckSum::CheckSumReinforcements,   &CMapCheckSum::CheckSumScript,
        &CMapCheckSum::CheckSumScriptAreas,      &CMapCheckSum::CheckSumDiplomacies,
        &CMapCheckSum::CheckSumUnitCreations,    &CMapCheckSum::CheckSumStartCommands,
        &CMapCheckSum::CheckSumReservePositions, &CMapCheckSum::CheckSumAIConsts,
    };
    uint32_t res = 0;
    uint32_t map = 0;
    for (CPart part : PARTS)
        FoldCheckSumPart(part, res, map);
    // As with the parts, the field is the seed and the running value the data. These two touch
    // only the map checksum, so the same resources under another game type keep their resource
    // checksum.
    map = FoldValue(map, oMap.GameType);
    map = FoldValue(map, oMap.AttackingSide);
    *resCheckSum = std::bit_cast<int>(res);
    *mapCheckSum = std::bit_cast<int>(map);
}

void CMapCheckSum::FoldCheckSumPart(CPart part, uint32_t& res, uint32_t& map) {
    int resPart = 0;
    int mapPart = 0;
    (this->*part)(&resPart, &mapPart);
    // A sum of 0 is folded too and still counts as a step, so a part without a resource image
    // cannot simply be skipped.
    res = FoldValue(res, resPart);
    map = FoldValue(map, mapPart);
}

// Looks up the description by name, then the record by description, and counts by record pointer,
// so two names leading to one record add its value once. For the names A, B, A, X, Y, with X and Y
// unknown, `res` gets A's value, B's value and one 0, while `map` gets all five names.
void CMapCheckSum::AddRecordCheckSum(const std::string& name, CByteBuffer& res, CByteBuffer& map) {
    const SGDBObjectDesc* desc = pDatabase != nullptr ? pDatabase->GetDesc(name.c_str()) : nullptr;
    const IGDBObject* record = desc != nullptr ? pDatabase->GetRPGStats(desc) : nullptr;
    if (mCounted.insert(record).second)
        res.Add(record != nullptr ? record->GetCheckSum() : int32_t{0});
    AddString(map, name);
}

void CMapCheckSum::CheckSumTerrain(int* resPart, int* mapPart) {
    const STerrainInfo& terrain = oMap.Terrain;
    CByteBuffer res;
    CByteBuffer map;
    // Used twice below, before the heights and before the tiles. Both uses are part of the value,
    // so the second is not a repetition that can be dropped.
    const auto addTileSizes = [&] {
        map.Add(static_cast<int32_t>(terrain.tiles.GetSizeX()));
        map.Add(static_cast<int32_t>(terrain.tiles.GetSizeY()));
    };
    addTileSizes();
    for (size_t i = 0; i < terrain.Altitudes.Count(); ++i)
        map.Add(terrain.Altitudes.Data()[i].Height);

    // A description that cannot be read has no terrain types.
    STilesetDesc tileset;
    LoadTilesetDesc(terrain.tileset.c_str(), TILESET_ELEMENT, tileset);
    // Only the fields added here reach the resource checksum; a change to anything else in the
    // tileset description leaves it as it was.
    for (const STerrTypeDesc& type : tileset.terrtypes) {
        res.Add(static_cast<int32_t>(type.tiles.size()));
        for (const STileIndexDesc& tile : type.tiles)
            res.Add(static_cast<int32_t>(tile.index));
        res.Add(type.passability);
        res.Add(static_cast<int32_t>(type.AIClasses));
        res.Add(type.SoilParams);
        res.Add(type.CanEntrench);
    }

    addTileSizes();
    // One byte per tile, the low one: a tile value of 0x105 would add 5.
    for (size_t i = 0; i < terrain.tiles.Count(); ++i)
        map.Add(static_cast<uint8_t>(terrain.tiles.Data()[i] & 0xFF));

    // A road is split between the images: its gameplay values go to the resources, its shape to
    // the map. Rivers below add only their shape.
    for (const SVectorStripeObject& road : terrain.Roads) {
        res.Add(road.Passability);
        res.Add(static_cast<int32_t>(road.AIClasses));
        res.Add(road.SoilParams);
        AddStripePoints(map, road);
    }
    for (const SVectorStripeObject& river : terrain.Rivers)
        AddStripePoints(map, river);
    SetSums(resPart, mapPart, Sum(res), Sum(map));
}

void CMapCheckSum::CheckSumObjects(int* resPart, int* mapPart) {
    CByteBuffer res;
    CByteBuffer map;
    for (const SMapObjectInfo& object : oMap.Objects) {
        AddRecordCheckSum(object.Name, res, map);
        map.Add(object.HP);
        map.Add(object.Link.Intention);
        // The casts fix these values at four bytes, so the image does not follow the width of the
        // members' own types.
        map.Add(static_cast<int32_t>(object.Link.LinkID));
        map.Add(static_cast<int32_t>(object.Link.LinkWith));
        map.Add(static_cast<int32_t>(object.Direction));
        map.Add(static_cast<int32_t>(object.FrameIndex));
        map.Add(static_cast<int32_t>(object.Player));
        AddVec3(map, object.Position);
        map.Add(static_cast<int32_t>(object.ScriptID));
    }
    SetSums(resPart, mapPart, Sum(res), Sum(map));
}

// Sections hold plain numbers and name no database record, so the resource sum is 0.
void CMapCheckSum::CheckSumEntrenchments(int* resPart, int* mapPart) {
    CByteBuffer map;
    for (const SEntrenchmentInfo& entrenchment : oMap.Entrenchments)
        for (const std::vector<int>& section : entrenchment.Sections)
            AddInts(map, section);
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumBridges(int* resPart, int* mapPart) {
    CByteBuffer map;
    for (const std::vector<int>& bridge : oMap.Bridges)
        AddInts(map, bridge);
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumReinforcements(int* resPart, int* mapPart) {
    CByteBuffer map;
    // The groups are added in the order ForEach visits them; a container with another order would
    // change the sum for the same groups.
    oMap.ReinforcementGroup.Reinforcements.ForEach([&](int key, const SReinforcementGroup& group) {
        map.Add(static_cast<int32_t>(key));
        AddInts(map, group.Groups);
    });
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumScript(int* resPart, int* mapPart) {
    // Set first so that each early return below leaves both results defined: no script name, no
    // storage or no such file all give 0.
    SetSums(resPart, mapPart, 0, 0);
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (oMap.Scripts.empty() || storage == nullptr)
        return;
    // The map stores the script's name without its extension: "a" opens "a.lua". The file is
    // summed as raw bytes, so even an edited comment or line ending changes the map checksum.
    CRefPtr<IDataStream> stream =
        storage->OpenStream((oMap.Scripts + SCRIPT_EXTENSION).c_str(), STREAM_ACCESS_READ);
    if (!stream)
        return;
    // What a short read leaves unfilled is summed as zeros.
    std::vector<uint8_t> script(static_cast<size_t>(std::max(stream->GetSize(), 0)), 0);
    stream->Read(script.data(), static_cast<int>(script.size()));
    *mapPart = std::bit_cast<int>(Crc32(0, script.data(), script.size()));
}

void CMapCheckSum::CheckSumScriptAreas(int* resPart, int* mapPart) {
    CByteBuffer map;
    // Both the half size and the radius are added whatever the area's type.
    for (const SScriptArea& area : oMap.ScriptAreas) {
        map.Add(static_cast<int32_t>(area.AreaType));
        AddVec2(map, area.Center);
        AddVec2(map, area.AABBHalfSize);
        map.Add(area.Radius);
    }
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumDiplomacies(int* resPart, int* mapPart) {
    CByteBuffer map;
    // The entries are single bytes, so they go in as one block without any question of byte order.
    map.AddBytes(oMap.Diplomacies.data(), oMap.Diplomacies.size());
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumUnitCreations(int* resPart, int* mapPart) {
    CByteBuffer res;
    CByteBuffer map;
    for (const SUnitCreationInfo& creation : oMap.UnitCreations.Units) {
        const SAviationInfo& aviation = creation.Aviation;
        for (const SAircraftInfo& aircraft : aviation.Aircrafts) {
            // An aircraft whose record was already counted, here or among the map's objects, adds
            // only its name; the formation size and number of planes are added for every entry.
            AddRecordCheckSum(aircraft.Name, res, map);
            map.Add(aircraft.FormationSize);
            map.Add(aircraft.Planes);
        }
        AddRecordCheckSum(aviation.ParadropSoldierName, res, map);
        map.Add(aviation.ParadropSoldierCount);
        map.Add(aviation.RelaxTime);
        for (const CVec3& point : aviation.AppearPoints)
            AddVec3(map, point);
        AddString(map, creation.PartyName);
    }
    SetSums(resPart, mapPart, Sum(res), Sum(map));
}

void CMapCheckSum::CheckSumStartCommands(int* resPart, int* mapPart) {
    CByteBuffer map;
    for (const SStartCommand& command : oMap.StartCommands) {
        map.Add(command.Type);
        map.Add(command.Number);
        map.Add(command.Exp);
        map.Add(command.ID);
        AddVec2(map, command.Pos);
        // The units are added in list order, so the same units in another order give another sum.
        for (int32_t unit : command.Units)
            map.Add(unit);
    }
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumReservePositions(int* resPart, int* mapPart) {
    CByteBuffer map;
    for (const SReservePosition& position : oMap.ReservePositions) {
        map.Add(position.Artillery);
        map.Add(position.Truck);
        AddVec2(map, position.Pos);
    }
    SetSums(resPart, mapPart, 0, Sum(map));
}

void CMapCheckSum::CheckSumAIConsts(int* resPart, int* mapPart) {
    SetSums(resPart, mapPart, 0, 0);
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(CONSTS_FILE, STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return;
    CByteBuffer res;
    try {
        // The size is taken while the stream is still held; ListAINames needs it to bound the
        // length of a name.
        const size_t fileBytes = static_cast<size_t>(std::max(stream->GetSize(), 0));
        CRefPtr<IDataTable> table = GetKavioBinding().pSLS->CreateDataTableXML(stream, CONSTS_ROOT);
        stream = nullptr;
        std::vector<std::string> names;
        if (table && !ListAINames(table, fileBytes, names))
            DebugTrace(
                "Map checksum: the \"AI\" row of consts.xml lists more names than are summed; "
                "its constants are left out\n");
        // `names` is empty when there is no table or the list was refused, so a null table is
        // never used here. The values are added in listing order, without their names.
        for (const std::string& name : names)
            res.Add(table->GetDouble(AI_ROW, name.c_str(), MISSING_AI_CONST));
    } catch (const _com_error&) {
        // A consts.xml that does not parse has no constants to sum.
        res = CByteBuffer();
    }
    *resPart = Sum(res);
}

// A new object for each call, so no counted records carry over from one map to the next.
void CalcCheckSums(const SLoadMapInfo& map, int* resCheckSum, int* mapCheckSum) {
    CMapCheckSum(map).CalcCheckSums(resCheckSum, mapCheckSum);
}

// The search for each zero is bounded by the bytes that remain. The six bytes "ab", 0, "c", 0, 0
// give "ab" and "c", and the empty name at position 5 ends the walk; "ab", 0, "cd" with a length
// of 4 gives "ab" and "c".
void SplitNameList(const char* buffer, int length, std::vector<std::string>& names) {
    for (int start = 0; start < length && buffer[start] != '\0';) {
        const size_t size = ::strnlen(buffer + start, static_cast<size_t>(length - start));
        names.emplace_back(buffer + start, size);
        start += static_cast<int>(size) + 1;
    }
}
