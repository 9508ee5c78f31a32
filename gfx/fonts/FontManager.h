#pragma once
// The font manager: one table of fonts (CFont) keyed by name, each loaded
// with its glyph page on the first GetFont of its name. Metrics files are
// the name followed by "\1.tfd", published as
// "SharedResource.Font.Metrics.Ext".

#include "base/share/SingleShareManager.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFXFont.h"

constexpr int CLASS_ID_FONT_MANAGER = 0x10030004;

// The table's chunk in saved games: no other chunk of a game's main data
// uses it.
constexpr ChunkID CHUNK_FONT_TABLE = 106;

class CFontShare : public CBasicShare<IGFXFont, CLASS_ID_FONT> {
public:
    CFontShare() : CBasicShare(CHUNK_FONT_TABLE, "\\1.tfd") {}
};

class CFontManager : public CTSingleShareManager<IFontManager, CFontShare> {
public:
    CFontManager() : CTSingleShareManager("SharedResource.Font.Metrics.Ext") {}

    IGFXFont* GetFont(const char* name) override { return GetResource(name); }
};
