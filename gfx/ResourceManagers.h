#pragma once
// The graphics module's font manager while no font can be loaded yet: a
// registered manager with its modes and its published extension, which hands
// out no font.

#include "base/share/SharedManagerShell.h"
#include "gfx/IFontManager.h"

constexpr int CLASS_ID_FONT_MANAGER = 0x10030004;

class CFontManager : public CTSharedManagerShell<IFontManager> {
public:
    CFontManager() : CTSharedManagerShell({{"SharedResource.Font.Metrics.Ext", "\\1.tfd"}}) {}

    IGFXFont* GetFont(const char* /*name*/) override { return nullptr; }
};
