#include "gfx/ModuleChecker.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IGlobalVars.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/Library.h"

namespace {

// The first row whose threshold the local video memory passes sets the limits.
struct SModeLimit {
    DWORD above;
    int sizeX;
    int sizeY;
    int bitsPerPixel;
};
constexpr SModeLimit MODE_LIMITS[] = {
    // The mode list's own default when no limit is set: no limit at all.
    {0x2000000, 1000000, 1000000, 32},
    {0x1800000, 1600, 1200, 32},
    {0xC00000, 1024, 768, 32},
    {0x400000, 800, 600, 16},
};

struct STextureLimit {
    DWORD above;
    int quality;
};
constexpr STextureLimit TEXTURE_LIMITS[] = {{0x2000000, 2}, {0xC00000, 1}};

void StoreAvailableVidMem(IDirectDraw7& directDraw, DWORD caps, DWORD& total, DWORD& free) {
    DDSCAPS2 query = {caps, 0, 0, 0};
    DWORD queriedTotal = 0;
    DWORD queriedFree = 0;
    if (SUCCEEDED(directDraw.GetAvailableVidMem(&query, &queriedTotal, &queriedFree))) {
        total = queriedTotal;
        free = queriedFree;
    }
}

void QueryVideoMemory(IDirectDraw7& directDraw, SVideoMemoryInfo& info) {
    info = {};
    StoreAvailableVidMem(directDraw, DDSCAPS_VIDEOMEMORY, info.localTotal, info.localFree);
    StoreAvailableVidMem(directDraw, DDSCAPS_NONLOCALVIDMEM, info.nonLocalTotal, info.nonLocalFree);
    StoreAvailableVidMem(directDraw, DDSCAPS_TEXTURE, info.textureTotal, info.textureFree);
}

void SetNumberVar(IGlobalVars& vars, const char* name, int value) {
    vars.SetVar(name, FormatString("%d", value).c_str());
}

}  // namespace

bool GetVideoMemoryInfo(SVideoMemoryInfo& info) {
    // There is no "ddraw.dll" file here: the layer stands in for it, and this
    // module's table of system libraries must hold it before the load.
    RegisterDirectDrawLibrary();
    HMODULE library = LoadLibraryA("ddraw.dll");
    if (library == nullptr)
        return false;
    auto create = reinterpret_cast<DirectDrawCreateExFunction>(GetProcAddress(library, "DirectDrawCreateEx"));
    void* object = nullptr;
    if (create == nullptr || FAILED(create(nullptr, &object, IID_IDirectDraw7, nullptr))) {
        FreeLibrary(library);
        return false;
    }
    auto* directDraw = static_cast<IDirectDraw7*>(object);
    QueryVideoMemory(*directDraw, info);
    directDraw->Release();
    FreeLibrary(library);
    return true;
}

int CGFXModuleChecker::Check() {
    SVideoMemoryInfo info = {};  // stays all 0 when the query fails
    GetVideoMemoryInfo(info);
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (vars == nullptr)
        return 0;
    for (const SModeLimit& limit : MODE_LIMITS) {
        if (info.localTotal > limit.above) {
            SetNumberVar(*vars, "GFX.Limit.Mode.SizeX", limit.sizeX);
            SetNumberVar(*vars, "GFX.Limit.Mode.SizeY", limit.sizeY);
            SetNumberVar(*vars, "GFX.Limit.Mode.BPP", limit.bitsPerPixel);
            break;
        }
    }
    for (const STextureLimit& limit : TEXTURE_LIMITS) {
        if (info.textureTotal > limit.above) {
            SetNumberVar(*vars, "GFX.Limit.TextureQuality", limit.quality);
            break;
        }
    }
    return 0;
}
