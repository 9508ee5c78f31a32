#pragma once
// What textures (CTexture) and render targets (CRenderTargetTexture) share:
// the Direct3D texture, held by one reference, what is known of it (format
// code, level-0 size, -1 until known, and the bytes it is estimated to
// take) and the name under which the texture manager holds it. The engine
// fills them: IGFX::CreateTexture and IGFX::CreateRenderTarget hand the
// Direct3D texture over and describe it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/RefCount.h"
#include "platform/com/ComPtr.h"
#include "platform/d3d8/D3D8.h"

// `I` is IGFXTexture or IGFXRTexture.
template <class I>
class CBaseTexture : public CTRefCount<I> {
public:
    uint32_t GetRefCount() override { return this->GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }

    int GetWidth(int level) override { return AtLevel(nWidth, level); }
    int GetHeight(int level) override { return AtLevel(nHeight, level); }
    int GetFormat() override { return nFormatCode; }
    IDirect3DTexture8* GetD3DTexture() override { return pD3DTexture.Get(); }

    // Takes a reference to `texture` (null allowed) and releases the one held.
    void TakeD3DTexture(IDirect3DTexture8* texture) { pD3DTexture = texture; }
    // The Direct3D texture held, never loading one; no reference is handed out.
    IDirect3DTexture8* HeldD3DTexture() const { return pD3DTexture.Get(); }
    bool HasKnownSize() const { return nWidth >= 0 && nHeight >= 0; }
    void Describe(int width, int height, int formatCode) {
        nWidth = width;
        nHeight = height;
        nFormatCode = formatCode;
    }
    int GetEstimatedSize() const { return nEstimatedSize; }
    void SetEstimatedSize(int bytes) { nEstimatedSize = bytes; }

protected:
    explicit CBaseTexture(int formatCode) : nCreatedFormatCode(formatCode), nFormatCode(formatCode) {}

    // What the manager's resources exchange when a saved table replaces one.
    void SwapTextureData(CBaseTexture& other) {
        std::swap(pD3DTexture, other.pD3DTexture);
        std::swap(nFormatCode, other.nFormatCode);
        std::swap(nWidth, other.nWidth);
        std::swap(nHeight, other.nHeight);
        std::swap(nEstimatedSize, other.nEstimatedSize);
    }

    void ClearContents() override {
        pD3DTexture.Reset();
        nFormatCode = nCreatedFormatCode;
        nWidth = nHeight = -1;
        nEstimatedSize = 0;
        sName.clear();
    }

private:
    // Shifts past the last bit are kept to 31, so a wild level cannot overflow.
    static int AtLevel(int size, int level) { return size >> std::clamp(level, 0, 31); }

    CComPtr<IDirect3DTexture8> pD3DTexture;
    int nCreatedFormatCode;
    int nFormatCode;
    int nWidth = -1;
    int nHeight = -1;
    int nEstimatedSize = 0;
    std::string sName;
};
