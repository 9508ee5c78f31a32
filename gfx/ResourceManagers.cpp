#include "gfx/ResourceManagers.h"

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

void CTextureManager::SetTextureQuality(int quality) {
    static constexpr const char* SUFFIXES[] = {"_c.dds", "_l.dds", "_h.dds"};
    if (quality < 1 || quality > 3)
        return;
    sExtension = SUFFIXES[quality - 1];
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->SetVar("SharedResource.Texture.Ext", sExtension.c_str());
    // The textures already held would load again at the new quality here;
    // none can be held yet.
}
