#pragma once
// A font: a shared resource of the font manager (IFontManager), which the
// engine draws text with. Its glyph metrics and page come with the fonts
// themselves; what other files need of a font today is to hold it.

#include "base/share/ISharedResource.h"

class IGFXFont : public ISharedResource {
protected:
    ~IGFXFont() = default;
};
