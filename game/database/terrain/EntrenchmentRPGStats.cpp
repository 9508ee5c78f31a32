/*
 * Loads an entrenchment's segments and the four lists that sort segment numbers by kind, converts
 * the segments to map units, and answers kind and pick queries from those lists. Loading also
 * writes the SegmentType of the segments the lists name, which the check value covers along with
 * the list numbers.
 */
#include "game/database/terrain/EntrenchmentRPGStats.h"

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/stats/MapGeometry.h"
#include "game/database/terrain/TerrainForms.h"

namespace {

constexpr float ENTRENCHMENT_MAX_HP = 1000.0f;
constexpr int32_t ENTRENCHMENT_ARMOR = 300;
// The side that trenches leave open.
constexpr int OPEN_SIDE = 4;

}  // namespace

void SEntrenchmentRPGStats::SSegment::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Model", Model);
    SerializePoint(tree, "FirePlace", FirePlace);
    SerializePoint(tree, "AABBCenter", AABBCenter);
    SerializeVec3(tree, "AABBHalfSize", AABBHalfSize);
    SerializeChunk(tree, "Coverage", Coverage);
    SerializeRawNumber(tree, "SegmentType", SegmentType);
    SerializePoints(tree, "FirePlaces", FirePlaces);
}

void SEntrenchmentRPGStats::SSegment::PostLoad() {
    ToMapPoint(FirePlace);
    ToMapPoint(AABBCenter);
    ToMapVector(AABBHalfSize);
    for (CVec2& point : FirePlaces)
        ToMapPoint(point);
}

uint32_t SEntrenchmentRPGStats::SSegment::CalcCheckSum() const {
    CByteBuffer image;
    for (float value : {FirePlace.x, FirePlace.y, AABBCenter.x, AABBCenter.y, AABBHalfSize.x, AABBHalfSize.y,
                        AABBHalfSize.z, Coverage})
        image.Add(value);
    for (const CVec2& point : FirePlaces) {
        image.Add(point.x);
        image.Add(point.y);
    }
    image.Add(SegmentType);
    return image.Crc(0);
}

SEntrenchmentRPGStats::SEntrenchmentRPGStats() : SHPObjectRPGStats("Entrenchment") {
    MaxHP = ENTRENCHMENT_MAX_HP;
    for (SArmor& armor : defences)
        armor.MinArmor = armor.MaxArmor = ENTRENCHMENT_ARMOR;
    // The open side is cleared after the loop has armored all sides; in the other order the loop
    // would give it 300 again.
    defences[OPEN_SIDE].MinArmor = defences[OPEN_SIDE].MaxArmor = 0;
}

// The order matters twice: SerializeTree stores the position, 0 to 3, as SegmentType, while
// GetSegmentKind and PickSegment work with the kinds 1, 2, 4 and 8. FirePlaces here is the
// record's list of segment numbers, not a segment's points.
std::array<const std::vector<int32_t>*, 4> SEntrenchmentRPGStats::KindLists() const {
    return {&Lines, &FirePlaces, &Terminators, &Arcs};
}

void SEntrenchmentRPGStats::PostLoad() {
    SHPObjectRPGStats::PostLoad();
    for (SSegment& segment : Segments)
        segment.PostLoad();
}

int SEntrenchmentRPGStats::SerializeTree(IDataTree* tree) {
    SHPObjectRPGStats::SerializeTree(tree);
    SerializeItems(tree, "Segments", Segments);
    SerializeItems(tree, "Lines", Lines);
    SerializeItems(tree, "FirePlaces", FirePlaces);
    SerializeItems(tree, "Terminators", Terminators);
    SerializeItems(tree, "Arcs", Arcs);
    // The lists override a SegmentType read from the tree; a segment in no list keeps it. A number
    // in both Lines and Arcs ends as 3, because later lists win, and a number that names no
    // segment is passed over.
    const auto lists = KindLists();
    for (size_t type = 0; type < lists.size(); ++type)
        for (int32_t number : *lists[type])
            if (SSegment* segment = PartAt(Segments, number))
                segment->SegmentType = static_cast<int32_t>(type);
    return 0;
}

int32_t SEntrenchmentRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    for (const std::vector<int32_t>* list : KindLists())
        for (int32_t number : *list)
            image.Add(number);
    const uint32_t value = FoldParts(image.Crc(0), Segments);
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SHPObjectRPGStats::CalcCheckSum())));
}

int32_t SEntrenchmentRPGStats::GetSegmentKind(int32_t segment) const {
    return KindHolding(KindLists(), segment);
}

int32_t SEntrenchmentRPGStats::PickSegment(int32_t kind, unsigned* index) const {
    return PickOfKind(KindLists(), kind, index);
}
