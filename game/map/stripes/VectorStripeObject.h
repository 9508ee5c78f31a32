#pragma once
// A road or river of a map: a strip along a polyline over the terrain. It
// keeps a copy of the description it was laid from together with that
// description's name, its points, the control points it was shaped by and its
// number in the map's list. Reading a stripe, in either form, then refreshes
// the copy from the description file of that name in the main data storage,
// so a map always shows its roads and rivers as their descriptions are now;
// the stripes of one terrain share one read of each description file.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Vectors.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/stripes/VectorStripeObjectDesc.h"

// One point of the strip.
struct SVSOPoint {
    CVec3 Pos{};
    CVec3 Norm{};
    float Radius = 0.0f;
    float Width = 0.0f;
    bool KeyPoint = false;
    float Opacity = 1.0f;

    // In binary, points are 40-byte elements of a raw vector.
    int SerializeTree(IDataTree* tree);
};

// A point in the binary block: Pos, Norm, Radius, Width, KeyPoint as one
// byte, three unused bytes, Opacity.
template <>
struct SRawElement<SVSOPoint> {
    static constexpr int WIDTH = 40;
    static void Store(const SVSOPoint& point, uint8_t* at);
    static void Load(SVSOPoint& point, const uint8_t* at);
};

struct SVectorStripeObject final : SVectorStripeObjectDesc {
    std::string DescName;  // the description file's name, without ".xml"
    std::vector<SVSOPoint> Points;
    std::vector<CVec3> ControlPoints;
    int ID = -1;  // the stripe's number in its list, -1 until it is given one

    // The description part (chunk 1, or the same element's keys first), then
    // the stripe's own members; when reading, the description refresh.
    int Serialize(IStructureSaver* saver) override;
    int SerializeTree(IDataTree* tree) override;

private:
    // Replaces the description part by the content of the description file
    // named DescName, through the load open on this thread (see
    // CVSODescriptionCache). Nothing changes when DescName is empty or the
    // file does not open or is refused; a file without the description
    // element gives the default description.
    void RefreshDescription();
};
