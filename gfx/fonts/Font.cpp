/*
 * Loads a font's metrics and page, measures text with them and lays text out as glyph quads. Load
 * reads the file into a local record first and moves it into oMetrics only once the read has
 * succeeded. Measuring and building then walk the text character by character against oMetrics,
 * both starting with a previous code of 0. Load and SwapData only add or overwrite kerning pairs,
 * which last until ClearContents.
 */
#include "gfx/fonts/Font.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/share/ResourceFiles.h"
#include "gfx/ITextureManager.h"
#include "gfx/fonts/FontMetricsFile.h"
#include "gfx/fonts/Glyphs.h"
#include "kavio/IDataStream.h"

namespace {

constexpr const char* FONT_METRICS_EXTENSION_VARIABLE = "SharedResource.Font.Metrics.Ext";
// The page is the texture of this name under the font's key.
constexpr const char* PAGE_SUFFIX = "\\1";

// Pairs the table lacks come in; a key in both takes the value of `from`.
void MergeKerning(std::unordered_map<uint32_t, float>& into,
                  const std::unordered_map<uint32_t, float>& from) {
    for (const auto& [key, value] : from)
        into[key] = value;
}

// The converter turns a character into the 16-bit code of the tables. Only the count ends the
// walk, and a terminator is measured like any other character, so the text must hold at least that
// many; a null text or a count of 0 or less gives 0.
template <class Char, class Code>
float MeasureText(const SFontMetrics& metrics, const Char* text, int count, Code code) {
    float width = 0.0f;
    uint16_t previous = 0;
    for (int i = 0; text != nullptr && i < count; ++i) {
        const uint16_t current = code(text[i]);
        width += CharAdvance(metrics, previous, current);
        previous = current;
    }
    return width;
}

}  // namespace

int CFont::Serialize(IStructureSaver* saver) {
    SerializeObjectRef(saver, CHUNK_FONT_PAGE, pPage);
    return 0;
}

void CFont::SwapData(ISharedResource* other) {
    // The cast gives null for a null pointer as well as for another class.
    auto* font = dynamic_cast<CFont*>(other);
    if (font == nullptr || font == this)
        return;
    std::swap(oMetrics.name, font->oMetrics.name);
    std::swap(oMetrics.header, font->oMetrics.header);
    std::swap(oMetrics.characters, font->oMetrics.characters);
    // The copy is needed because the first merge already overwrites this table. A pair worth 1
    // here and 2 there ends as 2 here and 1 there; without the copy the other font would get its
    // own 2 back.
    const std::unordered_map<uint32_t, float> mine = oMetrics.kerning;
    MergeKerning(oMetrics.kerning, font->oMetrics.kerning);
    MergeKerning(font->oMetrics.kerning, mine);
}

bool CFont::Load(int /*mode*/) {
    CRefPtr<IDataStream> stream = OpenResourceFile(sKey, FONT_METRICS_EXTENSION_VARIABLE);
    SFontMetrics loaded;
    if (!stream || !ReadFontMetrics(stream.Get(), &loaded))
        return false;
    stream.Reset();
    // A missing texture manager does not fail the load: the font can still measure text, with no
    // page.
    auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER);
    pPage = textures != nullptr ? textures->GetTexture((sKey + PAGE_SUFFIX).c_str()) : nullptr;
    oMetrics.name = std::move(loaded.name);
    oMetrics.header = loaded.header;
    oMetrics.characters = std::move(loaded.characters);
    // The characters are replaced whole but the kerning is merged, so after a second load, pairs
    // that the new file lacks are still there.
    MergeKerning(oMetrics.kerning, loaded.kerning);
    return true;
}

float CFont::GetTextWidthW(const wchar_t* text, int count) {
    return MeasureText(oMetrics, text, count, WideCharCode);
}

float CFont::GetTextWidth(const char* text, int count) {
    return MeasureText(oMetrics, text, count, NarrowCharCode);
}

template <class Char, class Code>
void CFont::Build(const Char* text, size_t length, Code code, float x, float y, D3DCOLOR color,
                  D3DCOLOR specular, SGlyphLists& lists) {
    // Cleared before anything else, so a null text, which comes with length 0, leaves the lists
    // empty.
    lists.Clear();
    lists.Reserve(length);
    SGlyphQuadEmitter emitter = {lists, static_cast<float>(oMetrics.header.height), color, specular};
    uint16_t previous = 0;
    float pen = x;
    // Each step starts where the last one left the pen, and y is the same for every quad, so the
    // text lands on one line.
    for (size_t i = 0; i < length; ++i)
        pen = PenStep(oMetrics, previous, code(text[i]), pen,
                      [&](const SFontGlyph& glyph, float at) { emitter.EmitQuad(glyph, at, y); });
}

void CFont::BuildString(const char* text, float x, float y, D3DCOLOR color, D3DCOLOR specular,
                        SGlyphLists& lists) {
    Build(text, text != nullptr ? std::strlen(text) : 0, NarrowCharCode, x, y, color, specular, lists);
}

void CFont::BuildStringW(const wchar_t* text, float x, float y, D3DCOLOR color, D3DCOLOR specular,
                         SGlyphLists& lists) {
    Build(text, text != nullptr ? std::wcslen(text) : 0, WideCharCode, x, y, color, specular, lists);
}

// Glyph widths and kerning play no part: 10 characters at an average width of 7 give 70.
int CFont::EstimateTextWidth(const char* text) {
    if (text == nullptr)
        return 0;
    // The width comes from the font's file: a product past int's range is
    // held at its end rather than wrapping round to the other sign.
    const int64_t width = static_cast<int64_t>(std::strlen(text)) * oMetrics.header.averageWidth;
    return static_cast<int>(std::clamp<int64_t>(width, INT_MIN, INT_MAX));
}

void CFont::ClearContents() {
    pPage.Reset();
    oMetrics = {};
    sKey.clear();
}
