#pragma once
// The mask manager while no mask can be loaded yet: a registered manager with
// its modes and its published extension, which knows no mask.

#include "base/share/SharedManagerShell.h"
#include "ui/IMaskManager.h"

class CMaskManager : public CTSharedManagerShell<IMaskManager> {
public:
    CMaskManager() : CTSharedManagerShell({{"SharedResource.Mask.Ext", ".tga"}}) {}

    IUIMask* GetMask(const char* /*name*/) override { return nullptr; }
    const char* GetMaskName(IUIMask* /*mask*/) override { return ""; }
};
