/*
 * Sets up what a font needs to load in a test: its class in the object factory, a texture manager
 * in the registry for its page, and the global variable with the metrics file's extension. SetUp
 * must run before LoadFont. WriteFont stores metrics under the font's name plus that same
 * extension, which is where Load then looks for them.
 */
#include "tests/gfx/fonts/FontTestSupport.h"

#include "base/KavioBinding.h"
#include "gfx/ITextureManager.h"
#include "kavio/ISaveLoadSystem.h"
#include "tools/fonts/FontWriter.h"

void AddFontClasses() {
    // The static flag makes the registration happen once per process, however many tests call
    // this. The factory is static too, because its address is passed on and must outlive the
    // lambda.
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CFont>(CLASS_ID_FONT);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

SFontMetrics ThreeGlyphMetrics() {
    SFontMetrics metrics;
    metrics.name = "three glyphs";
    metrics.header = {.height = 16,
                      .metric2 = 12,
                      .metric3 = 4,
                      .unused4 = 0,
                      .extraLineSpacing = 3,
                      .averageWidth = 7,
                      .unused7 = 0,
                      .spaceWidth = 4.0f,
                      .unused9 = 0,
                      .defaultChar = '?'};
    metrics.characters['A'] = {0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 6.0f, 1.0f, 6.0f};
    metrics.characters['V'] = {0.25f, 0.0f, 0.5f, 0.5f, 0.0f, 7.0f, 1.0f, 7.0f};
    metrics.characters['?'] = {0.5f, 0.0f, 0.75f, 0.5f, 1.0f, 4.0f, 1.0f, 4.0f};
    metrics.kerning['A' << 16 | 'V'] = -2.0f;
    return metrics;
}

void CFontFixture::SetUp() {
    AddFontClasses();
    CTextureFixture::SetUp();
    oTexturesSlot.emplace(SINGLETON_TEXTURE_MANAGER, pTextures.Get());
    SetGlobalVar("SharedResource.Font.Metrics.Ext", "\\1.tfd");
}

void CFontFixture::TearDown() {
    // The slot was filled with this manager's raw pointer, so it is emptied before the manager is
    // released.
    oTexturesSlot.reset();
    pTextures.Reset();
    RemoveGlobalVars("SharedResource.Font.");
    CTextureFixture::TearDown();
}

void CFontFixture::WriteFont(const std::string& name, const SFontMetrics& metrics) {
    const std::vector<uint8_t> bytes = FontMetricsBytes(metrics);
    WriteFile(name + "\\1.tfd", Bytes(bytes.begin(), bytes.end()));
}

CRefPtr<CFont> CFontFixture::LoadFont(const std::string& name, bool* loaded) {
    CRefPtr<CFont> font = new CFont;
    font->SetSharedResourceName(name.c_str());
    const bool answer = font->Load(1);
    if (loaded != nullptr)
        *loaded = answer;
    // The font is returned even when loading failed; only `loaded` tells the difference.
    return font;
}
