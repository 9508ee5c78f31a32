#pragma once
// The font manager: fonts shared by name ("fonts\medium"), each loaded once
// with its glyph page and held by the manager until it is cleared. Returned
// fonts carry no reference for the caller; one that keeps a font takes its
// own.

#include "base/share/ISharedManager.h"

class IGFXFont;

constexpr int SINGLETON_FONT_MANAGER = 0x10030004;

class IFontManager : public ISharedManager {
public:
    // Null when the font's metrics cannot be read; nothing is kept then.
    virtual IGFXFont* GetFont(const char* name) = 0;

protected:
    ~IFontManager() = default;
};
