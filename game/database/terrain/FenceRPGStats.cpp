/*
 * Moves fence records to and from a data tree, checksums them and looks up their pieces.
 * SerializeTree fills Stats and Dirs, and PostLoad converts the origins of the pieces. The mask
 * getters take a position in Stats, while FindStat and PickStat work on the number lists of Dirs:
 * one turns a number into a code, the other turns a code into a number from the list it names.
 */
#include "game/database/terrain/FenceRPGStats.h"

#include <algorithm>
#include <bit>

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/terrain/TerrainForms.h"

namespace {

// The low 16 bits of a code name the direction; past them no direction
// can be told apart from a list code.
constexpr int DIRECTION_BITS = 16;
constexpr uint32_t DIRECTION_MASK = 0xFFFF;

}  // namespace

void SFenceRPGStats::SStat::SerializeTree(IDataTree* tree) {
    // The qualified name matters: a bare SerializeTree would call this method again without end.
    SPartMasks::SerializeTree(tree);
    SerializeChunk(tree, "Index", Index);
}

uint32_t SFenceRPGStats::SStat::CalcCheckSum() const {
    CByteBuffer image;
    AddTo(image);
    image.Add(Index);
    return image.Crc(0);
}

void SFenceRPGStats::SDir::SerializeTree(IDataTree* tree) {
    SerializeItems(tree, "Centers", Centers);
    SerializeItems(tree, "LDamages", LDamages);
    SerializeItems(tree, "RDamages", RDamages);
    SerializeItems(tree, "CDamages", CDamages);
}

uint32_t SFenceRPGStats::SDir::CalcCheckSum() const {
    CByteBuffer image;
    for (const std::vector<int32_t>* list : Lists())
        for (int32_t number : *list)
            image.Add(number);
    return image.Crc(0);
}

std::array<const std::vector<int32_t>*, 4> SFenceRPGStats::SDir::Lists() const {
    return {&Centers, &LDamages, &RDamages, &CDamages};
}

void SFenceRPGStats::PostLoad() {
    SStaticObjectRPGStats::PostLoad();
    for (SStat& stat : Stats)
        stat.ToMapPoints();
}

int SFenceRPGStats::SerializeTree(IDataTree* tree) {
    SStaticObjectRPGStats::SerializeTree(tree);
    // Pieces of equal Index keep their order. The sort rearranges Stats itself, so a position
    // given to the mask getters can name another piece after a write.
    if (!tree->IsReading())
        std::stable_sort(Stats.begin(), Stats.end(),
                         [](const SStat& a, const SStat& b) { return a.Index < b.Index; });
    SerializeItems(tree, "Stats", Stats);
    SerializeItems(tree, "Dirs", Dirs);
    return 0;
}

int32_t SFenceRPGStats::CalcCheckSum() const {
    const uint32_t value = FoldParts(FoldParts(0, Stats), Dirs);
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SStaticObjectRPGStats::CalcCheckSum())));
}

const CVec2* SFenceRPGStats::GetOrigin(int n) const {
    return MaskMember(PartAt(Stats, n), &SPartMasks::Origin);
}

const CArray2D* SFenceRPGStats::GetPassability(int n) const {
    return MaskMember(PartAt(Stats, n), &SPartMasks::Passability);
}

const CVec2* SFenceRPGStats::GetVisOrigin(int n) const {
    return MaskMember(PartAt(Stats, n), &SPartMasks::VisOrigin);
}

const CArray2D* SFenceRPGStats::GetVisibility(int n) const {
    return MaskMember(PartAt(Stats, n), &SPartMasks::Visibility);
}

int32_t SFenceRPGStats::FindStat(int32_t value) const {
    const size_t directions = std::min<size_t>(Dirs.size(), DIRECTION_BITS);
    for (size_t direction = 0; direction < directions; ++direction) {
        // KindHolding gives 1 << list, so a value in the LDamages of direction 2 yields (2 << 16)
        // | (1 << 2) = 0x20004.
        const int32_t list = KindHolding(Dirs[direction].Lists(), value);
        if (list != NO_PART)
            return static_cast<int32_t>((static_cast<uint32_t>(list) << DIRECTION_BITS) | (1u << direction));
    }
    return NO_PART;
}

int32_t SFenceRPGStats::PickStat(int32_t code, unsigned* index) const {
    const uint32_t bits = static_cast<uint32_t>(code);
    const uint32_t directionBits = bits & DIRECTION_MASK;
    // For 0x20004 the low part is 4, its bit width 3, hence direction 2. A low part of 0 names no
    // direction.
    const SDir* dir =
        directionBits != 0 ? PartAt(Dirs, static_cast<int32_t>(std::bit_width(directionBits)) - 1) : nullptr;
    if (dir == nullptr)
        return NO_PART;
    // The high part must be a single list bit: 2 picks from LDamages, while 3 matches no kind and
    // gives NO_PART.
    return PickOfKind(dir->Lists(), static_cast<int32_t>(bits >> DIRECTION_BITS), index);
}
