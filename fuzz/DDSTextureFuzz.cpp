// Reads arbitrary bytes as a texture's DDS file from a memory storage, its
// header alone and then whole, on the scripted Direct3D (no GL context is
// needed), and reads back every level the device texture took.

#include <cstddef>
#include <cstdint>

#include "fuzz/ScriptedEngineServices.h"
#include "gfx/textures/DDSReader.h"
#include "gfx/textures/Texture.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";

// Touches every stored byte of every level, so that a level the reader
// placed wrongly shows under the sanitizers.
void ReadBack(CTexture* texture) {
    SDDSHeader header;
    header.width = texture->GetWidth(0);
    header.height = texture->GetHeight(0);
    header.formatCode = texture->GetFormat();
    header.levels = static_cast<int>(texture->HeldD3DTexture()->GetLevelCount());
    volatile uint32_t sum = 0;
    for (int level = 0; level < header.levels; ++level) {
        D3DLOCKED_RECT locked = {};
        if (!texture->LockRect(level, &locked))
            return;
        const SDDSLevel layout = DDSLevelLayout(header, level);
        const auto* bits = static_cast<const uint8_t*>(locked.pBits);
        for (int row = 0; row < layout.rows; ++row)
            for (size_t i = 0; i < layout.rowBytes; ++i)
                sum = sum + bits[static_cast<ptrdiff_t>(row) * locked.Pitch + static_cast<ptrdiff_t>(i)];
        texture->UnlockRect(level);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SScriptedEngineServices services;
    if (!services.StartInput(FILE_NAME, data, size))
        return 0;
    for (int flag : {1, 0}) {
        CRefPtr<CTexture> texture = new CTexture;
        texture->SetSharedResourceName(FILE_NAME);
        if (texture->Load(flag) && flag == 0)
            ReadBack(texture);
    }
    return 0;
}
