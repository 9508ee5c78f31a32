/*
 * Answers the mask interface from one shared table, which does the loading, finding and saving by
 * name. Init has to run before the first mask loads, because CUIMask::Load builds its file name
 * from the extension published there.
 */
#include "ui/masks/MaskManager.h"

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "ui/masks/UIMask.h"

int CMaskManager::Serialize(IStructureSaver* saver) {
    oMasks.Serialize(saver);
    return 0;
}

bool CMaskManager::Init() {
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
        vars->SetVar(MASK_EXTENSION_VARIABLE, oMasks.GetFileExtension().c_str());
    return true;
}

int CMaskManager::Clear(int mode, int /*frame*/, int /*bytes*/) {
    return mode != SHARED_CLEAR_ALL ? oMasks.ClearUnreferenced() : oMasks.ClearAll();
}

IUIMask* CMaskManager::GetMask(const char* name) { return name != nullptr ? oMasks.Get(name) : nullptr; }

// A mask that the table has no name for gives an empty string, so callers never receive null.
const char* CMaskManager::GetMaskName(IUIMask* mask) {
    const char* name = oMasks.NameOf(mask);
    return name != nullptr ? name : "";
}

void CMaskManager::ClearContents() {
    oMasks.ClearAll();
    oMasks.SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
    oMasks.SetReloadMode(SHARE_RELOAD_NEVER);
}
