#pragma once
// The graphics module's checker, run once by the loader after it has
// registered the module's factory. It asks DirectDraw how much video memory
// the display has and writes upper limits from it into global variables:
// "GFX.Limit.Mode.SizeX", "GFX.Limit.Mode.SizeY", "GFX.Limit.Mode.BPP"
// (read when the engine lists display modes) and "GFX.Limit.TextureQuality"
// (read when the options list texture qualities). Without DirectDraw it
// writes nothing, which leaves every mode and quality allowed.

#include "base/ModuleDescriptor.h"
#include "platform/win32/Types.h"

// Byte counts of the display's memory, as DirectDraw reports them.
struct SVideoMemoryInfo {
    DWORD localTotal;
    DWORD localFree;
    DWORD nonLocalTotal;  // AGP memory
    DWORD nonLocalFree;
    DWORD textureTotal;
    DWORD textureFree;
};
static_assert(sizeof(SVideoMemoryInfo) == 24);

// False, with the record untouched, when no DirectDraw object can be made.
// Otherwise true, the record zeroed first: a kind whose single query fails
// keeps 0 in its pair.
bool GetVideoMemoryInfo(SVideoMemoryInfo& info);

class CGFXModuleChecker final : public IModuleChecker {
public:
    int Reserved() override { return 0; }
    // Writes the limits the video memory calls for; returns 0.
    int Check() override;
};
