#pragma once
// The ground masks of one part of an object made of parts (a fence piece, a
// bridge segment): passability and visibility grids with their origins.

#include "base/Vectors.h"
#include "game/database/stats/Array2D.h"

class CByteBuffer;
class IDataTree;

struct SPartMasks {
    // "Passability", "Origin", "Visibility", "VisOrigin", in this order.
    void SerializeTree(IDataTree* tree);
    // The point conversion on both origins.
    void ToMapPoints();
    // Passability row by row, Origin, Visibility row by row, VisOrigin.
    void AddTo(CByteBuffer& image) const;

    CArray2D Passability;
    CVec2 Origin = {0.0f, 0.0f};
    CArray2D Visibility;
    CVec2 VisOrigin = {0.0f, 0.0f};
};

// The member of the masks, or null without masks.
template <class T>
const T* MaskMember(const SPartMasks* masks, T SPartMasks::*member) {
    return masks != nullptr ? &(masks->*member) : nullptr;
}
