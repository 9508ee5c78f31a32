#pragma once
// What a road or river looks like and what it does in play: its textured
// layers, minimap colours, sound and the values the AI reads (passability,
// classes, soil). A description is a data file of its own (its name followed
// by ".xml", the element VSODescription under the root "base"), and every
// road or river of a map carries a copy of the one it was laid from.
// Both serialisers return 0 and change the record only when reading.

#include <cstdint>
#include <string>
#include <vector>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element a description file keeps the description under.
constexpr char VSO_DESCRIPTION_ELEMENT[] = "VSODescription";

// One textured layer of a stripe.
struct SVSOLayer {
    uint8_t OpacityCenter = 255;
    uint8_t OpacityBorder = 128;
    float StreamSpeed = 0.1f;
    float TextureStep = 0.1f;
    int NumCells = 4;
    bool Animated = false;
    std::string Texture;
    float Disturbance = 0.3f;
    float RelWidth = 1.0f;

    int Serialize(IStructureSaver* saver);
    int SerializeTree(IDataTree* tree);

    bool operator==(const SVSOLayer&) const = default;
};

struct SVectorStripeObjectDesc {
    int Type = 0;
    int Priority = 0;
    float Passability = 1.0f;
    int AIClasses = 0;
    SVSOLayer Bottom;
    std::vector<SVSOLayer> BottomBorders;
    std::vector<SVSOLayer> Layers;
    uint32_t MiniMapCenterColor = 0;
    uint32_t MiniMapBorderColor = 0;
    std::string AmbientSound;
    uint8_t SoilParams = 0;

    SVectorStripeObjectDesc() = default;
    SVectorStripeObjectDesc(const SVectorStripeObjectDesc&) = default;
    SVectorStripeObjectDesc(SVectorStripeObjectDesc&&) = default;
    SVectorStripeObjectDesc& operator=(const SVectorStripeObjectDesc&) = default;
    SVectorStripeObjectDesc& operator=(SVectorStripeObjectDesc&&) = default;
    virtual ~SVectorStripeObjectDesc() = default;

    // Chunks 1 to 11, written in number order.
    virtual int Serialize(IStructureSaver* saver);
    virtual int SerializeTree(IDataTree* tree);

    bool operator==(const SVectorStripeObjectDesc&) const = default;
};
