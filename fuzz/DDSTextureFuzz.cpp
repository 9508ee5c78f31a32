// Reads arbitrary bytes as a texture's DDS file from a memory storage, its
// header alone and then whole, on the scripted Direct3D (no GL context is
// needed), and reads back every level the device texture took.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/KavioBinding.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/textures/DDSReader.h"
#include "gfx/textures/Texture.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/ScriptedDirect3D.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";

// One adapter with one full-screen mode, whose device makes every texture
// it can lay out.
std::shared_ptr<SScriptedDirect3D> FuzzDirect3D() {
    auto d3d = std::make_shared<SScriptedDirect3D>();
    SScriptedAdapter adapter;
    adapter.description = "Fuzz adapter";
    adapter.caps.DeviceType = D3DDEVTYPE_HAL;
    adapter.caps.DevCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
    adapter.displayMode = {640, 480, 60, D3DFMT_X8R8G8B8};
    adapter.modes = {adapter.displayMode};
    d3d->adapters.push_back(adapter);
    d3d->deviceTypes.insert(D3DFMT_X8R8G8B8);
    return d3d;
}

// The engine with its device, registered with a memory storage for the
// whole run: building them for every input would drown the reader's time.
struct SServices {
    SServices() {
        engine = new CGraphicsEngine;
        engine->Init("Fuzz adapter", nullptr);
        engine->SetMode(640, 480, 32, -1, 1, 0);
        storage = GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
        GetKavioBinding().pSingleton->Register(SINGLETON_GFX, engine.Get());
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, storage.Get());
    }

    std::shared_ptr<SScriptedDirect3D> d3d = FuzzDirect3D();
    CDirect3DCreatorScope creator{ScriptedDirect3DCreator(d3d)};
    CRefPtr<IGFX> engine;
    CRefPtr<IDataStorage> storage;
};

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
    if (size > 0x7FFFFFFF)
        return 0;
    static SServices services;
    services.d3d->log.clear();
    {
        CRefPtr<IDataStream> file = services.storage->CreateStream(FILE_NAME, STREAM_ACCESS_WRITE);
        file->Write(data, static_cast<int>(size));
    }
    for (int flag : {1, 0}) {
        CRefPtr<CTexture> texture = new CTexture;
        texture->SetSharedResourceName(FILE_NAME);
        if (texture->Load(flag) && flag == 0)
            ReadBack(texture);
    }
    return 0;
}
