#pragma once
// What vertex and index sets share: a range of a range buffer, the primitive
// type it is drawn with, and the shared-resource form (a name, no loading).
// The engine fills a set through Assign; Lock and Unlock cover exactly its
// range.

#include <string>
#include <utility>

#include "base/RefCount.h"
#include "gfx/buffers/ElementSizes.h"
#include "gfx/buffers/RangeDataBuffer.h"

// `I` is IGFXVertices or IGFXIndices, `B` the Direct3D buffer behind it.
template <class I, class B>
class CTRangeSet : public CTRefCount<I> {
public:
    CTRangeSet() = default;
    CTRangeSet(const CTRangeSet&) = delete;
    CTRangeSet& operator=(const CTRangeSet&) = delete;
    ~CTRangeSet() override {
        if (pBuffer)
            pBuffer->Free(oRange);
    }

    // With a set of another class nothing happens.
    void SwapData(ISharedResource* other) override {
        auto* set = dynamic_cast<CTRangeSet*>(other);
        if (set == nullptr || set == this)
            return;
        std::swap(pBuffer, set->pBuffer);
        std::swap(nPrimitiveType, set->nPrimitiveType);
        std::swap(oRange, set->oRange);
    }
    uint32_t GetRefCount() override { return this->GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // Sets are made by the engine, never read by name.
    bool Load(int /*flag*/) override { return false; }
    void Unload() override { pBuffer.Reset(); }

    void* Lock() override {
        if (!pBuffer || oRange.count == 0)
            return nullptr;
        return pBuffer->Lock(oRange.start, oRange.count);
    }
    HRESULT Unlock() override { return pBuffer ? pBuffer->Unlock() : 0; }

    // Takes a reference to `buffer` (null allowed) before releasing the one
    // held; `primitiveType` as StoredPrimitiveType gives it.
    void Assign(CRangeDataBuffer<B>* buffer, int primitiveType, SBufferRange range) {
        pBuffer = buffer;
        nPrimitiveType = primitiveType;
        oRange = range;
    }

    // No reference is handed out.
    CRangeDataBuffer<B>* GetBuffer() const { return pBuffer.Get(); }
    int GetPrimitiveType() const { return nPrimitiveType; }
    SBufferRange GetRange() const { return oRange; }

protected:
    void ClearContents() override {
        sName.clear();
        pBuffer.Reset();
        nPrimitiveType = PRIMITIVE_TRIANGLE_LIST;
        oRange = {};
    }

private:
    std::string sName;
    CComPtr<CRangeDataBuffer<B>> pBuffer;
    int nPrimitiveType = PRIMITIVE_TRIANGLE_LIST;
    SBufferRange oRange;
};
