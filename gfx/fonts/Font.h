#pragma once
// A font of the font manager: its metrics, read from the file named by its
// key followed by the value of "SharedResource.Font.Metrics.Ext" in the main
// data storage, and its glyph page, the texture named by the key followed
// by "\1", which the texture manager finds.

#include <string>

#include "gfx/IGFXFont.h"
#include "gfx/IGFXTexture.h"
#include "gfx/text/GlyphQuads.h"
#include "kavio/IStructureSaver.h"

constexpr ChunkID CHUNK_FONT_PAGE = 2;

class CFont : public CTRefCount<IGFXFont> {
public:
    // The glyph page, as an object reference in chunk CHUNK_FONT_PAGE; a
    // saved object of another class reads as no page.
    int Serialize(IStructureSaver* saver) override;

    // With another CFont: exchanges the name, the header and the characters,
    // and gives each kerning table the other's pairs; the pages stay.
    void SwapData(ISharedResource* other) override;
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return sKey.c_str(); }
    void SetSharedResourceName(const char* name) override { sKey = name != nullptr ? name : ""; }
    // The mode is not used. False, keeping everything, when the metrics file
    // cannot be opened; the page is whatever the texture manager gives.
    bool Load(int mode) override;
    // A font keeps its data until it is cleared.
    void Unload() override {}

    int GetHeight() override { return oMetrics.header.height; }
    int GetLineSpacing() override { return oMetrics.header.height + oMetrics.header.extraLineSpacing; }
    int GetMetric2() override { return oMetrics.header.metric2; }
    int GetMetric3() override { return oMetrics.header.metric3; }
    const SFontMetrics* GetMetrics() override { return &oMetrics; }
    float GetTextWidthW(const wchar_t* text, int count) override;
    float GetTextWidth(const char* text, int count) override;

    // Empties the lists and fills them with the quads of the whole text,
    // unclipped, the pen starting at (x, y).
    void BuildString(const char* text, float x, float y, D3DCOLOR color, D3DCOLOR specular,
                     SGlyphLists& lists);
    void BuildStringW(const wchar_t* text, float x, float y, D3DCOLOR color, D3DCOLOR specular,
                      SGlyphLists& lists);

    // The length in characters times the average character width, held
    // within int's range.
    int EstimateTextWidth(const char* text);

    // Null until loaded, or when the texture manager has no page.
    IGFXTexture* GetPage() const { return pPage.Get(); }

protected:
    void ClearContents() override;

private:
    template <class Char, class Code>
    void Build(const Char* text, size_t length, Code code, float x, float y, D3DCOLOR color,
               D3DCOLOR specular, SGlyphLists& lists);

    std::string sKey;
    SFontMetrics oMetrics = {};
    CRefPtr<IGFXTexture> pPage;
};
