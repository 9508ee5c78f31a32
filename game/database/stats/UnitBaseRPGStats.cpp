/*
 * Loads the part of a record that units share and prepares it for the game. Reading turns class
 * names into codes, ResolveReferences finds the acknowledgement sets, and PostLoad converts units
 * in place and derives the command masks, the tile radius and the final price. The check value
 * covers converted fields, so it has to be computed after PostLoad. Action sets and command masks
 * are separate: the masks are built from the sets and then receive further bits of their own.
 */
#include "game/database/stats/UnitBaseRPGStats.h"

#include <cmath>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/database/IRPGStatsAutomagic.h"
#include "game/database/TreeForms.h"
#include "game/database/stats/AckRPGStats.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"
#include "game/database/stats/WeaponRPGStats.h"
#include "game/database/units/AIPriceTables.h"
#include "kavio/IGlobalVars.h"

namespace {

// The description files' speed unit into the game's (32 / 3600).
constexpr float UNIT_SPEED_FACTOR = 0.008888889f;
// Map points into tiles.
constexpr float TILES_PER_POINT = 0.03125f;

// Actions every unit can take, and those of aircraft.
constexpr int COMMON_ACTIONS[] = {9, 13, 18};
constexpr int AIRCRAFT_ACTIONS[] = {41, 42};
// Every unit but a tank pit can be hit by this action.
constexpr int COMMON_EXPOSURE = 39;
constexpr char TANK_PIT[] = "TankPit";
// These are bits of the finished command masks, not actions, so they are set after the actions
// have been mapped.
constexpr int COMMON_COMMANDS[] = {0, 18};
constexpr int COMMON_EXPOSURE_COMMANDS[] = {0, 2};
// Either of these commands brings a third, and its action, with it.
constexpr int LINKED_COMMANDS[] = {26, 27};
constexpr int LINKED_COMMAND = 37;
constexpr int LINKED_ACTION = 54;

// Each mask word holds 32 commands: bit 37 is bit 5 of word 1.
bool HasCommand(const CommandMask& mask, int bit) { return (mask[bit / 32] >> (bit % 32) & 1) != 0; }

void ToCommandMask(const CBitArray& actions, CommandMask& mask) {
    ActionsToCommandMask(actions.GetSize(), actions.GetBytes(), mask);
}

void SerializeAnimDescs(IDataTree* tree, std::vector<std::vector<SAnimDesc>>& animDescs) {
    SerializeItems(tree, "AnimDescs", animDescs, [](IDataTree* itemTree, std::vector<SAnimDesc>& descs) {
        // The inner list has no key of its own, hence the empty name.
        SerializeItems(itemTree, "", descs);
    });
}

// The class's AI price factor: 1 without a price, 0 for a price that is no number.
float AIPriceFactor(int32_t type) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* price = vars != nullptr ? vars->GetVar(AIPriceVarName(type).c_str()) : nullptr;
    return price != nullptr ? ParseFloat(price) : 1.0f;
}

}  // namespace

void SAnimDesc::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Length", Length);
    SerializeChunk(tree, "Action", Action);
    SerializeChunk(tree, "Index", Index);
    SerializeChunk(tree, "AABB_A", AABB_A);
    SerializeChunk(tree, "AABB_D", AABB_D);
}

// Commands starts with every action below ACTIONS_SIZE set; Exposures is given no such start here.
SUnitBaseRPGStats::SUnitBaseRPGStats(const char* statsType) : SHPObjectRPGStats(statsType) {
    for (int action = 0; action < ACTIONS_SIZE; ++action)
        Commands.Set(action);
}

int SUnitBaseRPGStats::SerializeTree(IDataTree* tree) {
    SHPObjectRPGStats::SerializeTree(tree);
    IRPGStatsAutomagic* unitClasses = GetRPGStatsAutomagic();
    // Writing turns the code into a name first. Reading starts from an empty string, so a name
    // left over from before cannot pass for one in the file.
    std::string typeName = tree->IsReading() ? std::string() : unitClasses->ToName(Type);
    SerializeChunk(tree, "Type", typeName);
    std::string aiClassName = tree->IsReading() ? std::string() : unitClasses->ToName(AIClass);
    SerializeChunk(tree, "AIClass", aiClassName);
    if (tree->IsReading()) {
        // Type is assigned even when its name is empty, whereas AIClass keeps its former value
        // without a name.
        Type = unitClasses->ToCode(typeName.c_str());
        if (!aiClassName.empty())
            AIClass = unitClasses->ToCode(aiClassName.c_str());
    }
    SerializeChunk(tree, "Sight", Sight);
    SerializeChunk(tree, "SightPower", SightPower);
    SerializeChunk(tree, "Speed", Speed);
    SerializeChunk(tree, "Passability", Passability);
    SerializeChunk(tree, "Priority", Priority);
    SerializeChunk(tree, "Camouflage", Camouflage);
    SerializeChunk(tree, "Weight", Weight);
    SerializeChunk(tree, "Price", Price);
    // Only the file's seconds are exchanged; PostLoad derives the milliseconds from them.
    SerializeChunk(tree, "UninstallRotate", UninstallRotate.file);
    SerializeChunk(tree, "UninstallTransport", UninstallTransport.file);
    Commands.SerializeTree(tree, "Commands");
    Exposures.SerializeTree(tree, "Exposures");
    SerializeAnimDescs(tree, AnimDescs);
    SerializeItems(tree, "AABB_As", AABB_As);
    SerializeItems(tree, "AABB_Ds", AABB_Ds);
    SerializeItems(tree, "AcksRefs", AcksRefs);
    // One more set under a key of its own; always written empty.
    std::string acksRef;
    SerializeChunk(tree, "AcksRef", acksRef);
    // The single set goes to the end of the list, so its index follows those read from AcksRefs.
    if (tree->IsReading() && !acksRef.empty())
        AcksRefs.push_back(acksRef);
    return 0;
}

void SUnitBaseRPGStats::ResolveReferences(IObjectsDB* database) {
    SHPObjectRPGStats::ResolveReferences(database);
    // An empty name adds no entry, which moves later sets down by one. A record that is not an
    // SAckRPGStats adds null, so the sets after it keep their index and GetAckSound has to test
    // for null.
    for (const std::string& name : AcksRefs)
        if (!name.empty())
            Acks.push_back(
                dynamic_cast<const SAckRPGStats*>(database->GetRPGStatsByKind(name.c_str(), RPG_STATS_ACK)));
}

void SUnitBaseRPGStats::PostLoad() {
    SHPObjectRPGStats::PostLoad();
    // A file speed of 45 becomes 0.4. Like Camouflage and Price, Speed is overwritten by its
    // converted value, so a second call would scale it again.
    Speed *= UNIT_SPEED_FACTOR;
    UninstallRotate.game = SecondsToMilliseconds(UninstallRotate.file);
    UninstallTransport.game = SecondsToMilliseconds(UninstallTransport.file);
    Camouflage *= PERCENT;
    // The raw box must be saved before the next two calls round the original away.
    RawAABBCenter = AABBCenter;
    RawAABBHalfSize = AABBHalfSize;
    ToMapPoint(AABBCenter);
    // The tile radius below is computed from this converted size: a half size of 40 becomes 56
    // points, the full width of 112 points is 3.5 tiles, rounded up to 4, and half of that is a
    // radius of 2.
    ToMapPoint(AABBHalfSize);
    for (SRect& rect : AABB_As)
        ToMapRect(rect);
    for (SRect& rect : AABB_Ds)
        ToMapRect(rect);

    // The aircraft actions have to be in Commands before the masks are built, or their commands
    // would be missing from CommandsMask.
    if ((Type & UNIT_FAMILY_AVIATION) != 0)
        for (int action : AIRCRAFT_ACTIONS)
            Commands.Set(action);
    for (int action : COMMON_ACTIONS)
        Commands.Set(action);
    if (StatsType != TANK_PIT)
        Exposures.Set(COMMON_EXPOSURE);
    // From here on a change to Commands or Exposures no longer reaches the masks, so later
    // additions set mask bits directly.
    ToCommandMask(Commands, CommandsMask);
    ToCommandMask(Exposures, ExposuresMask);
    for (int bit : COMMON_EXPOSURE_COMMANDS)
        SetCommandBit(ExposuresMask, bit);
    for (int bit : COMMON_COMMANDS)
        SetCommandBit(CommandsMask, bit);
    // The test reads the mask, so it must follow the mapping. The linked command then goes into
    // the mask and the linked action into Commands, each set by hand to keep the two in step.
    if (HasCommand(CommandsMask, LINKED_COMMANDS[0]) || HasCommand(CommandsMask, LINKED_COMMANDS[1])) {
        SetCommandBit(CommandsMask, LINKED_COMMAND);
        Commands.Set(LINKED_ACTION);
    }

    // Infantry takes no tiles of its own; the half size may be any float the
    // file held, so the tile count is held to the int range.
    BoundTileRadius = (Type & UNIT_FAMILY_INFANTRY) != 0
                          ? 0
                          : TruncToInt32(std::ceil(AABBHalfSize.x * 2.0f * TILES_PER_POINT)) / 2;
    // The price is scaled before the check value is computed, so differing price variables give
    // differing check values.
    Price *= AIPriceFactor(Type);
}

int32_t SUnitBaseRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Type);
    image.Add(AIClass);
    image.Add(Sight);
    image.Add(SightPower);
    image.Add(Speed);
    image.Add(RotateSpeed);
    image.Add(Passability);
    image.Add(Priority);
    image.Add(Camouflage);
    image.Add(ArmorMax);
    image.Add(ArmorMin);
    // The milliseconds enter here, and they are set by PostLoad.
    image.Add(UninstallRotate.game);
    image.Add(UninstallTransport.game);
    image.Add(BoundTileRadius);
    image.Add(Weight);
    image.Add(Price);
    image.Add(AABBCenter.x);
    image.Add(AABBCenter.y);
    image.Add(AABBHalfSize.x);
    image.Add(AABBHalfSize.y);
    image.Add(SmallAABBCoeff);
    Commands.AddTo(image);
    Exposures.AddTo(image);
    uint32_t value = image.Crc(0);
    // Without a primary gun this fold is skipped altogether. The hit-point level's value starts
    // the last fold in either case.
    if (PrimaryGun != nullptr)
        value = Fold(value, static_cast<uint32_t>(PrimaryGun->CalcCheckSum()));
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SHPObjectRPGStats::CalcCheckSum())));
}

const void* SUnitBaseRPGStats::GetActionMask(int commands) const {
    // Any value but 0 selects the commands, and 0 the exposures. The pointer leads into this
    // record and lasts no longer than it does.
    return commands != 0 ? &CommandsMask : &ExposuresMask;
}

bool SUnitBaseRPGStats::GetAckSound(float random, int kind, std::string* sound, unsigned set) const {
    // An index past the end or a set that was not found gives false and leaves the sound
    // untouched.
    if (set >= Acks.size() || Acks[set] == nullptr)
        return false;
    return Acks[set]->GetAckSound(random, kind, sound);
}
