#pragma once
// Fonts on the scripted Direct3D, loaded from metrics files of the font
// writer in a memory storage, with a texture manager for their pages.

#include <optional>
#include <string>

#include "gfx/fonts/Font.h"
#include "gfx/textures/TextureManager.h"
#include "tests/gfx/textures/TextureTestSupport.h"

// The graphics module's font class in the test program's common factory.
void AddFontClasses();

// 'A' (A 1, B 6, C 1), 'V' (A 0, B 7, C 1) and the default '?' (A 1, B 4,
// C 1); 'V' after 'A' kerns by -2. Height 16, 3 between lines, average
// width 7, space width 4.
SFontMetrics ThreeGlyphMetrics();

class CFontFixture : public CTextureFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The metrics file of the font `name`, under the manager's extension.
    void WriteFont(const std::string& name, const SFontMetrics& metrics);
    // A new font of that name; Load's answer goes to `loaded`.
    CRefPtr<CFont> LoadFont(const std::string& name, bool* loaded = nullptr);

    CRefPtr<CTextureManager> pTextures = new CTextureManager;
    std::optional<CRegistrySlot> oTexturesSlot;
};
