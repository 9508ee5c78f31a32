// Reads arbitrary bytes as a font's metrics file from a memory storage, then
// measures and estimates with the metrics and lays a text out with them in
// both modes, so that wild header values, glyphs and kerning show under the
// sanitizers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/ScriptedEngineServices.h"
#include "gfx/fonts/Font.h"
#include "gfx/text/TextLayout.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";
constexpr const char NARROW_TEXT[] = "AV \x80\xFF?";
constexpr const wchar_t WIDE_TEXT[] = L"Wide  words\r\nwrap\rat \x00E9 spaces\n";
constexpr float LAYOUT_WIDTH = 40.0f;
constexpr float LAYOUT_INDENT = 8.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SScriptedEngineServices services;
    if (!services.StartInput(FILE_NAME, data, size))
        return 0;
    CRefPtr<CFont> font = new CFont;
    font->SetSharedResourceName(FILE_NAME);
    if (!font->Load(1))
        return 0;
    font->GetTextWidth(NARROW_TEXT, sizeof(NARROW_TEXT) - 1);
    font->EstimateTextWidth(NARROW_TEXT);
    const int length = static_cast<int>(std::size(WIDE_TEXT)) - 1;
    font->GetTextWidthW(WIDE_TEXT, length);
    std::vector<STextLine> lines;
    FormatWrapped(WIDE_TEXT, length, *font->GetMetrics(), LAYOUT_WIDTH, LAYOUT_INDENT, lines);
    FormatSingleLine(WIDE_TEXT, length, *font->GetMetrics(), lines);
    return 0;
}
