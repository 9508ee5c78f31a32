#pragma once
// A window's hit mask: a one-byte-per-pixel picture, shared by name through
// the mask manager (IMaskManager.h). A point counts as inside the window only
// where the byte under it is not zero.

#include <cstdint>

#include "base/share/ISharedResource.h"

constexpr int CLASS_ID_UI_MASK = 0x100C0002;

// The mask's pixels, row after row from the picture's first row: width x
// height bytes, each the alpha of its pixel. An empty mask has no bytes and
// both sizes 0.
struct SMaskPixels {
    const uint8_t* bytes;
    int32_t width;
    int32_t height;
};

class IUIMask : public ISharedResource {
public:
    // Owned by the mask; valid until the mask is loaded again or emptied.
    virtual const SMaskPixels* GetMaskData() = 0;

protected:
    ~IUIMask() = default;
};
