/*
 * Stores and restores a stripe in both forms and packs its points into fixed-size binary elements.
 * Both readers take the stored description first and refresh it from the named file last, so the
 * stored copy remains as the fallback when the file gives none.
 */
#include "game/map/stripes/VectorStripeObject.h"

#include "game/map/serial/TreeForms.h"
#include "game/map/stripes/VSODescriptionCache.h"

namespace {

constexpr ChunkID CHUNK_DESCRIPTION = 1;
constexpr ChunkID CHUNK_POINTS = 2;
constexpr ChunkID CHUNK_CONTROL_POINTS = 3;
constexpr ChunkID CHUNK_ID = 4;
constexpr ChunkID CHUNK_DESC_NAME = 5;

// Offsets add up from the field widths: two 12-byte vectors end at 24, two floats at 32, the flag
// with its padding at 36, and Opacity at 40, which must equal WIDTH.
constexpr int POS_AT = 0;
constexpr int NORM_AT = 12;
constexpr int RADIUS_AT = 24;
constexpr int WIDTH_AT = 28;
constexpr int KEY_POINT_AT = 32;
constexpr int OPACITY_AT = 36;

}  // namespace

void SRawElement<SVSOPoint>::Store(const SVSOPoint& point, uint8_t* at) {
    SRawElement<CVec3>::Store(point.Pos, at + POS_AT);
    SRawElement<CVec3>::Store(point.Norm, at + NORM_AT);
    SRawElement<float>::Store(point.Radius, at + RADIUS_AT);
    SRawElement<float>::Store(point.Width, at + WIDTH_AT);
    at[KEY_POINT_AT] = point.KeyPoint ? 1 : 0;
    // Clearing the unused bytes makes the block depend on the point's values alone; Load skips
    // them.
    at[KEY_POINT_AT + 1] = 0;
    at[KEY_POINT_AT + 2] = 0;
    at[KEY_POINT_AT + 3] = 0;
    SRawElement<float>::Store(point.Opacity, at + OPACITY_AT);
}

void SRawElement<SVSOPoint>::Load(SVSOPoint& point, const uint8_t* at) {
    SRawElement<CVec3>::Load(point.Pos, at + POS_AT);
    SRawElement<CVec3>::Load(point.Norm, at + NORM_AT);
    SRawElement<float>::Load(point.Radius, at + RADIUS_AT);
    SRawElement<float>::Load(point.Width, at + WIDTH_AT);
    // The comparison turns whatever byte is stored into a valid bool: 2 reads as true.
    point.KeyPoint = at[KEY_POINT_AT] != 0;
    SRawElement<float>::Load(point.Opacity, at + OPACITY_AT);
}

int SVSOPoint::SerializeTree(IDataTree* tree) {
    SerializeTreeVec3(tree, "Pos", Pos);
    SerializeTreeVec3(tree, "Norm", Norm);
    SerializeTreeFloat(tree, "Radius", Radius);
    SerializeTreeFloat(tree, "Width", Width);
    SerializeTreeBool(tree, "KeyPoint", KeyPoint);
    SerializeTreeFloat(tree, "Opacity", Opacity);
    return 0;
}

int SVectorStripeObject::Serialize(IStructureSaver* saver) {
    // The description part through its own serialiser, not this override.
    if (saver->StartChunk(CHUNK_DESCRIPTION)) {
        SVectorStripeObjectDesc::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeRawVector(saver, CHUNK_POINTS, Points);
    SerializeRawVector(saver, CHUNK_CONTROL_POINTS, ControlPoints);
    SerializeRaw4(saver, CHUNK_ID, &ID);
    SerializeString(saver, CHUNK_DESC_NAME, DescName);
    // The refresh needs DescName and overwrites the description read above, so it has to come
    // after both. Writing skips it and stores what memory holds.
    if (saver->IsReading())
        RefreshDescription();
    return 0;
}

int SVectorStripeObject::SerializeTree(IDataTree* tree) {
    // The qualified call keeps this override from calling itself. The description's keys share the
    // element with the stripe's own, so the two sets of names must stay distinct.
    SVectorStripeObjectDesc::SerializeTree(tree);
    SerializeTreeString(tree, "DescName", DescName);
    SerializeTreeRecordVector(tree, "Points", Points);
    SerializeTreeVec3Items(tree, "ControlPoints", ControlPoints);
    SerializeTreeInt(tree, "ID", ID);
    if (tree->IsReading())
        RefreshDescription();
    return 0;
}

void SVectorStripeObject::RefreshDescription() {
    // The stripe is passed as its description base, so the assignment in the cache leaves
    // DescName, the points and ID untouched.
    if (!DescName.empty())
        CVSODescriptionCache::Refresh(DescName, *this);
}
