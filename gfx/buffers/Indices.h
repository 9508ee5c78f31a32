#pragma once
// An index set as the engine makes it (IGFX::CreateIndices), with the vertex
// count its indexed draws announce.

#include "gfx/IGFXIndices.h"
#include "gfx/buffers/RangeSet.h"

class CIndices final : public CTRangeSet<IGFXIndices, IDirect3DIndexBuffer8> {
public:
    void SwapData(ISharedResource* other) override {
        CTRangeSet::SwapData(other);
        if (auto* indices = dynamic_cast<CIndices*>(other))
            std::swap(nVertexCount, indices->nVertexCount);
    }
    void SetVertexCount(int count) override { nVertexCount = count; }

    int GetVertexCount() const { return nVertexCount; }

protected:
    void ClearContents() override {
        CTRangeSet::ClearContents();
        nVertexCount = 0;
    }

private:
    int nVertexCount = 0;
};
