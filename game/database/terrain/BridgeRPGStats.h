#pragma once
// Bridges, made of segments (slabs and the girders below them) laid out in
// spans. A bridge has three layouts of spans, intact, damaged and
// destroyed; each sorts its span numbers into begins, lines and ends, which
// the game asks for and picks from as the bridge is built and broken.
// Fire and smoke points and directed explosions place the effects of a
// burning or blown-up bridge.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/database/stats/EffectPoints.h"
#include "game/database/stats/StaticObjectRPGStats.h"
#include "game/database/terrain/PartMasks.h"
#include "game/database/terrain/TerrainForms.h"

// Span kinds as PickSpanSegment and GetSpanKind give and take them.
enum BRIDGE_SPAN_KIND : int32_t {
    BRIDGE_BEGIN = 1,
    BRIDGE_LINE = 2,
    BRIDGE_END = 4,
};

enum BRIDGE_LAYOUT : int32_t {
    BRIDGE_INTACT = 0,
    BRIDGE_DAMAGED = 1,
    BRIDGE_DESTROYED = 2,
    BRIDGE_LAYOUTS = 3,
};

enum BRIDGE_SEGMENT_KIND : int32_t {
    BRIDGE_SLAB = 0,
    BRIDGE_GIRDER = 1,
};

struct SBridgeRPGStats : public SStaticObjectRPGStats {
    struct SSegment : public SPartMasks {
        // The masks' keys, then "Model", "FrameIndex", "RelPos".
        void SerializeTree(IDataTree* tree);
        // Crc32 from 0 over kind, the masks and FrameIndex.
        uint32_t CalcCheckSum() const;

        // BRIDGE_SEGMENT_KIND, set from the spans that name the segment.
        int32_t kind = BRIDGE_SLAB;
        CVec3 RelPos = {0.0f, 0.0f, 0.0f};
        std::string Model;
        int32_t FrameIndex = 0;
    };

    struct SSpan {
        void SerializeTree(IDataTree* tree);

        int32_t Slab = 0;
        // Below 0: no girder.
        int32_t BackGirder = 0;
        int32_t FrontGirder = 0;
        float Width = 0.0f;
        float Length = 0.0f;
    };

    struct SSpans {
        void SerializeTree(IDataTree* tree);
        // The span lists in kind order: list i holds the kind 1 << i.
        std::array<const std::vector<int32_t>*, 3> KindLists() const;

        std::vector<SSpan> Spans;
        std::vector<int32_t> Begins;
        std::vector<int32_t> Lines;
        std::vector<int32_t> Ends;
    };

    // Fire and smoke points and directed explosions; angles become radians.
    using SDirExplosion = SEffectPoint;
    using SFirePoint = SFireEffectPoint;

    SBridgeRPGStats();

    // The masks' origins and the effect points into map units, the angles
    // into radians; AIClasses becomes 0.
    void PostLoad() override;
    // Reading marks every segment a span names as its slab or girder.
    int SerializeTree(IDataTree* tree) override;
    // Crc32 from 0 over Direction, folded with every segment's value, then
    // with the static-object value.
    int32_t CalcCheckSum() const override;

    // The masks of the slab of span n of the intact layout; null when there
    // is no such span or segment.
    const CVec2* GetOrigin(int n) const override;
    const CArray2D* GetPassability(int n) const override;
    const CVec2* GetVisOrigin(int n) const override;
    const CArray2D* GetVisibility(int n) const override;

    // A span number of the kind's list of the layout (see PickNumber);
    // NO_PART for another kind or layout, or an empty list.
    int32_t PickSpanSegment(int32_t kind, int32_t layout, unsigned* index) const;
    // The first kind whose list of the layout holds the value, or NO_PART.
    int32_t GetSpanKind(int32_t value, int32_t layout) const;
    // From the intact layout.
    int32_t PickSpanSegment(int32_t kind, unsigned* index) const;
    // Drawn with NCrt::rand().
    int32_t PickSpanSegment(int32_t kind, int32_t layout) const;

    int32_t Direction = 0;
    std::vector<SSegment> Segments;
    // Indexed by BRIDGE_LAYOUT.
    std::array<SSpans, BRIDGE_LAYOUTS> layouts;
    std::vector<SFirePoint> FirePoints;
    std::vector<SFirePoint> SmokePoints;
    std::string SmokeEffect;
    std::vector<SDirExplosion> DirExplosions;
    std::string DirExplosionEffect;

private:
    const SSegment* SlabOfSpan(int n) const;
    // Null for a number that names no layout.
    const SSpans* Layout(int32_t layout) const;
};
