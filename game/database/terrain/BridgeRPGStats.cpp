/*
 * Loads a bridge's segments and its three span layouts, converts the effect points, and answers
 * mask and span queries. The layouts share one segment list: a span names its slab and girders by
 * their numbers in Segments, and reading uses those numbers to set the kind of the segments named,
 * which their check values then include. Mask queries go from a span of the intact layout to its
 * slab; the pick and kind queries go through Layout to the begin, line and end lists.
 */
#include "game/database/terrain/BridgeRPGStats.h"

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"
#include "game/database/terrain/TerrainForms.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr size_t DEFAULT_DIR_EXPLOSIONS = 5;

float ToRadians(float degrees) { return static_cast<float>(degrees * DEGREES_TO_RADIANS); }

// Position into map units; the angles into radians.
void ConvertEffectPoint(SEffectPoint& point) {
    point.Direction = ToRadians(point.Direction);
    point.VerticalAngle = ToRadians(point.VerticalAngle);
    ToMapVector(point.Position);
}

}  // namespace

void SBridgeRPGStats::SSegment::SerializeTree(IDataTree* tree) {
    SPartMasks::SerializeTree(tree);
    SerializeChunk(tree, "Model", Model);
    SerializeChunk(tree, "FrameIndex", FrameIndex);
    SerializeVec3(tree, "RelPos", RelPos);
}

uint32_t SBridgeRPGStats::SSegment::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(kind);
    AddTo(image);
    image.Add(FrameIndex);
    return image.Crc(0);
}

void SBridgeRPGStats::SSpan::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Slab", Slab);
    SerializeChunk(tree, "BackGirder", BackGirder);
    SerializeChunk(tree, "FrontGirder", FrontGirder);
    SerializeChunk(tree, "Width", Width);
    SerializeChunk(tree, "Length", Length);
}

void SBridgeRPGStats::SSpans::SerializeTree(IDataTree* tree) {
    SerializeItems(tree, "Spans", Spans);
    SerializeItems(tree, "Begins", Begins);
    SerializeItems(tree, "Lines", Lines);
    SerializeItems(tree, "Ends", Ends);
}

std::array<const std::vector<int32_t>*, 3> SBridgeRPGStats::SSpans::KindLists() const {
    return {&Begins, &Lines, &Ends};
}

SBridgeRPGStats::SBridgeRPGStats() : SStaticObjectRPGStats("Bridge"), DirExplosions(DEFAULT_DIR_EXPLOSIONS) {}

// Positions and angles are converted in place, so this must run once: 180 degrees becomes 3.14159,
// and a second pass would make that 0.0548.
void SBridgeRPGStats::PostLoad() {
    SStaticObjectRPGStats::PostLoad();
    for (SSegment& segment : Segments)
        segment.ToMapPoints();
    for (SFirePoint& point : FirePoints)
        ConvertEffectPoint(point);
    for (SFirePoint& point : SmokePoints)
        ConvertEffectPoint(point);
    for (SDirExplosion& explosion : DirExplosions)
        ConvertEffectPoint(explosion);
    AIClasses = 0;
}

int SBridgeRPGStats::SerializeTree(IDataTree* tree) {
    SStaticObjectRPGStats::SerializeTree(tree);
    SerializeRawNumber(tree, "Direction", Direction);
    SerializeItems(tree, "Segments", Segments);
    // The intact layout's lists sit directly in the bridge's own chunk; the other two have a chunk
    // each, and a missing one leaves that layout as it was.
    layouts[BRIDGE_INTACT].SerializeTree(tree);
    for (const auto& [layout, name] :
         {std::pair{BRIDGE_DAMAGED, "Damaged"}, std::pair{BRIDGE_DESTROYED, "Destroyed"}})
        if (tree->StartChunk(name) == 1) {
            layouts[layout].SerializeTree(tree);
            tree->FinishChunk();
        }
    SerializeItems(tree, "FirePoints", FirePoints);
    SerializeItems(tree, "SmokePoints", SmokePoints);
    SerializeChunk(tree, "SmokeEffect", SmokeEffect);
    SerializeItems(tree, "DirExplosions", DirExplosions);
    SerializeChunk(tree, "DirExplosionEffect", DirExplosionEffect);
    // Runs after all three layouts are read, since any of them may name a segment. A span with
    // Slab 0, BackGirder 3 and FrontGirder -1 makes segment 0 a slab and segment 3 a girder. When
    // spans disagree about a segment the last one visited wins, and within a span the girders come
    // after the slab.
    if (tree->IsReading())
        for (const SSpans& layout : layouts)
            for (const SSpan& span : layout.Spans) {
                if (SSegment* slab = PartAt(Segments, span.Slab))
                    slab->kind = BRIDGE_SLAB;
                // A girder number below 0 means none; PartAt passes over it.
                for (int32_t girder : {span.BackGirder, span.FrontGirder})
                    if (SSegment* segment = PartAt(Segments, girder))
                        segment->kind = BRIDGE_GIRDER;
            }
    return 0;
}

int32_t SBridgeRPGStats::CalcCheckSum() const {
    CByteBuffer image;
    image.Add(Direction);
    const uint32_t value = FoldParts(image.Crc(0), Segments);
    return static_cast<int32_t>(Fold(value, static_cast<uint32_t>(SStaticObjectRPGStats::CalcCheckSum())));
}

// Two lookups can fail, the span number and the span's Slab; both end in null, which the four mask
// getters hand to MaskMember.
const SBridgeRPGStats::SSegment* SBridgeRPGStats::SlabOfSpan(int n) const {
    const SSpan* span = PartAt(layouts[BRIDGE_INTACT].Spans, n);
    return span != nullptr ? PartAt(Segments, span->Slab) : nullptr;
}

const CVec2* SBridgeRPGStats::GetOrigin(int n) const {
    return MaskMember(SlabOfSpan(n), &SPartMasks::Origin);
}

const CArray2D* SBridgeRPGStats::GetPassability(int n) const {
    return MaskMember(SlabOfSpan(n), &SPartMasks::Passability);
}

const CVec2* SBridgeRPGStats::GetVisOrigin(int n) const {
    return MaskMember(SlabOfSpan(n), &SPartMasks::VisOrigin);
}

const CArray2D* SBridgeRPGStats::GetVisibility(int n) const {
    return MaskMember(SlabOfSpan(n), &SPartMasks::Visibility);
}

const SBridgeRPGStats::SSpans* SBridgeRPGStats::Layout(int32_t layout) const {
    return layout >= 0 && layout < BRIDGE_LAYOUTS ? &layouts[static_cast<size_t>(layout)] : nullptr;
}

int32_t SBridgeRPGStats::PickSpanSegment(int32_t kind, int32_t layout, unsigned* index) const {
    const SSpans* spans = Layout(layout);
    return spans != nullptr ? PickOfKind(spans->KindLists(), kind, index) : NO_PART;
}

int32_t SBridgeRPGStats::GetSpanKind(int32_t value, int32_t layout) const {
    const SSpans* spans = Layout(layout);
    return spans != nullptr ? KindHolding(spans->KindLists(), value) : NO_PART;
}

int32_t SBridgeRPGStats::PickSpanSegment(int32_t kind, unsigned* index) const {
    return PickSpanSegment(kind, BRIDGE_INTACT, index);
}

// A literal 0 as second argument selects this overload with the intact layout; nullptr selects the
// one taking an index.
int32_t SBridgeRPGStats::PickSpanSegment(int32_t kind, int32_t layout) const {
    return PickSpanSegment(kind, layout, nullptr);
}
