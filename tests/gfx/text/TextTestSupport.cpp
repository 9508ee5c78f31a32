/*
 * Builds the fixed metrics the text tests reckon with, and gives the test font and text source
 * their saving, measuring and registration. The font measures with the same metrics that the
 * layouts receive, so widths from both can be compared. Each class saves one chunk, and
 * AddTextClasses offers both to the saver system under their class ids.
 */
#include "tests/gfx/text/TextTestSupport.h"

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "gfx/fonts/Glyphs.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

constexpr ChunkID CHUNK_TEST_FONT_TAG = 1;
constexpr ChunkID CHUNK_TEST_TEXT_CHARACTERS = 1;

}  // namespace

SFontMetrics TestTextMetrics() {
    SFontMetrics metrics;
    metrics.header = {};
    metrics.header.height = 12;
    metrics.header.extraLineSpacing = 2;
    metrics.header.averageWidth = 5;
    metrics.header.spaceWidth = 4.0f;
    metrics.header.defaultChar = 'a';
    metrics.characters['a'] = {0, 0, 0, 0, 1, 6, 1, 6};
    metrics.characters['b'] = {0, 0, 0, 0, 3, 2, 1, 2};
    metrics.characters['W'] = {0, 0, 0, 0, 2, 26, 2, 26};
    metrics.characters[' '] = {0, 0, 0, 0, 0, 0, 4, 0};
    // The key holds the earlier code in the high 16 bits and the later one in the low. "ab" is
    // therefore 8 - 3 + 6 = 11 wide.
    metrics.kerning[uint32_t{'a'} << 16 | 'b'] = -3.0f;
    return metrics;
}

int CTestTextFont::Serialize(IStructureSaver* saver) {
    saver->DataChunk(CHUNK_TEST_FONT_TAG, &nTag, sizeof(nTag));
    return 0;
}

float CTestTextFont::GetTextWidthW(const wchar_t* text, int count) {
    float width = 0.0f;
    uint16_t previous = 0;
    for (int i = 0; i < count; ++i) {
        const uint16_t code = WideCharCode(text[i]);
        width += CharAdvance(oMetrics, previous, code);
        previous = code;
    }
    return width;
}

int CTestTextSource::Serialize(IStructureSaver* saver) {
    if (saver->IsReading()) {
        const int length = saver->GetChunkLength(CHUNK_TEST_TEXT_CHARACTERS);
        // The chunk length is in bytes; zero or less gives an empty text.
        std::wstring text(length > 0 ? length / sizeof(wchar_t) : 0, L'\0');
        saver->DataChunk(CHUNK_TEST_TEXT_CHARACTERS, text.data(),
                         static_cast<int>(text.size() * sizeof(wchar_t)));
        // Unchanged, so that only the formatted text's own reading lays it out again.
        sText = text.c_str();
    } else {
        saver->DataChunk(CHUNK_TEST_TEXT_CHARACTERS, sText.data(),
                         static_cast<int>(sText.size() * sizeof(wchar_t)));
    }
    return 0;
}

void AddTextClasses() {
    // The factory is static because its address is handed over and must outlive this call.
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CTestTextFont>(CLASS_ID_TEST_TEXT_FONT);
        classes.RegisterType<CTestTextSource>(CLASS_ID_TEST_TEXT_SOURCE);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}
