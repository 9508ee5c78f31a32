#pragma once
// One mask: the alpha bytes of a picture read from the data storage, kept
// under its name by the mask manager and shared by every window that names
// it. It writes nothing of its own into saved games: the manager restores it
// by name.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/IUIMask.h"

// The global variable that holds the extension of mask files.
constexpr const char* MASK_EXTENSION_VARIABLE = "SharedResource.Mask.Ext";

class CUIMask : public CTRefCount<IUIMask> {
public:
    // The other resource's bytes and sizes for this mask's, when it is a mask.
    void SwapData(ISharedResource* other) override;
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sName.c_str(); }
    void SetSharedResourceName(const char* name) override { sName = name != nullptr ? name : ""; }
    // Reads "<name><SharedResource.Mask.Ext>" through the image module; a
    // failure leaves the mask as it was.
    bool Load(int flag) override;
    // The bytes stay until the mask is emptied or destroyed.
    void Unload() override {}
    const SMaskPixels* GetMaskData() override;

protected:
    // The last owner went: no bytes, no sizes, no name.
    void ClearContents() override;

private:
    std::string sName;
    std::vector<uint8_t> vBytes;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    SMaskPixels oPixels = {};
};
